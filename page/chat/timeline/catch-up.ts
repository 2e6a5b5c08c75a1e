import type { QueryClient } from "@tanstack/react-query";
import type { MessagePage } from "../api/chat-records";
import { chatMessagesKey, type MessageList } from "../messages/message-cache";
import { applyMessageEvent, type EventOutcome, type EventTarget } from "../messages/timeline-events";

export type NewestPage = (chatId: string) => Promise<MessagePage>;

/**
 * After the chat's channel is subscribed: what arrived between the history
 * read and the subscription, taken from the newest page. The messages after
 * the newest one held go through the same merge as pushed ones (by id, and a
 * copy shown while sending is replaced), so nothing shows twice. When the
 * newest page holds none of the cached messages the gap is wider than a page
 * and the whole list is read again. Nothing is cached yet: false, try again
 * once the history is there.
 */
export async function catchUpMessages(target: EventTarget, newestPage: NewestPage): Promise<EventOutcome[] | false> {
  const key = chatMessagesKey(target.chatId);
  const held = (client: QueryClient) => client.getQueryData<MessageList>(key);
  if (!held(target.queryClient)?.pages.length) return false;
  const fresh = (await newestPage(target.chatId)).data.paginate.data;
  const ids = new Set((held(target.queryClient)?.pages ?? []).flatMap((page) => page.data.paginate.data.map((message) => message.id)));
  let lastHeld = -1;
  fresh.forEach((message, index) => {
    if (ids.has(message.id)) lastHeld = index;
  });
  if (lastHeld < 0 && fresh.length > 0) {
    await target.queryClient.invalidateQueries({ queryKey: key });
    return [];
  }
  return fresh.slice(lastHeld + 1).flatMap((message) => {
    const outcome = applyMessageEvent(target, "chat.message.sent", message as Record<string, unknown>);
    return outcome ? [outcome] : [];
  });
}
