import type { MultipartFile } from "@fastify/multipart";
import type { FastifyInstance, FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, membershipOfRequest, pathId } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { startDueRunner } from "../due-runner.js";
import { conflict, forbidden, notFound } from "../errors.js";
import { insertMedias, insertMessage, messageById, setMentions, type NewMedia } from "../models/chat-messages.js";
import {
  deleteScheduled,
  dueScheduled,
  insertScheduled,
  insertScheduledMedias,
  keepScheduledMedias,
  markScheduledFailed,
  markScheduledSent,
  scheduledById,
  scheduledMediaFiles,
  scheduledMediasOf,
  scheduledOfAuthor,
  setMessageScheduledAt,
  updateScheduled,
  type ScheduledRow,
} from "../models/chat-scheduled.js";
import { chatById, setReadUpTo, type ChatRow } from "../models/chats.js";
import { membershipOf } from "../models/enterprises.js";
import { userById } from "../models/users.js";
import { readMultipartForm } from "../multipart-form.js";
import { fieldErrors } from "../wire.js";
import { belongsTo, checkCanPost, chatOfRequest } from "./chat-access.js";
import { announceNewMessage } from "./chat-announce.js";
import { lineEnds, MessageFields, namedPeople, readMessageForm } from "./chat-messages.js";
import { mediaUrl, wireAuthor } from "./chat-wire.js";
import type { Db } from "../db/database.js";
import { chatReachableIn, companyOfChatFor } from "../models/partner-chats.js";

const member = { company: "member" as const };
const MAX_FILE_BYTES = 50 * 1024 * 1024;
const MAX_FILES = 10;
const MAX_TEXT = 20_000;
/** Sent for an empty keep list: keep none of the old files. */
const NIL_UUID = "00000000-0000-0000-0000-000000000000";
/** How often waiting schedules are looked at besides every move of the test clock. */
const TICK_MS = 15_000;

/** A moment with "Z" or an offset; one without is read as UTC, as the page reads the service's. */
const MOMENT = /^\d{4}-\d{2}-\d{2}[T ]\d{2}:\d{2}(:\d{2}(\.\d{1,6})?)?(Z|[+-]\d{2}:?\d{2})?$/;

/** A sent moment as stored, or a field error. */
function momentOf(text: string | undefined, field = "scheduled_at"): Date {
  const trimmed = (text ?? "").trim();
  if (!MOMENT.test(trimmed)) throw fieldErrors({ [field]: "Escolha uma data e hora válidas." });
  const zoned = /(Z|[+-]\d{2}:?\d{2})$/.test(trimmed) ? trimmed : `${trimmed}Z`;
  const moment = new Date(zoned.replace(" ", "T"));
  if (Number.isNaN(moment.getTime())) throw fieldErrors({ [field]: "Escolha uma data e hora válidas." });
  return moment;
}

const isoOf = (stored: string | null) => (stored ? `${stored.replace(" ", "T")}Z` : null);

const EditFields = z.object({
  "content.text": z.string().max(MAX_TEXT, `No máximo ${MAX_TEXT} caracteres.`).optional(),
  scheduled_at: z.string().optional(),
  keep_media_ids: z.array(z.string().uuid("Identificador inválido.")).max(MAX_FILES).optional(),
});

/** What the author sees of their schedules; a posted one answers as its message. */
function wireScheduled(db: Db, origin: string, rows: ScheduledRow[]) {
  const medias = scheduledMediasOf(db, rows.map((r) => r.id));
  return rows.map((row) => {
    const own = medias.filter((m) => m.scheduled_id === row.id);
    const audio = own.find((m) => m.kind === "audio");
    const parent = row.parent_id ? messageById(db, row.parent_id) : undefined;
    return {
      id: row.status === "sent" && row.message_id ? row.message_id : row.id,
      chat_id: row.chat_id,
      content: {
        text: row.text,
        medias: own.filter((m) => m.kind === "media").map((m) => ({ id: m.uuid, url: mediaUrl(origin, m.uuid), type: m.mime, name: m.name, size: m.size })),
        audio: audio ? { id: audio.uuid, url: mediaUrl(origin, audio.uuid), duration: audio.duration ?? 0, size: audio.size } : null,
        audio_duration: audio?.duration ?? null,
      },
      mentions: (JSON.parse(row.mentions) as number[]).map((user_id) => ({ user_id })),
      author: wireAuthor(userById(db, row.user_id)),
      parent: parent ? { id: parent.id, text: parent.deleted_at ? "" : parent.text, author: wireAuthor(parent.user_id ? userById(db, parent.user_id) : undefined), deleted_at: parent.deleted_at } : null,
      sent_at: row.sent_at,
      edited_at: null,
      deleted_at: null,
      reactions: {},
      scheduled_at: isoOf(row.scheduled_at),
      original_scheduled_at: isoOf(row.original_scheduled_at),
      schedule_status: row.status,
    };
  });
}

/**
 * Posts a schedule as an ordinary message, after the checks a person sending
 * it now would pass: still in the company and the chat, and allowed to post.
 * A refusal throws and nothing is posted.
 */
function postScheduled(app: FastifyInstance, row: ScheduledRow, now: Date) {
  const { db } = app.services;
  const chat = chatById(db, row.chat_id);
  const author = userById(db, row.user_id);
  const membership = chat ? membershipOf(db, companyOfChatFor(db, chat, row.user_id), row.user_id) : undefined;
  const own = chat && membership ? belongsTo(db, chat, row.user_id) : undefined;
  if (!chat || !author || !membership || !own) throw forbidden("Você não participa desta conversa.");
  checkCanPost(chat, own);
  const stamp = formatDate(now);
  const parent = row.parent_id ? messageById(db, row.parent_id) : undefined;
  const messageId = db.transaction(() => {
    const id = insertMessage(db, { chatId: chat.id, userId: author.id, text: row.text, parentId: parent && parent.chat_id === chat.id ? parent.id : null, stamp });
    insertMedias(db, id, scheduledMediaFiles(db, row.id));
    setMentions(db, id, (JSON.parse(row.mentions) as number[]).filter((userId) => belongsTo(db, chat, userId)));
    setMessageScheduledAt(db, id, row.scheduled_at);
    setReadUpTo(db, chat.id, author.id, id, false);
    markScheduledSent(db, row.id, id, stamp);
    return id;
  })();
  return announceNewMessage(app, chat, messageId, { author, enterprise: membership.enterprise });
}

/** Posts every schedule whose moment has come on the service's clock; one that may no longer be posted is marked failed. */
export function runDueScheduled(app: FastifyInstance): number {
  const { db, clock } = app.services;
  const now = clock.now();
  let posted = 0;
  for (const row of dueScheduled(db, formatDate(now))) {
    try {
      postScheduled(app, row, now);
      posted += 1;
    } catch (error) {
      markScheduledFailed(db, row.id);
      app.log.info({ scheduled: row.id, reason: (error as Error).message }, "scheduled message not posted");
    }
  }
  return posted;
}

function startScheduledRunner(app: FastifyInstance): () => void {
  return startDueRunner(app, "scheduled messages", () => runDueScheduled(app), TICK_MS);
}

export const chatScheduledRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;
  const origin = () => app.services.publicOrigin;
  let stop: (() => void) | undefined;
  app.addHook("onReady", async () => {
    stop = startScheduledRunner(app);
  });
  app.addHook("onClose", async () => stop?.());

  const checkFuture = (moment: Date) => {
    if (moment.getTime() <= clock.nowMs()) throw fieldErrors({ scheduled_at: "Escolha uma data e hora no futuro." });
  };

  /**
   * The schedule of the path: its author only, inside the company of the
   * request and in a chat they still belong to; a posted one is no longer a schedule.
   */
  const ownScheduled = (request: FastifyRequest): { row: ScheduledRow; chat: ChatRow } => {
    const { user } = authOf(request);
    const row = scheduledById(db, pathId(request, "scheduled_id"));
    const chat = row ? chatById(db, row.chat_id) : undefined;
    if (!row || !chat || !chatReachableIn(db, chat, membershipOfRequest(request).enterprise.id) || !belongsTo(db, chat, user.id)) {
      throw notFound("Mensagem agendada não encontrada.");
    }
    if (row.user_id !== user.id) throw forbidden("Só quem agendou pode alterar esta mensagem.");
    if (row.status === "sent") throw conflict("Esta mensagem já foi enviada.");
    return { row, chat };
  };

  app.get("/chats/:chat_id/messages/scheduled", { config: { access: member } }, async (request) => {
    const { chat } = chatOfRequest(request);
    return { data: wireScheduled(db, origin(), scheduledOfAuthor(db, authOf(request).user.id, { chatId: chat.id })) };
  });

  app.get("/chats/messages/scheduled", { config: { access: member } }, async (request) => {
    const { user } = authOf(request);
    const rows = scheduledOfAuthor(db, user.id, { enterpriseId: membershipOfRequest(request).enterprise.id }).filter((row) => {
      const chat = chatById(db, row.chat_id);
      return chat !== undefined && belongsTo(db, chat, user.id) !== undefined;
    });
    return { data: wireScheduled(db, origin(), rows) };
  });

  app.post("/chats/:chat_id/messages/scheduled", { config: { access: member, form: MessageFields } }, async (request, reply) => {
    const { chat, member: own } = chatOfRequest(request);
    checkCanPost(chat, own!);
    const form = await readMessageForm(request);
    const moment = momentOf(form.scheduledAt);
    checkFuture(moment);
    if (form.text.trim() === "" && form.medias.length === 0 && !form.audio) throw fieldErrors({ "content.text": "A mensagem está vazia." });
    if (form.parentId !== undefined) {
      const parent = messageById(db, form.parentId);
      if (!parent || parent.chat_id !== chat.id) throw fieldErrors({ parent_id: "A mensagem respondida não está nesta conversa." });
    }
    const id = db.transaction(() => {
      const scheduledId = insertScheduled(db, {
        chatId: chat.id,
        userId: own!.user_id,
        text: form.text,
        parentId: form.parentId,
        mentions: namedPeople(request, chat, own!.user_id, form),
        scheduledAt: formatDate(moment),
        stamp: formatDate(clock.now()),
      });
      insertScheduledMedias(db, scheduledId, [...form.medias, ...(form.audio ? [{ ...form.audio, duration: form.audioDuration ?? 0 }] : [])]);
      return scheduledId;
    })();
    return reply.code(201).send({ data: wireScheduled(db, origin(), [scheduledById(db, id)!])[0] });
  });

  app.patch("/chats/messages/scheduled/:scheduled_id", { config: { access: member, form: EditFields } }, async (request) => {
    const { row } = ownScheduled(request);
    const take = async (file: MultipartFile): Promise<NewMedia> => {
      const bytes = await file.toBuffer();
      if (file.file.truncated) throw fieldErrors({ "content.medias": "Arquivo maior que 50 MB." });
      return { kind: "media", name: (file.filename || "arquivo").slice(0, 255), mime: (file.mimetype || "application/octet-stream").slice(0, 120), bytes };
    };
    const { fields, files } = await readMultipartForm<typeof EditFields, NewMedia>(request, {
      limits: { fileSize: MAX_FILE_BYTES, files: MAX_FILES + 1, fields: 50 },
      files: { "content[medias][]": take },
      tooLarge: () => fieldErrors({ "content.medias": "Arquivo maior que 50 MB." }),
      tooMany: () => fieldErrors({ "content.medias": `No máximo ${MAX_FILES} arquivos por mensagem.` }),
    });
    const moment = fields.scheduled_at ? momentOf(fields.scheduled_at) : undefined;
    if (moment) checkFuture(moment);
    const current = scheduledMediasOf(db, [row.id]);
    // The nil id alone is an empty keep list; without the field the files stay as they are.
    const keep = fields.keep_media_ids?.filter((id) => id !== NIL_UUID);
    const keptFiles = current.filter((m) => m.kind === "media" && (keep === undefined || keep.includes(m.uuid)));
    const hasAudio = current.some((m) => m.kind === "audio");
    if (keptFiles.length + files.length > MAX_FILES) throw fieldErrors({ "content.medias": `No máximo ${MAX_FILES} arquivos por mensagem.` });
    const edited = fields["content.text"] === undefined ? undefined : lineEnds(fields["content.text"]);
    const text = edited ?? row.text;
    if (text.trim() === "" && keptFiles.length + files.length === 0 && !hasAudio) throw fieldErrors({ "content.text": "A mensagem não pode ficar vazia." });
    db.transaction(() => {
      updateScheduled(db, row.id, { text: edited, scheduledAt: moment ? formatDate(moment) : undefined });
      if (keep !== undefined) keepScheduledMedias(db, row.id, keep);
      insertScheduledMedias(db, row.id, files.map((f) => f.value));
    })();
    return { data: wireScheduled(db, origin(), [scheduledById(db, row.id)!])[0] };
  });

  app.delete("/chats/messages/scheduled/:scheduled_id", { config: { access: member } }, async (request) => {
    const { row } = ownScheduled(request);
    deleteScheduled(db, row.id);
    return { data: { id: row.id } };
  });

  app.post("/chats/messages/scheduled/:scheduled_id/send-now", { config: { access: member } }, async (request) => {
    const { row } = ownScheduled(request);
    return { data: postScheduled(app, row, clock.now()) };
  });
};
