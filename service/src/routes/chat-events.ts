import type { FastifyInstance, FastifyRequest } from "fastify";
import { chatMemberIds, chatMember, type ChatRow } from "../models/chats.js";
import { companyOfChatFor } from "../models/partner-chats.js";
import { socketIdOf } from "../services.js";
import { belongsTo } from "./chat-access.js";
import { chatChannelName, wireSummary } from "./chat-wire.js";
import { tagChannel } from "../push/channels.js";

/** The push side of the chat routes: the chat's own channel and each member's company-user channel. */
export function chatEvents(app: FastifyInstance) {
  const { db, channels, settings } = app.services;
  const chatChannel = (chatId: number) => tagChannel(settings.deploymentTag, chatChannelName(chatId));
  // a partner company's person hears of the chat on their own company's channel
  const personal = (chat: ChatRow, userId: number) => channels.enterpriseUser(companyOfChatFor(db, chat, userId), userId);
  return {
    chatChannel,
    /** An event of the chat's channel; its payload travels under `data`. */
    toChat(request: FastifyRequest | undefined, chat: ChatRow, event: string, data: unknown) {
      app.services.trigger(chatChannel(chat.id), event, { data }, request ? socketIdOf(request) : undefined);
    },
    /** An event for one person, on their company-user channel. */
    toUser(request: FastifyRequest | undefined, chat: ChatRow, userId: number, event: string, data: unknown) {
      app.services.trigger(personal(chat, userId), event, { data }, request ? socketIdOf(request) : undefined);
    },
    /** The same event to every member but one; someone who lost the chat's board hears nothing of it. */
    toMembers(request: FastifyRequest | undefined, chat: ChatRow, exceptUserId: number, event: string, data: (userId: number) => unknown) {
      const socketId = request ? socketIdOf(request) : undefined;
      for (const userId of chatMemberIds(db, chat.id)) {
        if (userId !== exceptUserId && belongsTo(db, chat, userId)) app.services.trigger(personal(chat, userId), event, { data: data(userId) }, socketId);
      }
    },
    /** The chat as the person sees it in their list. */
    summaryFor(chat: ChatRow, userId: number) {
      return wireSummary(db, app.services.publicOrigin, chat, chatMember(db, chat.id, userId), userId);
    },
  };
}
