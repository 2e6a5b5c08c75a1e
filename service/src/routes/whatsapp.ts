import type { FastifyInstance, FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, environmentRoleFor, membershipOfRequest, pathId, type EnvironmentLocator } from "../auth/access.js";
import type { Db } from "../db/database.js";
import { forbidden, notFound } from "../errors.js";
import { environmentById } from "../models/boards.js";
import { environmentsOfCompany } from "../models/card-boards.js";
import {
  contactById,
  contactOfCard,
  contactsOf,
  conversationById,
  insertMessage,
  markRead,
  messageByClientId,
  messageById,
  messagesOfContact,
  numbersOf,
  phoneDigits,
  setConversationStatus,
  unreadOf,
  type NewWpMessage,
  type WpContactRow,
  type WpConversationRow,
  type WpMessageRow,
} from "../models/whatsapp.js";
import { seesWpContact } from "../models/whatsapp-visibility.js";
import { socketIdOf } from "../services.js";
import { fieldErrors, wire } from "../wire.js";
import { cardEnvironments } from "./card-access.js";
import { numberOfCard } from "./whatsapp-card-status.js";
import { cardById } from "../models/cards.js";
import { gatewaySend } from "./whatsapp-provider.js";
import { readWpUpload, sentTypeOf } from "./whatsapp-files.js";
import { toWireContact, toWireMessage, toWireNumber, toWireThreadPage, type MediaAddress } from "./whatsapp-wire.js";
import { memberIdsOf } from "../models/enterprises.js";

const clientId = z.string().trim().min(1).max(64).optional();
const Text = z.object({ content: wire.raw(4096).refine((text) => text.trim() !== "", "Digite uma mensagem."), client_message_id: clientId });
const Typing = z.object({ is_typing: z.boolean() });
const Recording = z.object({ is_recording: z.boolean() });
const Status = z.object({ status: z.enum(["open", "resolved"], "Use open ou resolved.") });
const MediaType = z.enum(["image", "video", "document"], "Tipo de arquivo inválido.");
const ContactQuery = z.object({
  page: wire.int().min(1).default(1),
  per_page: wire.int().min(1).max(100).default(30),
  search: wire.text(120).default(""),
  status: z.enum(["open", "waiting", "resolved", "all"]).optional(),
});
const ThreadQuery = z.object({ per_page: wire.int().min(1).max(100).default(20), cursor: wire.text(64).optional() });

const NO_ACCESS = "Você não tem acesso a esta conversa.";

/** The conversation of the path, which must be one of the path's number. */
function conversationOfNumber(request: FastifyRequest): WpConversationRow {
  const conversation = conversationById(request.server.services.db, pathId(request, "c"));
  if (!conversation || conversation.wp_number_id !== pathId(request, "n")) throw notFound("Conversa não encontrada.");
  return conversation;
}

/** The path's conversation, when it is a lead the caller may read (checked after the board access). */
export function conversationOfPath(request: FastifyRequest): WpConversationRow {
  const conversation = conversationOfNumber(request);
  if (!seesWpContact(request.server.services.db, conversation, authOf(request).user.id)) throw forbidden(NO_ACCESS);
  return conversation;
}

const conversationEnvironment: EnvironmentLocator = (request) => [conversationOfNumber(request).environment_id];
export const answering = { environment: "comment" as const, from: conversationEnvironment };
const contactEnvironment: EnvironmentLocator = (request) => [pathId(request, "environmentId")];

/** The environments of the company whose board the user sees. */
function visibleEnvironmentIds(db: Db, enterpriseId: number, userId: number): number[] {
  return environmentsOfCompany(db, enterpriseId)
    .filter((env) => environmentRoleFor(db, env, userId) !== null)
    .map((env) => env.id);
}

export const mediaAddress = (app: FastifyInstance): MediaAddress => (path) => app.services.storage.downloadUrl(path);

/** Announces a message in its conversation and in the conversation lists of those who may read it. */
export function announceWpMessage(app: FastifyInstance, conversation: WpConversationRow, message: WpMessageRow, event: "wp.message.sent" | "wp.message.received", exceptSocketId?: string) {
  const { db, channels } = app.services;
  const contact = contactById(db, conversation.contact_id)!;
  const wireMessage = toWireMessage(message, mediaAddress(app));
  app.services.trigger(
    channels.wpConversation(conversation.enterprise_id, conversation.id),
    event,
    { message: wireMessage, contact: { id: contact.id }, conversation: { id: conversation.id, card_id: contact.card_id } },
    exceptSocketId,
  );
  // The contact and the text go only to the people GET of the thread answers.
  const readers = memberIdsOf(db, conversation.enterprise_id).filter((userId) => seesWpContact(db, conversation, userId));
  app.services.trigger(readers.map((userId) => channels.enterpriseUser(conversation.enterprise_id, userId)), "wp.conversation.new_message", {
    contact: { id: contact.id, name: contact.name, phone: contact.phone },
    conversation: { id: conversation.id, unread_count: unreadOf(db, contact.id), card_id: contact.card_id, last_message_at: message.created_at },
    last_message: { direction: message.from_me ? "sent" : "received", type: message.type, content: message.content, status: message.status },
    timestamp: message.created_at,
  });
}

export interface Outgoing extends Omit<NewWpMessage, "conversationId" | "fromMe" | "status" | "createdAt" | "senderUserId"> {
  quotedMessageId?: string | null;
}

/** Hands a message to the gateway, keeps it and announces it; the gateway's refusal throws before anything is kept. */
export function deliverOutgoing(app: FastifyInstance, conversation: WpConversationRow, outgoing: Outgoing, senderUserId: number, exceptSocketId?: string): WpMessageRow {
  gatewaySend(app, conversation.wp_number_id);
  const message = insertMessage(app.services.db, {
    ...outgoing,
    conversationId: conversation.id,
    fromMe: true,
    status: "sent",
    createdAt: app.services.clock.now().toISOString(),
    senderUserId,
  });
  announceWpMessage(app, conversation, message, "wp.message.sent", exceptSocketId);
  return message;
}

/**
 * Sends a message of the caller. A repeated send under the same page id (a
 * retry whose first answer was lost) returns the message already kept.
 */
export function sendOutgoing(request: FastifyRequest, conversation: WpConversationRow, outgoing: Outgoing) {
  const { db } = request.server.services;
  if (outgoing.clientMessageId) {
    const known = messageByClientId(db, conversation.id, outgoing.clientMessageId);
    if (known) return { data: { id: known.id, status: known.status, client_message_id: known.client_message_id } };
  }
  const message = deliverOutgoing(request.server, conversation, outgoing, authOf(request).user.id, socketIdOf(request));
  return { data: { id: message.id, status: message.status, client_message_id: message.client_message_id } };
}

/** The thread page of a contact the caller may read. */
function threadOf(request: FastifyRequest, contact: WpContactRow, query: z.infer<typeof ThreadQuery>) {
  const app = request.server;
  const { db } = app.services;
  if (!seesWpContact(db, contact, authOf(request).user.id)) throw forbidden(NO_ACCESS);
  const before = query.cursor ? messageById(db, query.cursor) : undefined;
  if (query.cursor && (!before || conversationById(db, before.conversation_id)?.contact_id !== contact.id)) {
    throw notFound("Mensagem não encontrada.");
  }
  const rows = messagesOfContact(db, contact.id, query.per_page + 1, before);
  const hasMore = rows.length > query.per_page;
  return toWireThreadPage(db, contact, rows.slice(0, query.per_page), hasMore, mediaAddress(app));
}

/** The text fields of a media or audio send. */
const UploadFields = z.object({ type: z.string().optional(), caption: z.string().optional(), client_message_id: z.string().optional() });

export const whatsappRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;

  app.get("/wp/numbers", { config: { access: { company: "member" } } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    return { data: numbersOf(db, enterprise.id).map(toWireNumber) };
  });

  app.get<{ Querystring: z.infer<typeof ContactQuery> }>("/wp/contacts", { config: { access: { company: "member" }, query: ContactQuery } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    const userId = authOf(request).user.id;
    const { page, per_page, search, status } = request.query;
    const rows = contactsOf(db, visibleEnvironmentIds(db, enterprise.id, userId), search)
      .filter((row) => seesWpContact(db, row, userId))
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
      return threadOf(request, contact, request.query);
    },
  );

  app.get<{ Params: { id: string }; Querystring: z.infer<typeof ThreadQuery> }>(
    "/cards/:id/wp-messages",
    { config: { access: { environment: "view", from: cardEnvironments }, query: ThreadQuery } },
    async (request) => {
      const contact = contactOfCard(db, pathId(request));
      if (!contact) {
        // Without a phone there is nobody to write to; with one, the phone waits for its first message.
        const card = cardById(db, pathId(request))!;
        const phone = phoneDigits(card.phone ?? "");
        if (phone.length < 10) return { data: null };
        return {
          data: {
            messages: [],
            conversations: [],
            conversation_id: null,
            number_id: numberOfCard(db, card.id)?.id ?? null,
            contact: null,
            card: { id: card.id, uuid: card.uuid, deleted_at: card.deleted_at, pipeline: null },
            phone,
            backfilling: false,
            has_more: false,
            next_cursor: null,
          },
        };
      }
      return threadOf(request, contact, request.query);
    },
  );

  app.post<{ Params: { n: string; c: string }; Body: z.infer<typeof Text> }>(
    "/wp/numbers/:n/conversations/:c/text",
    { config: { access: answering, body: Text } },
    async (request) => sendOutgoing(request, conversationOfPath(request), { content: request.body.content, clientMessageId: request.body.client_message_id ?? null }),
  );

  app.post<{ Params: { n: string; c: string; m: string }; Body: z.infer<typeof Text> }>(
    "/wp/numbers/:n/conversations/:c/messages/:m/reply",
    { config: { access: answering, body: Text } },
    async (request) => {
      const conversation = conversationOfPath(request);
      const quoted = messageById(db, request.params.m);
      if (!quoted || conversationById(db, quoted.conversation_id)?.contact_id !== conversation.contact_id) throw notFound("Mensagem não encontrada.");
      return sendOutgoing(request, conversation, {
        content: request.body.content,
        clientMessageId: request.body.client_message_id ?? null,
        quotedMessageId: quoted.id,
      });
    },
  );

  app.post<{ Params: { n: string; c: string } }>("/wp/numbers/:n/conversations/:c/media", { config: { access: answering, form: UploadFields } }, async (request) => {
    const conversation = conversationOfPath(request);
    if (!request.isMultipart()) throw fieldErrors({ file: "Envie o arquivo." });
    const upload = await readWpUpload<typeof UploadFields>(request, (fields) => MediaType.safeParse(fields.type).data ?? "document");
    const type = MediaType.safeParse(upload.fields.type);
    if (!type.success) throw fieldErrors({ type: "Tipo de arquivo inválido." });
    if (!upload.file || upload.file.size === 0) throw fieldErrors({ file: "Envie o arquivo." });
    return sendOutgoing(request, conversation, {
      type: sentTypeOf(type.data, upload.file.kind),
      content: (upload.fields.caption ?? "").slice(0, 1024),
      mediaPath: upload.file.path,
      fileName: upload.file.name,
      clientMessageId: clientId.safeParse(upload.fields.client_message_id).data ?? null,
    });
  });

  app.post<{ Params: { n: string; c: string } }>("/wp/numbers/:n/conversations/:c/audio", { config: { access: answering, form: UploadFields } }, async (request) => {
    const conversation = conversationOfPath(request);
    if (!request.isMultipart()) throw fieldErrors({ file: "Envie o áudio." });
    const upload = await readWpUpload<typeof UploadFields>(request, () => "audio");
    if (!upload.file || upload.file.size === 0) throw fieldErrors({ file: "Envie o áudio." });
    return sendOutgoing(request, conversation, {
      type: "audio",
      content: "",
      mediaPath: upload.file.path,
      fileName: upload.file.name,
      clientMessageId: clientId.safeParse(upload.fields.client_message_id).data ?? null,
    });
  });

  app.put<{ Params: { n: string; c: string }; Body: z.infer<typeof Status> }>(
    "/wp/numbers/:n/conversations/:c/status",
    { config: { access: answering, body: Status } },
    async (request) => {
      const conversation = conversationOfPath(request);
      setConversationStatus(db, conversation.id, request.body.status, app.services.clock.now().toISOString());
      return { data: { id: conversation.id, status: request.body.status } };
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
