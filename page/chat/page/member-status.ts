import { ownPresence, presenceOf, type PresenceStatus } from "../../notifications";
import type { ChatParticipant } from "../api/chat-records";
import type { ChatsMap } from "../chat-context";

export interface Viewer {
  id: number;
  status?: string | null;
  dnd?: boolean;
}

const valid = (status: unknown): status is PresenceStatus => status === "online" || status === "absent" || status === "offline";

/** A member's presence: the viewer's own, else theirs, else their direct chat's (found by user id, never by name). */
export function memberStatus(participant: ChatParticipant, viewer: Viewer | null, chats: ChatsMap): PresenceStatus {
  const user = participant.user;
  if (!user) return "offline";
  if (viewer && user.id === viewer.id) return ownPresence(viewer);
  if (valid(user.status)) return user.status;
  const direct = Object.values(chats).find((chat) => chat.kind === "direct" && chat.contact_user_id === user.id);
  return presenceOf(direct?.status);
}
