import type { QueryClient } from "@tanstack/react-query";
import { i18n } from "../../core/translations";
import { toast } from "../../core/ui/toast";
import type { ChatReactions } from "../api/chat-records";
import type { ChatService } from "../api/chat-service";
import { chatMessagesKey, findChatMessage, patchChatMessage, type MessageList } from "../messages/message-cache";

export const QUICK_REACTIONS = ["👍", "❤️", "😂"] as const;

export interface Reactor {
  id: number;
  name: string;
}

export const hasReacted = (reactions: ChatReactions, emoji: string, userId: number) => (reactions[emoji] ?? []).some((entry) => Number(entry.id) === userId);

/** The reactions with the user's own entry for one emoji put in or taken out; everyone else's stay as they are. */
export function withOwnReaction(reactions: ChatReactions, emoji: string, user: Reactor, reacted: boolean): ChatReactions {
  const list = reactions[emoji] ?? [];
  const others = list.filter((entry) => Number(entry.id) !== user.id);
  if (reacted && others.length < list.length) return reactions;
  const next = { ...reactions };
  if (reacted) next[emoji] = [...list, { id: user.id, name: user.name }];
  else if (others.length > 0) next[emoji] = others;
  else delete next[emoji];
  return next;
}

export interface ReactionContext {
  queryClient: QueryClient;
  chatId: string;
  user: Reactor;
  service: Pick<ChatService, "toggleReaction">;
}

function rewrite(context: ReactionContext, messageId: string, change: (reactions: ChatReactions) => ChatReactions): void {
  context.queryClient.setQueryData<MessageList>(chatMessagesKey(context.chatId), (list) => {
    const message = findChatMessage(list, messageId);
    return message ? patchChatMessage(list, messageId, { reactions: change(message.reactions) }) : list;
  });
}

/**
 * Flips the user's reaction at once and sends the state wanted. A refusal
 * undoes only the user's own entry, so reactions pushed meanwhile stay.
 */
export async function toggleReaction(context: ReactionContext, messageId: string, emoji: string): Promise<void> {
  const message = findChatMessage(context.queryClient.getQueryData<MessageList>(chatMessagesKey(context.chatId)), messageId);
  if (!message) return;
  const reacted = !hasReacted(message.reactions, emoji, context.user.id);
  rewrite(context, messageId, (reactions) => withOwnReaction(reactions, emoji, context.user, reacted));
  try {
    await context.service.toggleReaction({ params: { message_id: messageId }, body: { emoji, reacted } });
  } catch {
    rewrite(context, messageId, (reactions) => withOwnReaction(reactions, emoji, context.user, !reacted));
    toast.error(i18n.t("chat_page.messages.react_error", "Erro ao reagir"));
  }
}

/** Who reacted, the current user as "Você": up to five names, else four and how many more. */
export function reactorsLabel(users: readonly { id: number; name: string }[], currentUserId: number | undefined): string {
  const names = users.map((entry) => (Number(entry.id) === currentUserId ? i18n.t("you", "Você") : entry.name));
  const and = ` ${i18n.t("and_text", "e")} `;
  if (names.length <= 1) return names[0] ?? "";
  if (names.length <= 5) return `${names.slice(0, -1).join(", ")}${and}${names.at(-1)}`;
  return `${names.slice(0, 4).join(", ")} ${i18n.t("chat_page.reactions.and_more", "e mais")} ${names.length - 4}`;
}
