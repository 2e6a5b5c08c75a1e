import type { FastifyInstance, FastifyRequest } from "fastify";
import { mentionsOf, messageById, unreadCountOf } from "../models/chat-messages.js";
import { chatMember, type ChatRow } from "../models/chats.js";
import { belongsTo } from "./chat-access.js";
import { chatEvents } from "./chat-events.js";
import { wireMessage } from "./chat-wire.js";
import { deliverNotification } from "./notifications.js";

export interface NewMessageOrigin {
  author: { id: number; name: string };
  enterprise: { id: number; uuid: string };
  /** The request that posted it: its own socket is skipped. Absent when the service posts on its own. */
  request?: FastifyRequest;
  /** The sender's own tag for its optimistic copy, echoed back and never stored. */
  clientId?: string;
}

/** Tells the chat and every other member of a new message (their list's count and last message); answers it as sent. */
export function announceNewMessage(app: FastifyInstance, chat: ChatRow, messageId: number, origin: NewMessageOrigin) {
  const { db } = app.services;
  const events = chatEvents(app);
  const stored = wireMessage(db, app.services.publicOrigin, messageById(db, messageId)!);
  const message = origin.clientId ? { ...stored, client_id: origin.clientId } : stored;
  events.toChat(origin.request, chat, "chat.message.sent", message);
  events.toMembers(origin.request, chat, origin.author.id, "chat.message.received", (userId) => {
    const row = chatMember(db, chat.id, userId)!;
    return {
      id: chat.id,
      chat_id: chat.id,
      kind: chat.kind,
      chat_name: chat.name,
      enterprise_uuid: origin.enterprise.uuid,
      unread_messages: unreadCountOf(db, chat.id, userId, row.last_read_message_id),
      last_message: message,
      notification_level: row.notification_level,
    };
  });
  // Each mentioned member gets a chat-side record: the inbox hides it, their other devices learn of it.
  for (const userId of mentionsOf(db, messageId)) {
    if (userId === origin.author.id || !belongsTo(db, chat, userId)) continue;
    deliverNotification(app.services, {
      userId,
      enterpriseId: origin.enterprise.id,
      type: "chat",
      chatId: chat.id,
      context: {
        type: "chat_mention",
        actor: { name: origin.author.name },
        local: { name: chat.name },
        route: `chat/${chat.id}/messages?jumpTo=${messageId}`,
        message_id: String(messageId),
      },
    });
  }
  return message;
}
