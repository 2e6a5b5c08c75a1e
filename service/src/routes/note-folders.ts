import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, checkCard, membershipOfRequest, pathId, pathText } from "../auth/access.js";
import { randomCode } from "../crypto.js";
import { addSeconds, formatDate } from "../dates.js";
import { conflict, forbidden, notFound } from "../errors.js";
import {
  clearLock,
  commentById,
  commentsOf,
  deleteComment,
  deleteDiscussion,
  deleteFolder,
  folderDepth,
  folderHeight,
  discussionById,
  discussionsOf,
  editComment,
  folderById,
  isInsideFolder,
  insertComment,
  insertDiscussion,
  insertFolder,
  moveFolder,
  noteById,
  resolveDiscussion,
  setLock,
  setNoteFolder,
  updateFolder,
  type DiscussionRow,
  type NoteFolderRow,
} from "../models/notes.js";
import type { Db } from "../db/database.js";
import { cardById } from "../models/cards.js";
import { cardByUuid } from "../models/card-writes.js";
import { LIMITS } from "../limiter.js";
import { fieldErrors, wire } from "../wire.js";
import { cardOfNote } from "./card-notes.js";
import { liveLock, mayAccessNote, noteEvents, noteOfRequest, wireLock } from "./note-support.js";

const member = { company: "member" as const };
export const FOLDER_INSIDE_ITSELF = "Uma pasta não pode ir para dentro dela mesma.";
/** Folders nest five levels deep: depths 0 to 4. */
export const DEEPEST_FOLDER = 4;
export const FOLDER_TOO_DEEP = "As pastas vão até cinco níveis.";

/** Refuses a folder (with `height` levels below it) placed under `parentId` deeper than five levels. */
export function checkFolderDepth(db: Db, parentId: number | null, height: number): void {
  const parent = parentId === null ? undefined : folderById(db, parentId);
  const depth = parent === undefined ? 0 : folderDepth(db, parent) + 1;
  if (depth + height > DEEPEST_FOLDER) throw fieldErrors({ parent_id: FOLDER_TOO_DEEP });
}
/** How long a lock holds without being renewed; the page renews it while its holder types. */
const LOCK_SECONDS = 30;
/** Ids made on the page: 21 characters of the URL-safe alphabet. */
const PageId = z.string().regex(/^[A-Za-z0-9_-]{21}$/, "Identificador inválido.");
const URL_SAFE = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
const Rich = z.string().max(1_000_000);

const FolderBody = z
  .object({
    name: wire.text(120).min(1, "Digite o nome da pasta."),
    emoji: z.string().max(16).nullish(),
    color: z.string().max(40).nullish(),
    parent_id: wire.id().nullish(),
    /** A folder of that card's notes (the card's uuid). */
    card_id: z.string().uuid().optional(),
  })
  .refine((f) => !(f.emoji && f.color), "Escolha um emoji ou uma cor, não os dois.");
const MoveFolderBody = z.object({ folder_id: wire.id(), folder_to_id: wire.id().nullable() });
const MoveNoteBody = z.object({ note_id: wire.id(), folder_note_id: wire.id().nullable() });
const TransferBody = z.object({ to_user_id: wire.id() });
const DiscussionBody = z.object({ id: PageId, content_rich: Rich, document_content: z.string().max(100_000).nullish() });
const CommentBody = z.object({ id: PageId, content_rich: Rich });
const EditCommentBody = z.object({ content_rich: Rich });

export const noteFolderRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;
  const events = noteEvents(app);
  const now = () => app.services.clock.now();

  /**
   * A folder the caller may change in the caller's company: their own, or one
   * of a card's notes when they may edit that card.
   */
  const ownFolder = (request: FastifyRequest, id: number) => {
    const folder = folderById(db, id);
    if (!folder || folder.enterprise_id !== membershipOfRequest(request).enterprise.id) throw notFound("Pasta não encontrada.");
    if (folder.card_id !== null) {
      const card = cardById(db, folder.card_id);
      if (!card || card.deleted_at) throw notFound("Pasta não encontrada.");
      checkCard(request, card, "edit");
    } else if (folder.user_id !== authOf(request).user.id) throw notFound("Pasta não encontrada.");
    return folder;
  };
  /** A folder goes only among the folders of its own kind: a card's with that card's, a person's with theirs. */
  const sameShelf = (a: NoteFolderRow, b: NoteFolderRow) => a.card_id === b.card_id;

  app.post("/folder-note", { config: { access: member, body: FolderBody } }, async (request) => {
    const body = request.body as z.infer<typeof FolderBody>;
    let cardId: number | null = null;
    if (body.card_id !== undefined) {
      const card = cardByUuid(db, body.card_id);
      if (!card || card.deleted_at) throw notFound("Card não encontrado.");
      cardId = checkCard(request, card, "edit").card.id;
    }
    if (body.parent_id) {
      const parent = ownFolder(request, body.parent_id);
      if (parent.card_id !== cardId) throw notFound("Pasta não encontrada.");
    }
    checkFolderDepth(db, body.parent_id ?? null, 0);
    const id = insertFolder(db, {
      enterpriseId: membershipOfRequest(request).enterprise.id,
      userId: authOf(request).user.id,
      parentId: body.parent_id ?? null,
      cardId,
      name: body.name,
      emoji: body.emoji ?? "",
      color: body.color ?? null,
      stamp: formatDate(now()),
    });
    app.services.recordChange("note_folders", id, "create", { id }, { enterpriseId: membershipOfRequest(request).enterprise.id });
    return { folder: { id, name: body.name } };
  });

  app.put("/folder-note/:id", { config: { access: member, body: FolderBody } }, async (request) => {
    const folder = ownFolder(request, pathId(request));
    const body = request.body as z.infer<typeof FolderBody>;
    updateFolder(db, folder.id, { name: body.name, emoji: body.emoji ?? "", color: body.color ?? null });
    app.services.recordChange("note_folders", folder.id, "update", { id: folder.id }, { enterpriseId: folder.enterprise_id });
    return { message: "ok" };
  });

  app.delete("/folder-note/:id", { config: { access: member } }, async (request) => {
    const folder = ownFolder(request, pathId(request));
    deleteFolder(db, folder.id);
    app.services.recordChange("note_folders", folder.id, "delete", { id: folder.id }, { enterpriseId: folder.enterprise_id });
    return { message: "ok" };
  });

  app.post("/folder-note/move", { config: { access: member, body: MoveFolderBody } }, async (request) => {
    const body = request.body as z.infer<typeof MoveFolderBody>;
    const folder = ownFolder(request, body.folder_id);
    if (body.folder_to_id !== null) {
      const target = ownFolder(request, body.folder_to_id);
      if (!sameShelf(folder, target)) throw notFound("Pasta não encontrada.");
      if (isInsideFolder(db, folder, body.folder_to_id)) throw conflict(FOLDER_INSIDE_ITSELF);
    }
    checkFolderDepth(db, body.folder_to_id, folderHeight(db, folder.id));
    moveFolder(db, folder.id, body.folder_to_id);
    return { message: "ok" };
  });

  app.post("/folder-note/move-note", { config: { access: member, body: MoveNoteBody } }, async (request) => {
    const body = request.body as z.infer<typeof MoveNoteBody>;
    const { user } = authOf(request);
    const note = noteById(db, body.note_id);
    if (!note || note.enterprise_id !== membershipOfRequest(request).enterprise.id) throw notFound("Nota não encontrada.");
    // a card's note moves with the card's edit right, among that card's folders
    if (note.card_id !== null) cardOfNote(request, note);
    else if (!mayAccessNote(db, note, user.id)) throw notFound("Nota não encontrada.");
    else if (note.user_id !== user.id) throw forbidden("Só o dono da nota pode movê-la.");
    if (body.folder_note_id !== null && ownFolder(request, body.folder_note_id).card_id !== note.card_id) throw notFound("Pasta não encontrada.");
    setNoteFolder(db, note.id, body.folder_note_id);
    return { message: "ok" };
  });

  // Locks: one writer at a time on a shared note.
  app.post("/note/:id/lock", { config: { access: member } }, async (request) => {
    const note = noteOfRequest(request);
    const { user } = authOf(request);
    const at = now();
    const held = liveLock(db, note.id, formatDate(at));
    if (held && held.user_id !== user.id) throw conflict("Nota travada por outra pessoa.", { error: "note_locked", lock: wireLock(db, held) });
    setLock(db, note.id, user.id, held?.locked_since ?? formatDate(at), formatDate(addSeconds(at, LOCK_SECONDS)));
    const lock = wireLock(db, liveLock(db, note.id, formatDate(at)));
    if (!held) events.toViewers(request, note, "note.lock.changed", { action: "acquired", actor_id: user.id, lock });
    return lock;
  });

  app.delete("/note/:id/lock", { config: { access: member } }, async (request) => {
    const note = noteOfRequest(request);
    const { user } = authOf(request);
    const held = liveLock(db, note.id, formatDate(now()));
    if (held?.user_id === user.id) {
      clearLock(db, note.id);
      events.toViewers(request, note, "note.lock.changed", { action: "released", actor_id: user.id, lock: null });
    }
    return { message: "ok" };
  });

  app.post("/note/:id/lock/transfer", { config: { access: member, body: TransferBody } }, async (request) => {
    const note = noteOfRequest(request);
    const { user } = authOf(request);
    const { to_user_id } = request.body as z.infer<typeof TransferBody>;
    const at = now();
    const held = liveLock(db, note.id, formatDate(at));
    if (held?.user_id !== user.id) throw conflict("Você não segura mais a trava desta nota.", { error: "lock_not_owned" });
    if (!mayAccessNote(db, note, to_user_id)) throw notFound("Pessoa sem acesso à nota.");
    setLock(db, note.id, to_user_id, formatDate(at), formatDate(addSeconds(at, LOCK_SECONDS)));
    const lock = wireLock(db, liveLock(db, note.id, formatDate(at)));
    events.toViewers(request, note, "note.lock.changed", { action: "transferred", actor_id: user.id, lock });
    return lock;
  });

  app.post("/note/:id/lock/request", { config: { access: member } }, async (request) => {
    const note = noteOfRequest(request);
    const { user } = authOf(request);
    events.toViewers(request, note, "note.lock.requested", { requested_by: { id: user.id, name: user.name } });
    return { message: "ok" };
  });

  // Discussions on ranges of a note's text: whoever reads the note takes part.
  const wireDiscussion = (d: DiscussionRow) => ({
    id: d.id,
    created_at: d.created_at,
    is_resolved: d.is_resolved === 1,
    user_id: d.user_id,
    document_content: d.document_content,
    comments: commentsOf(db, d.id).map((c) => ({ id: c.id, discussion_id: c.discussion_id, created_at: c.created_at, is_edited: c.is_edited === 1, user_id: c.user_id, content_rich: c.content_rich })),
  });
  const discussionOfRequest = (request: FastifyRequest) => {
    const discussion = discussionById(db, pathText(request, "discussionId"));
    const note = discussion && noteById(db, discussion.note_id);
    if (!discussion || !note || note.enterprise_id !== membershipOfRequest(request).enterprise.id || !mayAccessNote(db, note, authOf(request).user.id)) throw notFound("Discussão não encontrada.");
    return discussion;
  };
  const ownComment = (request: FastifyRequest) => {
    const comment = commentById(db, pathText(request, "commentId"));
    const discussion = comment && discussionById(db, comment.discussion_id);
    const note = discussion && noteById(db, discussion.note_id);
    if (!comment || !note || note.enterprise_id !== membershipOfRequest(request).enterprise.id || !mayAccessNote(db, note, authOf(request).user.id)) throw notFound("Comentário não encontrado.");
    if (comment.user_id !== authOf(request).user.id) throw forbidden("Só quem escreveu o comentário pode mudá-lo.");
    return comment;
  };

  // every write counts against the writer's pace, and the note's open viewers reload its threads
  const pace = (request: FastifyRequest) => app.services.limiter.take([LIMITS.discussionWrite, String(authOf(request).user.id)]);
  const changed = (request: FastifyRequest, noteId: number, discussionId: string) => {
    const note = noteById(db, noteId);
    if (note) events.toViewers(request, note, "note.discussions.changed", { discussion_id: discussionId });
  };

  app.get("/notes/:noteId/discussions", { config: { access: member } }, async (request) => ({ data: discussionsOf(db, noteOfRequest(request, "noteId").id).map(wireDiscussion) }));

  app.post("/notes/:noteId/discussions", { config: { access: member, body: DiscussionBody } }, async (request) => {
    const note = noteOfRequest(request, "noteId");
    const body = request.body as z.infer<typeof DiscussionBody>;
    if (discussionById(db, body.id)) throw conflict("Discussão já existe.");
    pace(request);
    const stamp = formatDate(now());
    const userId = authOf(request).user.id;
    db.transaction(() => {
      insertDiscussion(db, { id: body.id, noteId: note.id, userId, documentContent: body.document_content ?? null, stamp });
      // the first comment gets an id of the service's own
      insertComment(db, { id: randomCode(21, URL_SAFE), discussionId: body.id, userId, content: body.content_rich, stamp });
    })();
    changed(request, note.id, body.id);
    return { data: wireDiscussion(discussionById(db, body.id)!) };
  });

  app.post("/notes/discussions/:discussionId/comments", { config: { access: member, body: CommentBody } }, async (request) => {
    const discussion = discussionOfRequest(request);
    const body = request.body as z.infer<typeof CommentBody>;
    if (commentById(db, body.id)) throw conflict("Comentário já existe.");
    pace(request);
    insertComment(db, { id: body.id, discussionId: discussion.id, userId: authOf(request).user.id, content: body.content_rich, stamp: formatDate(now()) });
    changed(request, discussion.note_id, discussion.id);
    return { message: "ok" };
  });

  app.put("/notes/comments/:commentId", { config: { access: member, body: EditCommentBody } }, async (request) => {
    const comment = ownComment(request);
    pace(request);
    editComment(db, comment.id, (request.body as z.infer<typeof EditCommentBody>).content_rich);
    changed(request, discussionById(db, comment.discussion_id)!.note_id, comment.discussion_id);
    return { message: "ok" };
  });

  app.delete("/notes/comments/:commentId", { config: { access: member } }, async (request) => {
    const comment = ownComment(request);
    pace(request);
    deleteComment(db, comment.id);
    changed(request, discussionById(db, comment.discussion_id)!.note_id, comment.discussion_id);
    return { message: "ok" };
  });

  app.put("/notes/discussions/:discussionId/resolve", { config: { access: member } }, async (request) => {
    const discussion = discussionOfRequest(request);
    if (discussion.user_id !== authOf(request).user.id) throw forbidden("Só quem abriu a discussão pode resolvê-la.");
    pace(request);
    resolveDiscussion(db, discussion.id);
    changed(request, discussion.note_id, discussion.id);
    return { message: "ok" };
  });

  app.delete("/notes/discussions/:discussionId", { config: { access: member } }, async (request) => {
    const discussion = discussionOfRequest(request);
    if (discussion.user_id !== authOf(request).user.id) throw forbidden("Só quem abriu a discussão pode apagá-la.");
    pace(request);
    deleteDiscussion(db, discussion.id);
    changed(request, discussion.note_id, discussion.id);
    return { message: "ok" };
  });
};
