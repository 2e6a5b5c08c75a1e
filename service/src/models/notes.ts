import type { Db } from "../db/database.js";
import { normalizeUuid } from "../wire.js";

export type NoteStatus = "Ativa" | "Arquivada" | "Excluida";

export interface NoteRow {
  id: number;
  uuid: string;
  enterprise_id: number;
  user_id: number;
  folder_note_id: number | null;
  card_id: number | null;
  title: string | null;
  info: string;
  description: string;
  version: number;
  status: NoteStatus;
  pinned_at: string | null;
  position: number;
  updated_by: number | null;
  created_at: string;
  updated_at: string;
}

export interface NoteFolderRow {
  id: number;
  enterprise_id: number;
  user_id: number;
  parent_id: number | null;
  card_id: number | null;
  name: string;
  emoji: string;
  color: string | null;
  position: number;
  created_at: string;
}

export interface NotePerson {
  id: number;
  name: string;
  email: string;
  profile_photo_path: string | null;
}

export interface NoteLockRow {
  note_id: number;
  user_id: number;
  locked_since: string;
  expires_at: string;
}

export interface DiscussionRow {
  id: string;
  note_id: number;
  user_id: number;
  document_content: string | null;
  is_resolved: number;
  created_at: string;
}

export interface CommentRow {
  id: string;
  discussion_id: string;
  user_id: number;
  content_rich: string;
  is_edited: number;
  created_at: string;
}

export const noteById = (db: Db, id: number) => db.prepare("SELECT * FROM notes WHERE id = ?").get(id) as NoteRow | undefined;
export const noteByUuid = (db: Db, uuid: string) => db.prepare("SELECT * FROM notes WHERE uuid = ?").get(normalizeUuid(uuid)) as NoteRow | undefined;

/** The people with access: the owner first, then those it is shared with. */
export function notePeople(db: Db, note: Pick<NoteRow, "id" | "user_id">): NotePerson[] {
  return db
    .prepare(
      `SELECT u.id, u.name, u.email, u.profile_photo_path FROM users u WHERE u.id = ?
       UNION ALL
       SELECT u.id, u.name, u.email, u.profile_photo_path FROM note_users nu JOIN users u ON u.id = nu.user_id WHERE nu.note_id = ? AND nu.user_id <> ?`,
    )
    .all(note.user_id, note.id, note.user_id) as NotePerson[];
}

export const isSharedWith = (db: Db, noteId: number, userId: number) =>
  db.prepare("SELECT 1 FROM note_users WHERE note_id = ? AND user_id = ?").get(noteId, userId) !== undefined;

/** Every note of the company the user owns or is shared with, card notes left out. */
export function notesVisibleTo(db: Db, enterpriseId: number, userId: number): NoteRow[] {
  return db
    .prepare(
      `SELECT * FROM notes WHERE enterprise_id = ? AND card_id IS NULL
         AND (user_id = ? OR id IN (SELECT note_id FROM note_users WHERE user_id = ?))
       ORDER BY pinned_at IS NULL, position, id DESC`,
    )
    .all(enterpriseId, userId, userId) as NoteRow[];
}

export interface NewNote {
  uuid: string;
  enterpriseId: number;
  userId: number;
  folderId: number | null;
  cardId?: number | null;
  title?: string | null;
  description?: string;
  stamp: string;
}

export function insertNote(db: Db, n: NewNote): number {
  return Number(
    db
      .prepare(
        `INSERT INTO notes (uuid, enterprise_id, user_id, folder_note_id, card_id, title, description, updated_by, created_at, updated_at, position)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, (SELECT COALESCE(MIN(position), 0) - 1 FROM notes WHERE enterprise_id = ? AND user_id = ?))`,
      )
      .run(n.uuid, n.enterpriseId, n.userId, n.folderId, n.cardId ?? null, n.title ?? null, n.description ?? "", n.userId, n.stamp, n.stamp, n.enterpriseId, n.userId).lastInsertRowid,
  );
}

/**
 * Writes title and info, or the body, raising the version; with a base
 * version the write lands only while the note is still at it. Answers the
 * new version, or null when the base was stale.
 */
export function writeNoteContent(
  db: Db,
  noteId: number,
  fields: { title?: string | null; info?: string; description?: string },
  baseVersion: number | undefined,
  userId: number,
  stamp: string,
): number | null {
  // only these three columns, named here; the values travel as parameters
  const columns = (["title", "info", "description"] as const).filter((column) => fields[column] !== undefined);
  const sets = columns.map((column) => `${column} = ?`);
  const values = columns.map((column) => fields[column]);
  const result = db
    .prepare(`UPDATE notes SET ${[...sets, "version = version + 1", "updated_by = ?", "updated_at = ?"].join(", ")} WHERE id = ? AND (? IS NULL OR version = ?)`)
    .run(...values, userId, stamp, noteId, baseVersion ?? null, baseVersion ?? null);
  if (result.changes === 0) return null;
  return noteById(db, noteId)!.version;
}

export const setNoteStatus = (db: Db, noteId: number, status: NoteStatus, stamp: string) =>
  db.prepare("UPDATE notes SET status = ?, updated_at = ? WHERE id = ?").run(status, stamp, noteId);
export const setNotePinned = (db: Db, noteId: number, pinnedAt: string | null) => db.prepare("UPDATE notes SET pinned_at = ? WHERE id = ?").run(pinnedAt, noteId);
export const setNoteFolder = (db: Db, noteId: number, folderId: number | null) => db.prepare("UPDATE notes SET folder_note_id = ? WHERE id = ?").run(folderId, noteId);
export const deleteNoteRow = (db: Db, noteId: number) => db.prepare("DELETE FROM notes WHERE id = ?").run(noteId);

/** The claimer becomes the owner; the former owner keeps access as a shared person. */
export function transferNoteOwner(db: Db, note: NoteRow, toUserId: number): void {
  db.prepare("INSERT OR IGNORE INTO note_users (note_id, user_id) VALUES (?, ?)").run(note.id, note.user_id);
  db.prepare("DELETE FROM note_users WHERE note_id = ? AND user_id = ?").run(note.id, toUserId);
  db.prepare("UPDATE notes SET user_id = ? WHERE id = ?").run(toUserId, note.id);
}

export const shareNote = (db: Db, noteId: number, userId: number) => db.prepare("INSERT OR IGNORE INTO note_users (note_id, user_id) VALUES (?, ?)").run(noteId, userId);
export const unshareNote = (db: Db, noteId: number, userId: number) => db.prepare("DELETE FROM note_users WHERE note_id = ? AND user_id = ?").run(noteId, userId);

/** Puts the user's listed notes in the given order (ids first to last). */
export function orderNotes(db: Db, ids: number[]): void {
  const set = db.prepare("UPDATE notes SET position = ? WHERE id = ?");
  ids.forEach((id, index) => set.run(index, id));
}

// Folders

export const folderById = (db: Db, id: number) => db.prepare("SELECT * FROM note_folders WHERE id = ?").get(id) as NoteFolderRow | undefined;
export const foldersOf = (db: Db, enterpriseId: number, userId: number) =>
  db.prepare("SELECT * FROM note_folders WHERE enterprise_id = ? AND user_id = ? AND card_id IS NULL ORDER BY position, name, id").all(enterpriseId, userId) as NoteFolderRow[];

export function insertFolder(db: Db, f: { enterpriseId: number; userId: number; parentId: number | null; cardId: number | null; name: string; emoji: string; color: string | null; stamp: string }): number {
  return Number(
    db
      .prepare("INSERT INTO note_folders (enterprise_id, user_id, parent_id, card_id, name, emoji, color, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
      .run(f.enterpriseId, f.userId, f.parentId, f.cardId, f.name, f.emoji, f.color, f.stamp).lastInsertRowid,
  );
}
export const updateFolder = (db: Db, id: number, f: { name: string; emoji: string; color: string | null }) =>
  db.prepare("UPDATE note_folders SET name = ?, emoji = ?, color = ? WHERE id = ?").run(f.name, f.emoji, f.color, id);
export const moveFolder = (db: Db, id: number, parentId: number | null) => db.prepare("UPDATE note_folders SET parent_id = ? WHERE id = ?").run(parentId, id);

/** Whether `targetId` is the folder itself or one of its own folders, where it cannot go. */
export function isInsideFolder(db: Db, folder: NoteFolderRow, targetId: number): boolean {
  for (let at: number | null = targetId; at !== null; at = folderById(db, at)?.parent_id ?? null) if (at === folder.id) return true;
  return false;
}

/** How many folders lie above it (0 for a folder at the root). */
export function folderDepth(db: Db, folder: NoteFolderRow): number {
  let depth = 0;
  for (let at = folder.parent_id; at !== null; at = folderById(db, at)?.parent_id ?? null) depth++;
  return depth;
}

/** How many levels its folders go below it (0 for a folder without folders). */
export function folderHeight(db: Db, folderId: number): number {
  const children = db.prepare("SELECT id FROM note_folders WHERE parent_id = ?").all(folderId) as Array<{ id: number }>;
  return children.reduce((most, child) => Math.max(most, 1 + folderHeight(db, child.id)), 0);
}

/** Puts the folders of one parent in this order. */
export function orderFolders(db: Db, ids: number[]): void {
  const set = db.prepare("UPDATE note_folders SET position = ? WHERE id = ?");
  db.transaction(() => ids.forEach((id, index) => set.run(index + 1, id)))();
}
export const deleteFolder = (db: Db, id: number) => db.prepare("DELETE FROM note_folders WHERE id = ?").run(id);

// Locks

export const lockOf = (db: Db, noteId: number) => db.prepare("SELECT * FROM note_locks WHERE note_id = ?").get(noteId) as NoteLockRow | undefined;
export const setLock = (db: Db, noteId: number, userId: number, since: string, expiresAt: string) =>
  db.prepare("INSERT INTO note_locks (note_id, user_id, locked_since, expires_at) VALUES (?, ?, ?, ?) ON CONFLICT (note_id) DO UPDATE SET user_id = excluded.user_id, locked_since = excluded.locked_since, expires_at = excluded.expires_at").run(noteId, userId, since, expiresAt);
export const clearLock = (db: Db, noteId: number) => db.prepare("DELETE FROM note_locks WHERE note_id = ?").run(noteId);

// Discussions

export const discussionsOf = (db: Db, noteId: number) => db.prepare("SELECT * FROM note_discussions WHERE note_id = ? ORDER BY created_at, id").all(noteId) as DiscussionRow[];
export const discussionById = (db: Db, id: string) => db.prepare("SELECT * FROM note_discussions WHERE id = ?").get(id) as DiscussionRow | undefined;
export const commentsOf = (db: Db, discussionId: string) => db.prepare("SELECT * FROM note_comments WHERE discussion_id = ? ORDER BY created_at, rowid").all(discussionId) as CommentRow[];
export const commentById = (db: Db, id: string) => db.prepare("SELECT * FROM note_comments WHERE id = ?").get(id) as CommentRow | undefined;
export const insertDiscussion = (db: Db, d: { id: string; noteId: number; userId: number; documentContent: string | null; stamp: string }) =>
  db.prepare("INSERT INTO note_discussions (id, note_id, user_id, document_content, created_at) VALUES (?, ?, ?, ?, ?)").run(d.id, d.noteId, d.userId, d.documentContent, d.stamp);
export const insertComment = (db: Db, c: { id: string; discussionId: string; userId: number; content: string; stamp: string }) =>
  db.prepare("INSERT INTO note_comments (id, discussion_id, user_id, content_rich, created_at) VALUES (?, ?, ?, ?, ?)").run(c.id, c.discussionId, c.userId, c.content, c.stamp);
export const editComment = (db: Db, id: string, content: string) => db.prepare("UPDATE note_comments SET content_rich = ?, is_edited = 1 WHERE id = ?").run(content, id);
export const deleteComment = (db: Db, id: string) => db.prepare("DELETE FROM note_comments WHERE id = ?").run(id);
export const resolveDiscussion = (db: Db, id: string) => db.prepare("UPDATE note_discussions SET is_resolved = 1 WHERE id = ?").run(id);
export const deleteDiscussion = (db: Db, id: string) => db.prepare("DELETE FROM note_discussions WHERE id = ?").run(id);

// Notes style

export function notesStyleOf(db: Db, enterpriseId: number, userId: number): Record<string, unknown> | null {
  const text = db.prepare("SELECT style FROM notes_styles WHERE enterprise_id = ? AND user_id = ?").pluck().get(enterpriseId, userId) as string | undefined;
  return text === undefined ? null : (JSON.parse(text) as Record<string, unknown>);
}
export const saveNotesStyle = (db: Db, enterpriseId: number, userId: number, style: Record<string, unknown>) =>
  db.prepare("INSERT INTO notes_styles (enterprise_id, user_id, style) VALUES (?, ?, ?) ON CONFLICT (enterprise_id, user_id) DO UPDATE SET style = excluded.style").run(enterpriseId, userId, JSON.stringify(style));

/** The notes of a card, in the order the card shows them (newest first). */
export const notesOfCard = (db: Db, cardId: number) =>
  db.prepare("SELECT * FROM notes WHERE card_id = ? AND status = 'Ativa' ORDER BY id DESC").all(cardId) as NoteRow[];

/** The note folders of a card. */
export const foldersOfCard = (db: Db, cardId: number) =>
  db.prepare("SELECT * FROM note_folders WHERE card_id = ? ORDER BY name, id").all(cardId) as NoteFolderRow[];
