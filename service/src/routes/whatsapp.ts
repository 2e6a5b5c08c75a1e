import type { FastifyInstance, FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, environmentRoleFor, membershipOfRequest, pathId, type EnvironmentLocator } from "../auth/access.js";
import type { Db } from "../db/database.js";
import { notFound } from "../errors.js";
import { environmentById } from "../models/boards.js";
import { environmentsOfCompany } from "../models/card-boards.js";
import {
  contactById,
  contactsOf,
  conversationById,
  insertMessage,
  markRead,
  messageById,
  messagesOfContact,
  numbersOf,
  unreadOf,
  type WpConversationRow,
  type WpMessageRow,
} from "../models/whatsapp.js";
import { socketIdOf } from "../services.js";
import { wire } from "../wire.js";
import { toWireContact, toWireMessage, toWireNumber, toWireThreadPage } from "./whatsapp-wire.js";

const Text = z.object({ content: wire.raw(4096).refine((text) => text.trim() !== "", "Digite uma mensagem.") });
const Typing = z.object({ is_typing: z.boolean() });
const Recording = z.object({ is_recording: z.boolean() });
const ContactQuery = z.object({
  page: wire.int().min(1).default(1),
  per_page: wire.int().min(1).max(100).default(30),
  search: wire.text(120).default(""),
  status: z.enum(["open", "waiting", "resolved", "all"]).optional(),
});
const ThreadQuery = z.object({ per_page: wire.int().min(1).max(100).default(20), cursor: wire.text(64).optional() });

/** The conversation of the path, which must be one of the path's number. */
function conversationOfPath(request: FastifyRequest): WpConversationRow {
  const conversation = conversationById(request.server.services.db, pathId(request, "c"));
  if (!conversation || conversation.wp_number_id !== pathId(request, "n")) throw notFound("Conversa não encontrada.");
  return conversation;
}

const conversationEnvironment: EnvironmentLocator = (request) => [conversationOfPath(request).environment_id];
const answering = { environment: "comment" as const, from: conversationEnvironment };
const contactEnvironment: EnvironmentLocator = (request) => [pathId(request, "environmentId")];

/** The environments of the company whose board the user sees. */
function visibleEnvironmentIds(db: Db, enterpriseId: number, userId: number): number[] {
  return environmentsOfCompany(db, enterpriseId)
    .filter((env) => environmentRoleFor(db, env, userId) !== null)
    .map((env) => env.id);
}

/** Announces a message in its conversation and in the company's conversation list. */
export function announceWpMessage(app: FastifyInstance, conversation: WpConversationRow, message: WpMessageRow, event: "wp.message.sent" | "wp.message.received", exceptSocketId?: string) {
  const { db, channels } = app.services;
  const contact = contactById(db, conversation.contact_id)!;
  const wireMessage = toWireMessage(message);
  app.services.trigger(
    channels.wpConversation(conversation.enterprise_id, conversation.id),
    event,
    { message: wireMessage, contact: { id: contact.id }, conversation: { id: conversation.id, card_id: contact.card_id } },
    exceptSocketId,
  );
  app.services.trigger(channels.enterprise(conversation.enterprise_id), "wp.conversation.new_message", {
    contact: { id: contact.id, name: contact.name, phone: contact.phone },
    conversation: { id: conversation.id, unread_count: unreadOf(db, contact.id), card_id: contact.card_id, last_message_at: message.created_at },
    last_message: { direction: message.from_me ? "sent" : "received", type: message.type, content: message.content, status: message.status },
    timestamp: message.created_at,
  });
}

export const whatsappRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;

  app.get("/wp/numbers", { config: { access: { company: "member" } } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    return { data: numbersOf(db, enterprise.id).map(toWireNumber) };
  });

  app.get<{ Querystring: z.infer<typeof ContactQuery> }>("/wp/contacts", { config: { access: { company: "member" }, query: ContactQuery } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    const { page, per_page, search, status } = request.query;
    const rows = contactsOf(db, visibleEnvironmentIds(db, enterprise.id, authOf(request).user.id), search)
      .map((row) => toWireContact(db, row))
      .filter((row) => !status || status === "all" || row.active_conversation?.status === status);
    const lastPage = Math.max(1, Math.ceil(rows.length / per_page));
    return { data: rows.slice((page - 1) * per_page, page * per_page), meta: { current_page: page, last_page: lastPage, total: rows.length } };
  });

  app.get<{ Params: { environmentId: string; contactId: string }; Querystring: z.infer<typeof ThreadQuery> }>(
    "/environment/:environmentId/wp/contact/:contactId/messages",
    { config: { access: { environment: "view", from: contactEnvironment }, query: ThreadQuery } },
    async (request) => {
      const contact = contactById(db, request.params.contactId);
      const environment = environmentById(db, pathId(request, "environmentId"));
      if (!contact || !environment || contact.environment_id !== environment.id) throw notFound("Contato não encontrado.");
      const before = request.query.cursor ? messageById(db, request.query.cursor) : undefined;
      if (request.query.cursor && (!before || conversationById(db, before.conversation_id)?.contact_id !== contact.id)) {
        throw notFound("Mensagem não encontrada.");
      }
      const rows = messagesOfContact(db, contact.id, request.query.per_page + 1, before);
      const hasMore = rows.length > request.query.per_page;
      return toWireThreadPage(db, contact, rows.slice(0, request.query.per_page), hasMore);
    },
  );

  app.post<{ Params: { n: string; c: string }; Body: z.infer<typeof Text> }>(
    "/wp/numbers/:n/conversations/:c/text",
    { config: { access: answering, body: Text } },
    async (request) => {
      const conversation = conversationOfPath(request);
      const message = insertMessage(db, {
        conversationId: conversation.id,
        fromMe: true,
        content: request.body.content,
        status: "sent",
        createdAt: app.services.clock.now().toISOString(),
        senderUserId: authOf(request).user.id,
      });
      announceWpMessage(app, conversation, message, "wp.message.sent", socketIdOf(request));
      return { data: { id: message.id, status: message.status } };
    },
  );

  app.post<{ Params: { n: string; c: string } }>("/wp/numbers/:n/conversations/:c/read", { config: { access: answering } }, async (request) => {
    markRead(db, conversationOfPath(request).id);
    return { message: "ok" };
  });

  app.post<{ Params: { n: string; c: string }; Body: z.infer<typeof Typing> }>(
    "/wp/numbers/:n/conversations/:c/typing",
    { config: { access: answering, body: Typing } },
    async (request) => {
      conversationOfPath(request);
      return { message: "ok" };
    },
  );

  app.post<{ Params: { n: string; c: string }; Body: z.infer<typeof Recording> }>(
    "/wp/numbers/:n/conversations/:c/recording",
    { config: { access: answering, body: Recording } },
    async (request) => {
      conversationOfPath(request);
      return { message: "ok" };
    },
  );
};
