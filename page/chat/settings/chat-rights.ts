import type { ChatDetail, ChatKind, ChatParticipant } from "../api/chat-records";

/** Whether a participant role counts as full access ("admin" does, wherever roles are compared). */
export const isFullRole = (role: string | null | undefined) => role === "owner" || role === "admin";

/**
 * Full access of the user in a chat: in an environment's chat the user's
 * environment role is "owner" (the service tells it as `can_manage`); in
 * other chats the user's participant role is "owner" or "admin".
 */
export function hasFullAccess(chat: Pick<ChatDetail, "kind" | "participants" | "can_manage"> | null | undefined, userId: number | null | undefined): boolean {
  if (!chat || userId === null || userId === undefined || chat.kind === "direct") return false;
  if (chat.kind === "environment") return chat.can_manage === true;
  return isFullRole(chat.participants.find((p) => p.user?.id === Number(userId))?.role);
}

/** The word for a chat in the texts of its panels. */
export const contextWord = (kind: ChatKind | undefined) => (kind === "environment" ? "ambiente" : kind === "channel" ? "canal" : "chat");

/**
 * Leaving the last seat of a chat deletes it. (An environment's chat is left
 * through the environment's sharing, which blocks its only owner.)
 */
export const leaveRules = (chat: Pick<ChatDetail, "participants">) => ({ willDelete: chat.participants.filter((p) => p.user).length <= 1, blocked: false });

/** The members with a user, in their order. */
export const peopleOf = (chat: Pick<ChatDetail, "participants">): (ChatParticipant & { user: NonNullable<ChatParticipant["user"]> })[] =>
  chat.participants.filter((p): p is ChatParticipant & { user: NonNullable<ChatParticipant["user"]> } => !!p.user);
