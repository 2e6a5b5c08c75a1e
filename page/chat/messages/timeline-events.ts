import type { QueryClient } from "@tanstack/react-query";
import { chatSchemas, type ChatMessage } from "../api/chat-records";
import { appendChatMessage, chatMessagesKey, keepLocalUrls, patchChatMessage, type MessageList } from "./message-cache";
import type { OutgoingStore } from "./outgoing";

export const MESSAGE_EVENTS = [
  "chat.message.sent",
  "chat.system.event",
  "chat.user.typing",
  "chat.message.reaction.updated",
  "chat.message.deleted",
  "chat.message.updated",
] as const;
export type MessageEvent = (typeof MESSAGE_EVENTS)[number];

export interface EventTarget {
  queryClient: QueryClient;
  chatId: string;
  store: OutgoingStore;
  currentChatId: string | null;
}

export interface EventOutcome {
  message?: ChatMessage;
  /** A message was added to the timeline. */
  added: boolean;
}

const idOf = (value: unknown) => (value === undefined || value === null ? null : String(value));

/**
 * One push event of the open chat applied to its message cache. A new message
 * of the user's own replaces the copy shown while sending, found by the client
 * id the service echoes (never by its text); an id already cached adds nothing.
 */
export function applyMessageEvent(target: EventTarget, event: MessageEvent, data: Record<string, unknown>): EventOutcome | null {
  const key = chatMessagesKey(target.chatId);
  const update = (change: (list: MessageList | undefined) => MessageList | undefined) => target.queryClient.setQueryData<MessageList>(key, change);
  switch (event) {
    case "chat.message.sent":
    case "chat.system.event": {
      const parsed = chatSchemas().chatMessageSchema.safeParse(data);
      if (!parsed.success) return null;
      const message = parsed.data;
      const chat = idOf(message.chat_id);
      if (chat !== null ? chat !== target.chatId : target.currentChatId !== target.chatId) return null;
      const local = message.client_id ? target.store.take(target.chatId, message.client_id) : undefined;
      const before = target.queryClient.getQueryData<MessageList>(key);
      const after = appendChatMessage(before, keepLocalUrls(message, local));
      if (after !== before) target.queryClient.setQueryData(key, after);
      return { message, added: after !== before };
    }
    case "chat.message.reaction.updated": {
      const id = idOf(data.message_id);
      const reactions = chatSchemas().reactionsSchema.safeParse(data.reactions ?? {});
      if (id === null || !reactions.success) return null;
      update((list) => patchChatMessage(list, id, { reactions: reactions.data }));
      return { added: false };
    }
    case "chat.message.deleted": {
      const id = idOf(data.message_id);
      if (id === null) return null;
      update((list) => patchChatMessage(list, id, { deleted_at: new Date().toISOString() }));
      return { added: false };
    }
    case "chat.message.updated": {
      const id = idOf(data.id);
      if (id === null) return null;
      const partial = chatSchemas().chatMessageSchema.partial().safeParse(data);
      if (!partial.success) return null;
      // Only the fields the event carries; the schema's defaults must not blank the rest.
      const fields = Object.fromEntries(Object.entries(partial.data).filter(([name]) => name in data)) as Partial<ChatMessage>;
      if ("content" in data && data.content && typeof data.content === "object") {
        fields.content = Object.fromEntries(
          Object.entries(fields.content ?? {}).filter(([name]) => name in (data.content as object)),
        ) as ChatMessage["content"];
      }
      update((list) => patchChatMessage(list, id, fields));
      return { added: false };
    }
    case "chat.user.typing":
      return null;
  }
}
