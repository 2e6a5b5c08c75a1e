import type { MultipartFile } from "@fastify/multipart";
import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, membershipOfRequest, pathId } from "../auth/access.js";
import { formatDate, parseDate } from "../dates.js";
import { forbidden, notFound } from "../errors.js";
import {
  chatFilesPage,
  copyMedias,
  insertMedias,
  insertMessage,
  messageById,
  messagePage,
  previousMessageId,
  setMentions,
  softDeleteMessage,
  setReactionRow,
  unreadCountOf,
  updateMessageText,
  lastMessageOf,
  linkMessageCard,
  type NewMedia,
} from "../models/chat-messages.js";
import { chatById, chatMemberIds, setReadUpTo, type ChatRow } from "../models/chats.js";
import { memberIdsOf } from "../models/enterprises.js";
import { fieldErrors, wire } from "../wire.js";
import { cardWithRight } from "./card-rights.js";
import { belongsTo, checkCanPost, chatOfRequest } from "./chat-access.js";
import { chatEvents } from "./chat-events.js";
import { mediaUrl, wireMessage, wireMessages } from "./chat-wire.js";
import { announceNewMessage } from "./chat-announce.js";
import { readMultipartForm } from "../multipart-form.js";
import { chatReachableIn } from "../models/partner-chats.js";

const member = { company: "member" as const };
const MAX_FILE_BYTES = 50 * 1024 * 1024;
const MAX_FILES = 10;
const MAX_TEXT = 20_000;
/** Authors may change or take back a message for this long after sending it. */
const EDIT_WINDOW_MS = 5 * 60 * 1000;

const PageQuery = z.object({
  page: wire.int().min(1).max(100_000).default(1),
  per_page: wire.int().min(1).max(100).default(30),
  before_id: wire.id().optional(),
});
const FilesQuery = z.object({
  search: z.string().trim().max(120).default(""),
  filter: z.enum(["all", "images", "videos", "documents"]).catch("all").default("all"),
  // Out-of-range page sizes are brought into range rather than refused.
  per_page: wire.int().transform((n) => Math.min(100, Math.max(1, n))).default(20),
  page: wire.int().min(1).max(100_000).default(1),
});
/** What a page may tag its optimistic copy with: short, plain characters. */
const CLIENT_ID = /^[A-Za-z0-9_-]{1,64}$/;
const MessageRef = z.object({ message_id: wire.id() });
const TypingBody = z.object({ is_typing: z.boolean() });
const ReactionBody = z.object({ emoji: z.string().trim().min(1, "Escolha um emoji.").max(32), reacted: z.boolean() });
const Mentions = z.array(z.object({ user_id: wire.id() })).max(100).optional();
const LinkCardBody = z.object({ card_id: wire.id() });
const EditBody = z.object({ content: z.object({ text: z.string().max(MAX_TEXT) }), mentions: Mentions });

export interface MessageForm {
  text: string;
  medias: NewMedia[];
  audio?: NewMedia;
  audioDuration?: number;
  mentions: number[];
  /** "@todos": everyone in the chat is named. */
  mentionsAll: boolean;
  parentId?: number;
  scheduledAt?: string;
  chatIds: number[];
  /** The sender's own tag for its optimistic copy, echoed back and never stored. */
  clientId?: string;
}

const positiveId = z.string().regex(/^[1-9]\d{0,15}$/, "Identificador inválido.").transform(Number);
/** The text fields of sending and forwarding. */
export const MessageFields = z.object({
  "content.text": z.string().max(MAX_TEXT, `No máximo ${MAX_TEXT} caracteres.`).default(""),
  "content.audio_duration": z.coerce.number("Duração inválida.").finite("Duração inválida.").min(0, "Duração inválida.").optional(),
  "content.mentions": z.array(z.union([z.literal("all"), positiveId])).default([]),
  parent_id: positiveId.optional(),
  scheduled_at: z.string().optional(),
  chat_ids: z.array(positiveId).default([]),
  client_id: z.string().regex(CLIENT_ID, "Identificador inválido.").optional(),
});

/** A form's text arrives with CRLF line ends, as browsers encode every multipart text field; messages keep LF. */
export const lineEnds = (text: string) => text.replace(/\r\n?/g, "\n");

/** The multipart form of sending and forwarding, read whole before anything is stored. */
export async function readMessageForm(request: FastifyRequest): Promise<MessageForm> {
  if (!request.isMultipart()) throw fieldErrors({ content: "Envie a mensagem como formulário." });
  const take = (kind: NewMedia["kind"]) => async (file: MultipartFile): Promise<NewMedia> => {
    const bytes = await file.toBuffer();
    if (file.file.truncated) throw fieldErrors({ "content.medias": "Arquivo maior que 50 MB." });
    return { kind, name: (file.filename || "arquivo").slice(0, 255), mime: (file.mimetype || "application/octet-stream").slice(0, 120), bytes };
  };
  const { fields, files } = await readMultipartForm<typeof MessageFields, NewMedia>(request, {
    limits: { fileSize: MAX_FILE_BYTES, files: 20, fields: 250 },
    files: { "content[medias][]": take("media"), "content[audio]": take("audio") },
    tooLarge: () => fieldErrors({ "content.medias": "Arquivo maior que 50 MB." }),
  });
  const medias = files.filter((f) => f.value.kind === "media").map((f) => f.value);
  const audio = files.find((f) => f.value.kind === "audio")?.value;
  // A recorder that gave nothing makes a file that would never play.
  if (audio && audio.bytes.length === 0) throw fieldErrors({ "content.audio": "A gravação está vazia." });
  if (medias.length > MAX_FILES) throw fieldErrors({ "content.medias": `No máximo ${MAX_FILES} arquivos por mensagem.` });
  const mentions = fields["content.mentions"];
  return {
    text: lineEnds(fields["content.text"]),
    medias,
    audio,
    audioDuration: fields["content.audio_duration"],
    mentions: mentions.filter((m): m is number => m !== "all"),
    mentionsAll: mentions.includes("all"),
    parentId: fields.parent_id,
    scheduledAt: fields.scheduled_at,
    chatIds: fields.chat_ids,
    clientId: fields.client_id,
  };
}

/** Only people of the company can be mentioned; anything else is dropped. */
export function mentionsInCompany(request: FastifyRequest, ids: number[]): number[] {
  const people = new Set(memberIdsOf(request.server.services.db, membershipOfRequest(request).enterprise.id));
  return [...new Set(ids)].filter((id) => people.has(id));
}

/** The people a message names: its mentions, and for "@todos" the chat's other members (never in a direct chat). */
export function namedPeople(request: FastifyRequest, chat: ChatRow, authorId: number, form: Pick<MessageForm, "mentions" | "mentionsAll">): number[] {
  const everyone = form.mentionsAll && chat.kind !== "direct" ? chatMemberIds(request.server.services.db, chat.id).filter((id) => id !== authorId) : [];
  return mentionsInCompany(request, [...form.mentions, ...everyone]);
}

export const chatMessageRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;
  const origin = () => app.services.publicOrigin;
  const events = chatEvents(app);
  const now = () => app.services.clock.now();

  const companyMentions = (request: FastifyRequest, ids: number[]) => mentionsInCompany(request, ids);

  const announceNew = (request: FastifyRequest, chat: ChatRow, messageId: number, clientId?: string) =>
    announceNewMessage(app, chat, messageId, { author: authOf(request).user, enterprise: membershipOfRequest(request).enterprise, request, clientId });

  /** The message of the path in a chat the caller belongs to. */
  const messageOfRequest = (request: FastifyRequest) => {
    const { user } = authOf(request);
    const { enterprise } = membershipOfRequest(request);
    const message = messageById(db, pathId(request, "message_id"));
    const chat = message ? chatById(db, message.chat_id) : undefined;
    const own = chat ? belongsTo(db, chat, user.id) : undefined;
    if (!message || !chat || !chatReachableIn(db, chat, enterprise.id) || !own) throw notFound("Mensagem não encontrada.");
    return { message, chat, member: own };
  };

  /** Editing and deleting: the author only, within five minutes of sending. */
  const checkAuthorWindow = (request: FastifyRequest, message: { user_id: number | null; sent_at: string; deleted_at: string | null; system: string | null }) => {
    if (message.deleted_at || message.system) throw notFound("Mensagem não encontrada.");
    if (message.user_id !== authOf(request).user.id) throw forbidden("Só quem enviou pode alterar esta mensagem.");
    if (now().getTime() - parseDate(message.sent_at).getTime() > EDIT_WINDOW_MS) throw forbidden("O prazo para alterar esta mensagem terminou.");
  };

  app.get<{ Querystring: z.infer<typeof PageQuery> }>("/chats/:chat_id/messages", { config: { access: member, query: PageQuery } }, async (request) => {
    const { chat } = chatOfRequest(request);
    const { page, per_page, before_id } = request.query;
    const result = messagePage(db, chat.id, { page, perPage: per_page, beforeId: before_id });
    return {
      data: {
        paginate: {
          data: wireMessages(db, origin(), result.rows),
          current_page: page,
          last_page: result.lastPage,
          per_page,
          total: result.total,
          has_more: result.hasMore,
          next_cursor: result.hasMore && result.rows[0] ? result.rows[0].id : null,
        },
      },
    };
  });

  app.get<{ Querystring: z.infer<typeof FilesQuery> }>("/chats/:chat_id/files", { config: { access: member, query: FilesQuery } }, async (request) => {
    const { chat } = chatOfRequest(request);
    const { search, filter, page, per_page } = request.query;
    const result = chatFilesPage(db, chat.id, { search, filter, page, perPage: per_page });
    return {
      data: {
        data: result.rows.map((f) => ({
          id: f.uuid,
          message_id: f.message_id,
          url: mediaUrl(origin(), f.uuid),
          type: f.mime,
          name: f.name,
          size: f.size,
          sent_at: f.sent_at,
          created_at: f.sent_at,
          user_id: f.user_id,
          sender: f.user_id === null ? null : { id: f.user_id, name: f.user_name ?? "" },
        })),
        current_page: page,
        last_page: result.lastPage,
        total: result.total,
      },
    };
  });

  app.post("/chats/:chat_id/messages", { config: { access: member, form: MessageFields } }, async (request, reply) => {
    const { chat, member: own } = chatOfRequest(request);
    checkCanPost(chat, own!);
    const form = await readMessageForm(request);
    if (form.scheduledAt) throw fieldErrors({ scheduled_at: "Use o agendamento de mensagens para enviar depois." });
    if (form.text.trim() === "" && form.medias.length === 0 && !form.audio) throw fieldErrors({ "content.text": "A mensagem está vazia." });
    if (form.parentId !== undefined) {
      const parent = messageById(db, form.parentId);
      // A reply answers a message of the same chat.
      if (!parent || parent.chat_id !== chat.id) throw fieldErrors({ parent_id: "A mensagem respondida não está nesta conversa." });
    }
    const mentions = namedPeople(request, chat, own!.user_id, form);
    const stamp = formatDate(now());
    const id = db.transaction(() => {
      const messageId = insertMessage(db, { chatId: chat.id, userId: own!.user_id, text: form.text, parentId: form.parentId, stamp });
      insertMedias(db, messageId, [...form.medias, ...(form.audio ? [{ ...form.audio, duration: form.audioDuration ?? 0 }] : [])]);
      setMentions(db, messageId, mentions);
      // Sending reads everything before it.
      setReadUpTo(db, chat.id, own!.user_id, messageId, false);
      return messageId;
    })();
    return reply.code(201).send({ data: announceNew(request, chat, id, form.clientId) });
  });

  app.post<{ Body: z.infer<typeof MessageRef> }>("/chats/:chat_id/messages/read", { config: { access: member, body: MessageRef } }, async (request) => {
    const { chat, member: own } = chatOfRequest(request);
    const message = messageById(db, request.body.message_id);
    if (!message || message.chat_id !== chat.id) throw notFound("Mensagem não encontrada nesta conversa.");
    const upTo = Math.max(message.id, own!.manually_unread === 1 ? 0 : own!.last_read_message_id);
    setReadUpTo(db, chat.id, own!.user_id, upTo, false);
    const unread = unreadCountOf(db, chat.id, own!.user_id, upTo);
    const last = lastMessageOf(db, chat.id);
    const entry = { id: chat.id, unread_messages: unread, last_message: last ? wireMessage(db, origin(), last) : null };
    events.toUser(request, chat, own!.user_id, "chat.user.readed", { chat_id: chat.id, id: chat.id, user_id: own!.user_id, unread_messages: unread });
    return { data: { chats: [entry] } };
  });

  app.post<{ Body: z.infer<typeof MessageRef> }>("/chats/:chat_id/messages/unread-from", { config: { access: member, body: MessageRef } }, async (request) => {
    const { chat, member: own } = chatOfRequest(request);
    const message = messageById(db, request.body.message_id);
    if (!message || message.chat_id !== chat.id) throw notFound("Mensagem não encontrada nesta conversa.");
    setReadUpTo(db, chat.id, own!.user_id, previousMessageId(db, chat.id, message.id), true);
    const unread = unreadCountOf(db, chat.id, own!.user_id, previousMessageId(db, chat.id, message.id));
    events.toUser(request, chat, own!.user_id, "chat.unread.updated", { id: chat.id, chat_id: chat.id, unread_messages: unread, manually_unread: true });
    return { data: { unread_messages: unread, manually_unread: true } };
  });

  app.post<{ Body: z.infer<typeof TypingBody> }>("/chats/:chat_id/typing", { config: { access: member, body: TypingBody } }, async (request) => {
    const { chat, member: own } = chatOfRequest(request);
    checkCanPost(chat, own!);
    const { user } = authOf(request);
    const payload = { chat_id: chat.id, user_id: user.id, user_name: user.name, is_typing: request.body.is_typing };
    events.toChat(request, chat, "chat.user.typing", payload);
    events.toMembers(request, chat, user.id, "chat.user.typing", () => payload);
    return { data: { ok: true } };
  });

  app.put<{ Body: z.infer<typeof EditBody> }>("/chats/messages/:message_id", { config: { access: member, body: EditBody } }, async (request) => {
    const { message, chat } = messageOfRequest(request);
    checkAuthorWindow(request, message);
    if (request.body.content.text.trim() === "" && !db.prepare("SELECT 1 FROM chat_medias WHERE message_id = ?").get(message.id)) {
      throw fieldErrors({ "content.text": "A mensagem está vazia." });
    }
    db.transaction(() => {
      updateMessageText(db, message.id, request.body.content.text, formatDate(now()));
      if (request.body.mentions) setMentions(db, message.id, companyMentions(request, request.body.mentions.map((m) => m.user_id)));
    })();
    const wired = wireMessage(db, origin(), messageById(db, message.id)!);
    events.toChat(request, chat, "chat.message.updated", wired);
    return { data: wired };
  });

  app.delete("/chats/messages/:message_id", { config: { access: member } }, async (request) => {
    const { message, chat } = messageOfRequest(request);
    checkAuthorWindow(request, message);
    softDeleteMessage(db, message.id, formatDate(now()));
    events.toChat(request, chat, "chat.message.deleted", { message_id: message.id, chat_id: chat.id, deleted_at: formatDate(now()) });
    return { data: { message_id: message.id } };
  });

  app.post<{ Body: z.infer<typeof ReactionBody> }>("/chats/messages/:message_id/reactions", { config: { access: member, body: ReactionBody } }, async (request) => {
    const { message, chat, member: own } = messageOfRequest(request);
    checkCanPost(chat, own);
    if (message.deleted_at) throw notFound("Mensagem não encontrada.");
    setReactionRow(db, message.id, own.user_id, request.body.emoji, request.body.reacted, formatDate(now()));
    const { reactions } = wireMessage(db, origin(), messageById(db, message.id)!);
    events.toChat(request, chat, "chat.message.reaction.updated", { message_id: message.id, chat_id: chat.id, reactions });
    return { data: { message_id: message.id, reactions } };
  });

  // Forwarding to several chats: every target is checked before anything is sent.
  app.post("/chats/messages/:message_id/forward", { config: { access: member, form: MessageFields } }, async (request) => {
    const { message } = messageOfRequest(request);
    if (message.deleted_at || message.system) throw notFound("Mensagem não encontrada.");
    const { user } = authOf(request);
    const { enterprise } = membershipOfRequest(request);
    const form = await readMessageForm(request);
    const targetIds = [...new Set(form.chatIds)];
    if (targetIds.length === 0) throw fieldErrors({ chat_ids: "Escolha ao menos uma conversa." });
    const targets = targetIds.map((id) => {
      const chat = chatById(db, id);
      const own = chat && chatReachableIn(db, chat, enterprise.id) ? belongsTo(db, chat, user.id) : undefined;
      if (!chat || !own) throw notFound("Conversa não encontrada.");
      checkCanPost(chat, own);
      return chat;
    });
    const stamp = formatDate(now());
    const sent = db.transaction(() =>
      targets.map((chat) => {
        const id = insertMessage(db, { chatId: chat.id, userId: user.id, text: form.text, forwardedFromId: message.id, stamp });
        copyMedias(db, message.id, id);
        if (form.medias.length > 0) insertMedias(db, id, form.medias);
        setReadUpTo(db, chat.id, user.id, id, false);
        return [chat, id] as const;
      }),
    )();
    return { data: sent.map(([chat, id]) => announceNew(request, chat, id)) };
  });

  // A task made from a message: the caller must be in the message's chat and see the card.
  app.post<{ Body: z.infer<typeof LinkCardBody> }>("/chats/messages/:message_id/link-card", { config: { access: member, body: LinkCardBody } }, async (request) => {
    const { message, chat, member: own } = messageOfRequest(request);
    if (message.deleted_at || message.system) throw notFound("Mensagem não encontrada.");
    const card = cardWithRight(request, request.body.card_id, "view");
    linkMessageCard(db, { messageId: message.id, cardId: card.id, userId: own.user_id, stamp: formatDate(now()) });
    const wired = wireMessage(db, origin(), messageById(db, message.id)!);
    events.toChat(request, chat, "chat.message.updated", wired);
    return { data: wired };
  });
};
