import { randomUUID } from "node:crypto";
import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, membershipOfRequest, pathId } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { conflict, forbidden, notFound } from "../errors.js";
import { membershipOf } from "../models/enterprises.js";
import {
  deleteNoteRow,
  folderById,
  foldersOf,
  notesStyleOf,
  notesVisibleTo,
  noteById,
  notePeople,
  orderNotes,
  saveNotesStyle,
  setNoteFolder,
  setNotePinned,
  setNoteStatus,
  shareNote,
  transferNoteOwner,
  unshareNote,
  writeNoteContent,
  insertNote,
  isInsideFolder,
  folderHeight,
  moveFolder,
  orderFolders,
  type NoteFolderRow,
  type NoteRow,
} from "../models/notes.js";
import { wire } from "../wire.js";
import { cardOfNote } from "./card-notes.js";
import { checkFolderDepth, FOLDER_INSIDE_ITSELF } from "./note-folders.js";
import { announceCard, logCard } from "./card-support.js";
import { TRASH_KINDS, trashEntries } from "./trash-rights.js";
import { folderTree, liveLock, mayAccessNote, noteEvents, noteOfRequest, versionConflict, wireNote } from "./note-support.js";

const member = { company: "member" as const };
const TITLE_BYTES = 65_535;
const BODY_BYTES = 16_777_215;
const bytes = (text: string) => Buffer.byteLength(text, "utf8");

const CreateBody = z.object({
  title: z.string().nullish(),
  info: z.string().max(65_535).optional(),
  description: z.string().nullish(),
  enterprise_id: z.union([z.string(), z.number()]).optional(),
  folder_note_id: wire.id().nullish(),
});
const TitleBody = z.object({
  title: z.string().nullable().refine((t) => t === null || bytes(t) <= TITLE_BYTES, "O título atingiu o limite de tamanho."),
  info: z.string().max(65_535).optional(),
  base_version: z.number().int().positive().optional(),
});
const DescriptionBody = z.object({
  description: z.string().refine((t) => bytes(t) <= BODY_BYTES, "A nota atingiu o limite de tamanho."),
  base_version: z.number().int().positive().optional(),
});
const ListQuery = z.object({
  filter: z.enum(["", "archived", "excluded", "pinned", "no_folder"]).catch(""),
  scope: z.enum(["all", "mine", "shared"]).catch("all"),
  page: wire.int().min(1).catch(1),
  offset: wire.int().min(0).optional(),
  limit: wire.int().min(1).max(100).catch(20),
  search: z.string().max(200).optional(),
});
const ShareBody = z.object({ user_id: wire.id(), enterprise_id: z.union([z.string(), z.number()]).optional() });
const StyleBody = z.object({ my_notes_style: z.record(z.string(), z.unknown()).refine((s) => JSON.stringify(s).length <= 200_000, "Estilo grande demais.") });
const MoveItemBody = z.object({ item_type: z.enum(["note", "folder"]), item_id: wire.id(), target_folder_id: wire.id().nullable(), position: z.number().int().min(0) });
const RestoreBody = z.object({ items: z.array(wire.id()).min(1).max(500) });

/** Lower-case, accents removed, whitespace collapsed: the form searches compare. */
export const searchForm = (text: string) =>
  text.normalize("NFD").replace(/\p{M}+/gu, "").toLowerCase().replace(/\s+/g, " ").trim();

/** The plain text of a stored body (a JSON array of blocks), for searching. */
function plainText(description: string): string {
  try {
    const parts: string[] = [];
    const walk = (node: unknown): void => {
      if (Array.isArray(node)) return node.forEach(walk);
      if (node && typeof node === "object") {
        const n = node as { text?: unknown; children?: unknown };
        if (typeof n.text === "string") parts.push(n.text);
        walk(n.children);
      }
    };
    walk(JSON.parse(description));
    return parts.join(" ");
  } catch {
    return description;
  }
}

const FILTER_STATUS = { "": "Ativa", pinned: "Ativa", no_folder: "Ativa", archived: "Arquivada", excluded: "Excluida" } as const;

function listed(notes: NoteRow[], query: z.infer<typeof ListQuery>, userId: number, sharedCount: (note: NoteRow) => number): NoteRow[] {
  const words = searchForm(query.search ?? "").split(" ").filter(Boolean);
  return notes.filter((note) => {
    if (note.status !== FILTER_STATUS[query.filter]) return false;
    if (query.filter === "pinned" && !note.pinned_at) return false;
    if (query.filter === "no_folder" && note.folder_note_id !== null) return false;
    if (query.scope === "mine" && note.user_id !== userId) return false;
    if (query.scope === "shared" && note.user_id === userId && sharedCount(note) < 2) return false;
    if (words.length) {
      const hay = searchForm(`${note.title ?? ""} ${plainText(note.description)}`);
      if (!words.every((w) => hay.includes(w))) return false;
    }
    return true;
  });
}

export const noteRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;
  const events = noteEvents(app);
  const now = () => formatDate(app.services.clock.now());
  const record = (note: NoteRow, op: "create" | "update" | "delete") =>
    app.services.recordChange("notes", note.id, op, { id: note.id }, { enterpriseId: note.enterprise_id });

  const ownedNote = (request: FastifyRequest) => {
    const note = noteOfRequest(request);
    if (note.user_id !== authOf(request).user.id) throw forbidden("Só o dono da nota pode fazer isso.");
    return note;
  };

  const page = (rows: NoteRow[], query: z.infer<typeof ListQuery>, userId: number, stamp: string) => {
    const offset = query.offset ?? (query.page - 1) * query.limit;
    const slice = rows.slice(offset, offset + query.limit);
    return { notes: slice.map((n) => wireNote(db, n, userId, stamp)), total_notes: rows.length, has_more: offset + slice.length < rows.length };
  };

  /** A write that a stale base version cannot overwrite: 409 with what the note holds now. */
  const contentWrite = (request: FastifyRequest, fields: { title?: string | null; info?: string; description?: string }, baseVersion: number | undefined) => {
    const note = noteOfRequest(request);
    const { user } = authOf(request);
    const stamp = now();
    const lock = liveLock(db, note.id, stamp);
    if (lock && lock.user_id !== user.id) throw conflict("Nota travada por outra pessoa.", { error: "note_locked" });
    const version = writeNoteContent(db, note.id, fields, baseVersion, user.id, stamp);
    if (version === null) throw versionConflict(db, note.id);
    const saved = noteById(db, note.id)!;
    record(saved, "update");
    events.toPeople(request, saved, "note.updated", { content: { title: saved.title, description: saved.description }, version });
    return { version };
  };

  app.get("/note/:id", { config: { access: member } }, async (request) => {
    const note = noteOfRequest(request, "id", { byUuid: true });
    return { data: { note: wireNote(db, note, authOf(request).user.id, now()) } };
  });

  app.post("/note", { config: { access: member, body: CreateBody } }, async (request) => {
    const body = request.body as z.infer<typeof CreateBody>;
    const { user } = authOf(request);
    const { enterprise } = membershipOfRequest(request);
    const folderId = body.folder_note_id ?? null;
    if (folderId !== null) {
      const folder = folderById(db, folderId);
      if (!folder || folder.user_id !== user.id || folder.enterprise_id !== enterprise.id) throw notFound("Pasta não encontrada.");
    }
    const id = insertNote(db, { uuid: randomUUID(), enterpriseId: enterprise.id, userId: user.id, folderId, title: body.title ?? null, description: body.description ?? "", stamp: now() });
    const note = noteById(db, id)!;
    record(note, "create");
    events.toPeople(request, note, "note.created", {});
    return { note: wireNote(db, note, user.id, now()) };
  });

  app.patch("/note/:id/title", { config: { access: member, body: TitleBody } }, async (request) => {
    const body = request.body as z.infer<typeof TitleBody>;
    const title = body.title === null || body.title.trim() === "" ? null : body.title;
    return contentWrite(request, { title, ...(body.info === undefined ? {} : { info: body.info }) }, body.base_version);
  });

  app.patch("/note/:id/description", { config: { access: member, body: DescriptionBody } }, async (request) => {
    const body = request.body as z.infer<typeof DescriptionBody>;
    return contentWrite(request, { description: body.description }, body.base_version);
  });

  app.get(
    "/notes/user/:userId/enterprise/:enterpriseId",
    { config: { access: { company: "member", from: (request) => pathId(request, "enterpriseId") }, query: ListQuery } },
    async (request) => {
      const { user } = authOf(request);
      if (pathId(request, "userId") !== user.id) throw forbidden("Só as suas próprias notas.");
      const query = request.query as z.infer<typeof ListQuery>;
      const { enterprise } = membershipOfRequest(request);
      const stamp = now();
      const all = notesVisibleTo(db, enterprise.id, user.id);
      const rows = listed(all, query, user.id, (n) => notePeople(db, n).length);
      const own = all.filter((n) => n.user_id === user.id && n.status === "Ativa");
      return {
        data: {
          folders: folderTree(db, foldersOf(db, enterprise.id, user.id), own, user.id, stamp),
          root_notes: own.filter((n) => n.folder_note_id === null).map((n) => wireNote(db, n, user.id, stamp)),
          path: [],
          my_notes_style: notesStyleOf(db, enterprise.id, user.id) ?? { sort_mode: "recent", no_folder_filter: false },
          ...page(rows, query, user.id, stamp),
        },
      };
    },
  );

  app.get("/notes/folder/:folderId", { config: { access: member, query: ListQuery } }, async (request) => {
    const { user } = authOf(request);
    const { enterprise } = membershipOfRequest(request);
    const folder = folderById(db, pathId(request, "folderId"));
    if (!folder || folder.user_id !== user.id || folder.enterprise_id !== enterprise.id) throw notFound("Pasta não encontrada.");
    const query = request.query as z.infer<typeof ListQuery>;
    const stamp = now();
    const all = notesVisibleTo(db, enterprise.id, user.id).filter((n) => n.folder_note_id === folder.id);
    const rows = listed(all, { ...query, scope: "all" }, user.id, (n) => notePeople(db, n).length);
    const folders = foldersOf(db, enterprise.id, user.id);
    const path: { name: string }[] = [];
    for (let at: NoteFolderRow | undefined = folder; at; at = at.parent_id === null ? undefined : folders.find((f) => f.id === at!.parent_id)) path.unshift({ name: at.name });
    return { data: { folders: folderTree(db, folders.filter((f) => f.parent_id === folder.id), all, user.id, stamp), path, ...page(rows, query, user.id, stamp) } };
  });

  const statusChange = (request: FastifyRequest, note: NoteRow, status: NoteRow["status"]) => {
    setNoteStatus(db, note.id, status, now());
    const saved = noteById(db, note.id)!;
    record(saved, "update");
    if (status === "Excluida") events.toPeople(request, saved, "note.deleted", {});
    else events.toPeople(request, saved, "note.updated", {});
    events.toCompany(request, saved, status === "Excluida" ? "note.deleted" : "note.updated");
    return { message: "ok" };
  };

  app.put("/note/:id/archive", { config: { access: member } }, async (request) => {
    const note = ownedNote(request);
    if (note.status === "Excluida") throw conflict("A nota está na lixeira.");
    return statusChange(request, note, note.status === "Arquivada" ? "Ativa" : "Arquivada");
  });

  app.put("/note/:id/excluded", { config: { access: member } }, async (request) => statusChange(request, ownedNote(request), "Excluida"));

  app.put("/note/:id/pin", { config: { access: member } }, async (request) => {
    const note = noteOfRequest(request);
    setNotePinned(db, note.id, note.pinned_at ? null : now());
    events.toPeople(request, note, "note.updated", {});
    return { pinned: !note.pinned_at };
  });

  // Someone the note is shared with takes it over; the former owner keeps access.
  app.post("/note/:id/claim", { config: { access: member } }, async (request) => {
    const note = noteOfRequest(request);
    const { user } = authOf(request);
    if (note.user_id === user.id) return { message: "ok" };
    transferNoteOwner(db, note, user.id);
    const saved = noteById(db, note.id)!;
    record(saved, "update");
    events.toPeople(request, saved, "note.updated", {});
    return { message: "ok" };
  });

  app.get("/note/:id/users", { config: { access: member } }, async (request) => ({ users: notePeople(db, noteOfRequest(request)) }));

  app.post("/note/:id/user", { config: { access: member, body: ShareBody } }, async (request) => {
    const note = ownedNote(request);
    const { user_id } = request.body as z.infer<typeof ShareBody>;
    if (!membershipOf(db, note.enterprise_id, user_id)) throw notFound("Pessoa não encontrada na empresa.");
    if (user_id === note.user_id) return { message: "ok" };
    shareNote(db, note.id, user_id);
    events.shareChanged(note, user_id);
    events.toPeople(request, note, "note.updated", {});
    return { message: "ok" };
  });

  app.delete("/note/:id/user/:userId", { config: { access: member } }, async (request) => {
    const note = ownedNote(request);
    const userId = pathId(request, "userId");
    unshareNote(db, note.id, userId);
    app.services.accessChanged([userId]);
    events.shareChanged(note, userId);
    events.toPeople(request, note, "note.updated", {}, [userId]);
    return { message: "ok" };
  });

  app.delete("/note/force-delete/:id", { config: { access: member } }, async (request) => {
    const note = ownedNote(request);
    if (note.status !== "Excluida") throw conflict("Só notas na lixeira são excluídas de vez.");
    const people = notePeople(db, note).map((p) => p.id);
    deleteNoteRow(db, note.id);
    record(note, "delete");
    events.toPeople(request, note, "note.deleted", {}, people);
    events.toCompany(request, note, "note.deleted");
    app.services.accessChanged(people);
    return { message: "ok" };
  });

  app.post("/trash/notes/restore", { config: { access: member, body: RestoreBody } }, async (request) => {
    const { items } = request.body as z.infer<typeof RestoreBody>;
    // only notes in the trash: an archived one stays archived
    const notes = trashEntries(db, TRASH_KINDS.note, items, membershipOfRequest(request).enterprise.id, authOf(request).user.id);
    for (const note of notes) statusChange(request, note, "Ativa");
    return { message: "Notas restauradas." };
  });

  app.put("/notes/my-notes-style", { config: { access: member, body: StyleBody } }, async (request) => {
    const { my_notes_style } = request.body as z.infer<typeof StyleBody>;
    const { user } = authOf(request);
    saveNotesStyle(db, membershipOfRequest(request).enterprise.id, user.id, my_notes_style);
    return { my_notes_style };
  });

  app.post("/notes/move-item", { config: { access: member, body: MoveItemBody } }, async (request) => {
    const body = request.body as z.infer<typeof MoveItemBody>;
    const { user } = authOf(request);
    const { enterprise } = membershipOfRequest(request);
    if (body.target_folder_id !== null) {
      const target = folderById(db, body.target_folder_id);
      if (!target || target.user_id !== user.id || target.enterprise_id !== enterprise.id || target.card_id !== null) throw notFound("Pasta não encontrada.");
    }
    if (body.item_type === "folder") {
      const folder = folderById(db, body.item_id);
      if (!folder || folder.user_id !== user.id || folder.enterprise_id !== enterprise.id || folder.card_id !== null) throw notFound("Pasta não encontrada.");
      if (body.target_folder_id !== null && isInsideFolder(db, folder, body.target_folder_id)) throw conflict(FOLDER_INSIDE_ITSELF);
      checkFolderDepth(db, body.target_folder_id, folderHeight(db, folder.id));
      db.transaction(() => {
        moveFolder(db, folder.id, body.target_folder_id);
        // the position is an index among the folders the target shows, in their order
        const ids = foldersOf(db, enterprise.id, user.id)
          .filter((f) => f.parent_id === body.target_folder_id && f.id !== folder.id)
          .map((f) => f.id);
        ids.splice(Math.min(body.position, ids.length), 0, folder.id);
        orderFolders(db, ids);
      })();
      app.services.recordChange("note_folders", folder.id, "update", { id: folder.id }, { enterpriseId: folder.enterprise_id });
      return { message: "ok" };
    }
    const note = noteById(db, body.item_id);
    if (!note || note.enterprise_id !== enterprise.id || !mayAccessNote(db, note, user.id)) throw notFound("Nota não encontrada.");
    db.transaction(() => {
      if (note.user_id === user.id) setNoteFolder(db, note.id, body.target_folder_id);
      // the position is an index in the list the page shows: the person's notes in this order
      const siblings = notesVisibleTo(db, enterprise.id, user.id).filter((n) => n.id !== note.id && n.status === note.status);
      const ids = siblings.map((n) => n.id);
      ids.splice(Math.min(body.position, ids.length), 0, note.id);
      orderNotes(db, ids);
    })();
    return { message: "ok" };
  });

  // A card's note goes with the card's edit right; a person's own note only with its owner.
  app.delete("/note/:id", { config: { access: member } }, async (request) => {
    const found = noteById(db, pathId(request));
    const card = found && found.enterprise_id === membershipOfRequest(request).enterprise.id ? cardOfNote(request, found) : null;
    const note = card ? found! : ownedNote(request);
    deleteNoteRow(db, note.id);
    record(note, "delete");
    if (card) {
      logCard(app, card, "update", authOf(request).user.id, ["notes_count"]);
      announceCard(app, request, "card.updated", card.enterprise_id, card.id);
    }
    return { message: "ok" };
  });
};
