import { randomBytes } from "node:crypto";
import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf } from "../auth/access.js";
import { forbidden, HttpError, notFound } from "../errors.js";
import { insertAnnex } from "../models/annexes.js";
import { editorFileByKey, insertEditorFile } from "../models/editor-files.js";
import { noteById } from "../models/notes.js";
import { readMultipartForm } from "../multipart-form.js";
import { newObjectPath } from "../storage/index.js";
import { isInlineMedia, sniffType } from "../storage/sniff-type.js";
import { extensionOf } from "../storage/upload-rules.js";
import { fieldErrors } from "../wire.js";
import { cardWithRight } from "./card-rights.js";
import { nowStamp } from "./card-support.js";
import { liveLock, mayAccessNote } from "./note-support.js";

/** The most bytes one editor file may have (128 MB). */
export const EDITOR_FILE_BYTES = 128 * 1024 * 1024;

const id = z.string().regex(/^\d{1,12}$/, "Identificador inválido.").transform(Number);
const StoreFields = z.object({ note_id: id.optional(), annotation_id: id.optional(), card_id: id.optional() });

const displayName = (name: string) => name.split("\0").join("").trim().slice(0, 255) || "arquivo";
const KEY = /^[A-Za-z0-9_-]{32}$/;

/** Files put into rich-text documents, and their addresses. */
export const editorFileRoutes: FastifyPluginAsync = async (app) => {
  const { db, storage } = app.services;

  /** The record the file goes into, checked for the caller's right to write it. */
  const recordOf = (request: FastifyRequest, fields: z.infer<typeof StoreFields>): { noteId: number | null; cardId: number | null } => {
    const userId = authOf(request).user.id;
    const noteId = fields.note_id ?? fields.annotation_id;
    if (noteId !== undefined) {
      const note = noteById(db, noteId);
      if (!note || !mayAccessNote(db, note, userId)) throw notFound("Nota não encontrada.");
      const lock = liveLock(db, note.id, nowStamp(app));
      if (lock && lock.user_id !== userId) throw forbidden("Nota travada por outra pessoa.");
      return { noteId: note.id, cardId: note.card_id ?? null };
    }
    if (fields.card_id !== undefined) return { noteId: null, cardId: cardWithRight(request, fields.card_id, "edit").id };
    return { noteId: null, cardId: null };
  };

  app.post("/annotation/store-file", { config: { access: { company: "member" }, form: StoreFields }, bodyLimit: EDITOR_FILE_BYTES + 1024 * 1024 }, async (request) => {
    const tooLarge = () => new HttpError(413, "O arquivo passa de 128 MB.");
    const { fields, files } = await readMultipartForm<typeof StoreFields, { name: string; path: string; size: number }>(request, {
      limits: { fileSize: EDITOR_FILE_BYTES, files: 1, fields: 5 },
      files: {
        file: async (file) => {
          const name = displayName(file.filename || "arquivo");
          const path = newObjectPath("files", name);
          const size = (await storage.objects.putObject(path, file.file, EDITOR_FILE_BYTES)).size;
          if (file.file.truncated) {
            storage.objects.removeObject(path);
            throw tooLarge();
          }
          return { name, path, size };
        },
      },
      tooLarge,
      discard: (written) => written.forEach((f) => storage.objects.removeObject(f.path)),
    });
    const file = files[0]?.value;
    if (!file) throw fieldErrors({ file: "Envie o arquivo no campo file." });
    let record: ReturnType<typeof recordOf>;
    try {
      record = recordOf(request, fields);
    } catch (error) {
      storage.objects.removeObject(file.path);
      throw error;
    }
    const mime = sniffType(storage.objects.readHead(file.path, 64));
    const key = randomBytes(24).toString("base64url");
    const userId = authOf(request).user.id;
    const stamp = nowStamp(app);
    db.transaction(() => {
      insertEditorFile(db, { key, path: file.path, user_id: userId, note_id: record.noteId, card_id: record.cardId, name: file.name, mime, size_bytes: file.size, created_at: stamp });
      // a document on a card that holds a non-media file lists it among the card's attachments too
      if (record.cardId !== null && !isInlineMedia(mime)) {
        insertAnnex(db, { card_id: record.cardId, user_id: userId, name: file.name, extension: extensionOf(file.name), mime, size_bytes: file.size, path: file.path, created_at: stamp });
      }
    })();
    const origin = `${request.protocol}://${request.host}`;
    return { file: { url: `${origin}/api/editor-files/${key}`, name: file.name, size: file.size, mime } };
  });

  // The key is the file's capability: long, random, and only known to those who can read the document.
  app.get<{ Params: { key: string } }>("/editor-files/:key", { config: { access: "public" } }, async (request, reply) => {
    const row = KEY.test(request.params.key) ? editorFileByKey(db, request.params.key) : undefined;
    const size = row && storage.objects.objectSize(row.path);
    if (!row || size === undefined) throw notFound("Arquivo não encontrado.");
    return reply
      .header("Content-Type", row.mime)
      .header("Content-Length", String(size))
      .header("Content-Disposition", `${isInlineMedia(row.mime) ? "inline" : "attachment"}; filename*=UTF-8''${encodeURIComponent(row.name)}`)
      .header("X-Content-Type-Options", "nosniff")
      .header("Content-Security-Policy", "sandbox; default-src 'none'")
      .header("Cache-Control", "private, max-age=31536000, immutable")
      .send(storage.objects.readObject(row.path));
  });
};
