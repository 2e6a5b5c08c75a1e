import { randomUUID } from "node:crypto";
import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, checkCard, pathId, type CardLocator } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { notFound } from "../errors.js";
import { cardById, type CardRow } from "../models/cards.js";
import { folderById, foldersOfCard, insertNote, noteById, notesOfCard, writeNoteContent, type NoteRow } from "../models/notes.js";
import { fieldErrors, wire } from "../wire.js";
import { announceCard, logCard } from "./card-support.js";
import { folderTree, versionConflict, wireNote } from "./note-support.js";

// Notes that belong to a card: whoever may see the card reads them, whoever may
// edit it writes them. The page sends these writes through its outbox, keyed on
// the card, so they keep their order with the card's other changes.

const TITLE_BYTES = 65_535;
const BODY_BYTES = 16_777_215;
const bytes = (text: string) => Buffer.byteLength(text, "utf8");
const Title = z.string().nullish().refine((t) => t == null || bytes(t) <= TITLE_BYTES, "O título atingiu o limite de tamanho.");
const Body = z.string().nullish().refine((t) => t == null || bytes(t) <= BODY_BYTES, "A nota atingiu o limite de tamanho.");
const Mentions = z.array(z.unknown()).max(200).optional();

const CardQuery = z.object({ card_id: wire.id() });
const CreateBody = z.object({
  card_id: wire.id(),
  title: Title,
  description: Body,
  tag: z.string().max(255).nullish(),
  status: z.string().max(20).nullish(),
  enterprise_id: z.union([z.string(), z.number()]).optional(),
  mentions: Mentions,
  folder_note_id: wire.id().nullish(),
});
const UpdateBody = z.object({
  card_id: wire.id().optional(),
  title: Title,
  description: Body,
  tag: z.string().max(255).nullish(),
  status: z.string().max(20).nullish(),
  mentions: Mentions,
  base_version: z.number().int().positive().optional(),
});

const liveCard = (request: FastifyRequest, id: number): CardRow => {
  const card = cardById(request.server.services.db, id);
  if (!card || card.deleted_at) throw notFound("Card não encontrado.");
  return card;
};
const queryCard: CardLocator = (request) => liveCard(request, (request.query as z.infer<typeof CardQuery>).card_id);
const bodyCard: CardLocator = (request) => liveCard(request, (request.body as { card_id: number }).card_id);
/** The card a note of the path belongs to; a note of no card is not found here. */
const noteCard: CardLocator = (request) => {
  const note = noteById(request.server.services.db, pathId(request));
  if (!note || note.card_id === null || note.status !== "Ativa") throw notFound("Nota não encontrada.");
  return liveCard(request, note.card_id);
};

/** Whether a note belongs to a card and may be deleted through it: then the card's edit right decides. */
export function cardOfNote(request: FastifyRequest, note: NoteRow): CardRow | null {
  if (note.card_id === null) return null;
  const card = liveCard(request, note.card_id);
  checkCard(request, card, "edit");
  return card;
}

export const cardNoteRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;
  const stamp = () => formatDate(app.services.clock.now());

  const notesChanged = (request: FastifyRequest, card: CardRow) => {
    const seq = logCard(app, card, "update", authOf(request).user.id, ["notes_count"]);
    announceCard(app, request, "card.updated", card.enterprise_id, card.id);
    return seq;
  };

  app.get("/note/card", { config: { access: { card: "view", from: queryCard }, query: CardQuery } }, async (request) => {
    const card = queryCard(request) as CardRow;
    const viewer = authOf(request).user.id;
    const at = stamp();
    const notes = notesOfCard(db, card.id);
    return {
      data: {
        card_id: card.id,
        notes: notes.filter((n) => n.folder_note_id === null).map((n) => wireNote(db, n, viewer, at)),
        folders: folderTree(db, foldersOfCard(db, card.id), notes, viewer, at),
      },
    };
  });

  app.post("/note/card", { config: { access: { card: "edit", from: bodyCard }, body: CreateBody } }, async (request) => {
    const body = request.body as z.infer<typeof CreateBody>;
    const card = bodyCard(request) as CardRow;
    const folderId = body.folder_note_id ?? null;
    if (folderId !== null && folderById(db, folderId)?.card_id !== card.id) throw fieldErrors({ folder_note_id: "Pasta não encontrada nesta tarefa." });
    const { user } = authOf(request);
    const id = insertNote(db, {
      uuid: randomUUID(),
      enterpriseId: card.enterprise_id,
      userId: user.id,
      folderId,
      cardId: card.id,
      title: body.title?.trim() ? body.title : null,
      description: body.description ?? "",
      stamp: stamp(),
    });
    const seq = notesChanged(request, card);
    return { note: wireNote(db, noteById(db, id)!, user.id, stamp()), seq };
  });

  app.post("/note/:id/update/card", { config: { access: { card: "edit", from: noteCard }, body: UpdateBody } }, async (request) => {
    const body = request.body as z.infer<typeof UpdateBody>;
    const card = noteCard(request) as CardRow;
    if (body.card_id !== undefined && body.card_id !== card.id) throw notFound("Nota não encontrada.");
    const note = noteById(db, pathId(request))!;
    const { user } = authOf(request);
    const fields = {
      ...(body.title === undefined ? {} : { title: body.title?.trim() ? body.title : null }),
      ...(body.description == null ? {} : { description: body.description }),
    };
    const version = writeNoteContent(db, note.id, fields, body.base_version, user.id, stamp());
    if (version === null) throw versionConflict(db, note.id);
    return { version };
  });
};
