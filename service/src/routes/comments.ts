import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, membershipOfRequest, pathId } from "../auth/access.js";
import { conflict, forbidden, HttpError, notFound } from "../errors.js";
import {
  commentById,
  commentByUuid,
  commentCountOf,
  commentFileCount,
  deleteComment,
  dropCommentFiles,
  fileKindOf,
  filesOfComment,
  insertComment,
  insertCommentFile,
  toWireComment,
  updateComment,
  readCommentCursor,
  wireCommentPage,
  type CommentMention,
  type CommentRow,
  type NewCommentFile,
} from "../models/card-comments.js";
import { isCompanyMember } from "../models/card-people.js";
import { environmentsOfCardTree } from "../models/card-writes.js";
import type { CardRow } from "../models/cards.js";
import { setUploadStatus, uploadByPath } from "../models/uploads.js";
import { readMultipartForm } from "../multipart-form.js";
import { socketIdOf } from "../services.js";
import { newObjectPath } from "../storage/index.js";
import { FORM_UPLOAD_BYTES, extensionOf, isBlocked, typeOfName } from "../storage/upload-rules.js";
import { fieldErrors, isUuid, wire } from "../wire.js";
import { cardWithRight } from "./card-rights.js";
import { logCard, nowStamp } from "./card-support.js";
import { recordHistory } from "./history.js";
import { deliverNotification } from "./notifications.js";
import { TEXT_LIMITS } from "../limits.js";

export const MAX_COMMENT_FILES = 10;
const MAX_COMMENT_TEXT = TEXT_LIMITS.comment;
const LIMIT_TEXT = "O limite máximo é de 10 arquivos por mensagem.";
/** Told to the author when the comment was stored but a mentioned person could not be told. */
export const NOTIFY_WARNING = "Comentário salvo, mas não foi possível avisar as pessoas mencionadas.";

/** The text fields of a comment form; `upload.N.path|name` name files already stored through the upload engine. */
const CommentFields = z.looseObject({
  comment: z.string().max(MAX_COMMENT_TEXT, `No máximo ${MAX_COMMENT_TEXT} caracteres.`).optional(),
  name_user: z.string().optional(),
  uuid: z.string().optional(),
  mentions: z.array(z.string()).default([]),
  delete_attachments: z.array(z.string().regex(/^\d{1,12}$/, "Identificador inválido.").transform(Number)).default([]),
});

const ListQuery = z.object({ limit: wire.int().min(1).max(500).optional(), cursor: wire.text(200).optional() });

/** What a comment form carries, read whole before anything is stored; the files are in storage already. */
interface CommentForm {
  comment?: string;
  nameUser?: string;
  uuid?: string;
  mentions: unknown[];
  files: NewCommentFile[];
  /** Paths of files stored through the upload engine, by their index. */
  uploads: Map<number, { path?: string; name?: string }>;
  deleteIds: number[];
}

const displayName = (name: string) => name.split("\0").join("").trim().slice(0, 255) || "arquivo";

const Mention = z.looseObject({ user_id: z.union([z.number().int().positive(), z.literal("all"), z.string().regex(/^\d+$/).transform(Number)]), value: z.string().max(255).optional(), name: z.string().max(255).optional() });

export const commentRoutes: FastifyPluginAsync = async (app) => {
  const { db, channels, storage } = app.services;
  const member = { company: "member" as const };

  /** Reads the form, streaming each file to storage; on any refusal the files written so far are dropped. */
  const readForm = async (request: FastifyRequest): Promise<CommentForm> => {
    if (!request.isMultipart()) throw fieldErrors({ comment: "Envie o comentário como formulário." });
    const tooLarge = () => fieldErrors({ attachments: "The attachment must not be greater than 51200 kilobytes." });
    let count = 0;
    const { fields, files } = await readMultipartForm<typeof CommentFields, NewCommentFile>(request, {
      limits: { fileSize: FORM_UPLOAD_BYTES, files: MAX_COMMENT_FILES + 1, fields: 200 },
      files: {
        "attachments[]": async (file) => {
          if (count++ >= MAX_COMMENT_FILES) {
            file.file.resume();
            throw fieldErrors({ attachments: LIMIT_TEXT });
          }
          const name = displayName(file.filename || "arquivo");
          const path = newObjectPath("files", name);
          const size = (await storage.objects.putObject(path, file.file, FORM_UPLOAD_BYTES)).size;
          if (file.file.truncated) {
            storage.objects.removeObject(path);
            throw tooLarge();
          }
          const mime = typeOfName(name, file.mimetype);
          return { path, original_name: name, mime_type: mime, size_bytes: size, kind: fileKindOf(mime) };
        },
      },
      tooLarge,
      tooMany: () => fieldErrors({ attachments: LIMIT_TEXT }),
      discard: (written) => written.forEach((f) => storage.objects.removeObject(f.path)),
    });
    const uploads = new Map<number, { path?: string; name?: string }>();
    for (const [key, value] of Object.entries(fields)) {
      const upload = /^upload\.(\d{1,2})\.(path|name)$/.exec(key);
      if (upload && typeof value === "string") uploads.set(Number(upload[1]), { ...uploads.get(Number(upload[1])), [upload[2]!]: value });
    }
    return {
      comment: fields.comment,
      nameUser: fields.name_user,
      uuid: fields.uuid,
      mentions: fields.mentions,
      files: files.map((f) => f.value),
      uploads,
      deleteIds: fields.delete_attachments,
    };
  };

  /** Files stored by the caller through the upload engine, claimed for the comment. */
  const storedUploads = (request: FastifyRequest, form: CommentForm): { file: NewCommentFile; uploadId: number }[] =>
    [...form.uploads.entries()]
      .sort(([a], [b]) => a - b)
      .map(([index, u]) => {
        const row = u.path ? uploadByPath(db, u.path) : undefined;
        if (!row || row.user_id !== authOf(request).user.id || row.folder !== "files") throw notFound("Upload não encontrado.");
        if (row.status !== "stored") throw fieldErrors({ [`upload.${index}.path`]: "O upload deste arquivo não foi concluído." });
        const name = displayName(u.name || row.original_name);
        if (isBlocked(name)) throw fieldErrors({ [`upload.${index}.name`]: `Arquivos .${extensionOf(name)} não são permitidos.` });
        return { file: { path: row.path, original_name: name, mime_type: row.content_type, size_bytes: row.size_bytes, kind: fileKindOf(row.content_type) }, uploadId: row.id };
      });

  /** Mentions of people of the company (or everyone), each person once; anything else is dropped. */
  const mentionsOf = (card: CardRow, texts: unknown[]): CommentMention[] => {
    const seen = new Set<string>();
    const out: CommentMention[] = [];
    for (const text of texts) {
      let value: unknown = text;
      if (typeof text === "string") {
        if (/^\d+$/.test(text)) value = { user_id: Number(text) };
        else
          try {
            value = JSON.parse(text);
          } catch {
            continue;
          }
      }
      const parsed = Mention.safeParse(value);
      if (!parsed.success) continue;
      const userId = parsed.data.user_id;
      if (userId !== "all" && !isCompanyMember(db, card.enterprise_id, userId)) continue;
      if (seen.has(String(userId))) continue;
      seen.add(String(userId));
      out.push({ user_id: userId, name: (parsed.data.value ?? parsed.data.name ?? "").slice(0, 255) });
    }
    return out;
  };

  /** Tells every board of the card, skipping the socket that made the change. */
  const announce = (request: FastifyRequest, card: CardRow, event: string, data: Record<string, unknown>) => {
    for (const envId of environmentsOfCardTree(db, card.id)) {
      app.services.trigger(channels.environment(card.enterprise_id, envId), event, { card_id: card.id, card_uuid: card.uuid, environment_id: envId, ...data }, socketIdOf(request));
    }
  };

  /** The comment of the path with its card; only its author may change it (a company admin too is refused). */
  const ownComment = (request: FastifyRequest): { comment: CommentRow; card: CardRow } => {
    const comment = commentById(db, pathId(request));
    if (!comment) throw notFound("Comentário não encontrado.");
    const card = cardWithRight(request, comment.card_id, "view");
    if (comment.user_id !== authOf(request).user.id) throw forbidden("Só quem escreveu o comentário pode mudá-lo.");
    return { comment, card };
  };

  app.get<{ Params: { id: string }; Querystring: z.infer<typeof ListQuery> }>("/cards/:id/comments", { config: { access: member, query: ListQuery } }, async (request) => {
    const card = cardWithRight(request, pathId(request), "view");
    const { limit, cursor } = request.query;
    const before = cursor === undefined ? undefined : readCommentCursor(cursor, card.id);
    if (cursor !== undefined && !before) throw fieldErrors({ cursor: "Cursor inválido." });
    return { ...wireCommentPage(db, card.id, { ...(limit ? { limit } : {}), ...(before ? { before } : {}) }, authOf(request).user.id), comments_count: commentCountOf(db, card.id) };
  });

  app.post<{ Params: { id: string } }>("/cards/:id/comments", { config: { access: member, form: CommentFields } }, async (request, reply) => {
    const card = cardWithRight(request, pathId(request), "comment");
    const form = await readForm(request);
    const dropWritten = () => form.files.forEach((f) => storage.objects.removeObject(f.path));
    try {
      if (!form.uuid || !isUuid(form.uuid)) throw fieldErrors({ uuid: "Identificador inválido." });
      if (commentByUuid(db, form.uuid)) throw conflict("Comentário já existe.");
      const stored = storedUploads(request, form);
      const files = [...form.files, ...stored.map((s) => s.file)];
      if (files.length > MAX_COMMENT_FILES) throw fieldErrors({ attachments: LIMIT_TEXT });
      const text = (form.comment ?? "").trim();
      if (text === "" && files.length === 0) throw fieldErrors({ comment: "Escreva um comentário!" });
      const { user } = authOf(request);
      const mentions = mentionsOf(card, form.mentions);
      const stamp = nowStamp(app);
      const { id, seq } = db.transaction(() => {
        const id = insertComment(db, { uuid: form.uuid!, cardId: card.id, userId: user.id, nameUser: user.name, comment: text, mentions, stamp });
        for (const f of files) insertCommentFile(db, id, f, stamp);
        for (const s of stored) setUploadStatus(db, s.uploadId, "attached", stamp);
        return { id, seq: logCard(app, card, "update", user.id, ["comments_count"]) };
      })();
      const comment = toWireComment(db, commentById(db, id)!);
      const comments_count = commentCountOf(db, card.id);
      announce(request, card, "comment.created", { comment, comments_count });
      recordHistory(app, request, card, [{ type: "add", field: "comment", new_value: text.slice(0, 255) }]);
      // The comment is stored: a failure to tell the mentioned people is a warning, not a failed create.
      let warning: string | undefined;
      try {
        const { enterprise } = membershipOfRequest(request);
        for (const m of mentions) {
          if (m.user_id === "all" || m.user_id === user.id) continue;
          deliverNotification(app.services, {
            userId: m.user_id,
            enterpriseId: enterprise.id,
            type: "card_comment",
            cardId: card.id,
            context: { user: { id: user.id, name: user.name }, card: { id: card.id, uuid: card.uuid, title: card.title }, comment_id: id },
          });
        }
      } catch (error) {
        request.log.warn({ err: error, comment: id }, "mention notifications failed");
        warning = NOTIFY_WARNING;
      }
      reply.code(201);
      return { data: comment, comments_count, seq, ...(warning ? { warning } : {}) };
    } catch (error) {
      dropWritten();
      throw error;
    }
  });

  // Edits come as a POST form carrying _method=PUT (files cannot travel in a PUT form everywhere).
  app.post<{ Params: { id: string } }>("/comments/:id", { config: { access: member, form: CommentFields } }, async (request) => {
    const { comment, card } = ownComment(request);
    const form = await readForm(request);
    try {
      if ((request.query as { _method?: string })._method?.toUpperCase() !== "PUT") throw new HttpError(405, "Use _method=PUT.");
      const text = (form.comment ?? comment.comment).trim();
      const mentions = mentionsOf(card, form.mentions);
      const stamp = nowStamp(app);
      const dropped = db.transaction(() => {
        const dropped = dropCommentFiles(db, comment.id, form.deleteIds);
        if (commentFileCount(db, comment.id) + form.files.length > MAX_COMMENT_FILES) throw fieldErrors({ attachments: LIMIT_TEXT });
        if (text === "" && commentFileCount(db, comment.id) + form.files.length === 0) throw fieldErrors({ comment: "Escreva um comentário!" });
        for (const f of form.files) insertCommentFile(db, comment.id, f, stamp);
        updateComment(db, comment.id, text, mentions, stamp);
        logCard(app, card, "update", authOf(request).user.id, ["comments"]);
        return dropped;
      })();
      for (const path of dropped) storage.objects.removeObject(path);
      const wireComment = toWireComment(db, commentById(db, comment.id)!);
      announce(request, card, "comment.updated", { comment: wireComment });
      return { data: wireComment };
    } catch (error) {
      for (const f of form.files) storage.objects.removeObject(f.path);
      throw error;
    }
  });

  app.delete<{ Params: { id: string } }>("/comments/:id", { config: { access: member } }, async (request) => {
    const { comment, card } = ownComment(request);
    const paths = filesOfComment(db, comment.id).map((f) => f.path);
    const seq = db.transaction(() => {
      deleteComment(db, comment.id);
      return logCard(app, card, "update", authOf(request).user.id, ["comments_count"]);
    })();
    for (const path of paths) storage.objects.removeObject(path);
    const comments_count = commentCountOf(db, card.id);
    announce(request, card, "comment.deleted", { comment_id: comment.id, comments_count });
    return { message: "Comentário removido.", comments_count, seq };
  });
};
