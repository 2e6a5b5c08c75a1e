import type { Db } from "../db/database.js";
import { storageOf } from "../storage/index.js";
import { userById } from "./users.js";
import { normalizeUuid } from "../wire.js";

export interface CommentRow {
  id: number;
  uuid: string;
  card_id: number;
  user_id: number;
  name_user: string;
  comment: string;
  mentions: string;
  created_at: string;
  updated_at: string;
}

interface CommentFileRow {
  id: number;
  comment_id: number;
  path: string;
  original_name: string;
  mime_type: string;
  size_bytes: number;
  kind: string;
  created_at: string;
}

export interface CommentMention {
  user_id: number | "all";
  name: string;
}

export type NewCommentFile = Omit<CommentFileRow, "id" | "comment_id" | "created_at">;

/** "image", "video" or "file", by the stored type. */
export const fileKindOf = (mime: string): string => (mime.startsWith("image/") ? "image" : mime.startsWith("video/") ? "video" : "file");

export const commentById = (db: Db, id: number) => db.prepare("SELECT * FROM card_comments WHERE id = ?").get(id) as CommentRow | undefined;
export const commentByUuid = (db: Db, uuid: string) => db.prepare("SELECT * FROM card_comments WHERE uuid = ?").get(normalizeUuid(uuid)) as CommentRow | undefined;
export const commentCountOf = (db: Db, cardId: number) => db.prepare("SELECT COUNT(*) FROM card_comments WHERE card_id = ?").pluck().get(cardId) as number;

/** Where a page of a card's comments ends: the oldest comment it holds. */
export interface CommentCursor {
  createdAt: string;
  id: number;
}

/**
 * A page of a card's comments, newest first by creation time then id, shown
 * oldest first. A page starts strictly before its cursor, so comments added
 * while someone pages (always newer) never shift the pages still to come.
 * Without a limit the page runs to the first comment.
 */
export function commentPage(db: Db, cardId: number, page: { limit?: number; before?: CommentCursor }): { rows: CommentRow[]; more: boolean } {
  const where = page.before ? "card_id = ? AND (created_at, id) < (?, ?)" : "card_id = ?";
  const args: unknown[] = page.before ? [cardId, page.before.createdAt, page.before.id] : [cardId];
  const sql = `SELECT * FROM card_comments WHERE ${where} ORDER BY created_at DESC, id DESC`;
  const rows = (page.limit === undefined ? db.prepare(sql).all(...args) : db.prepare(`${sql} LIMIT ?`).all(...args, page.limit + 1)) as CommentRow[];
  const more = page.limit !== undefined && rows.length > page.limit;
  return { rows: (more ? rows.slice(0, page.limit) : rows).reverse(), more };
}

/**
 * The cursor of the next (older) page: the card, then the creation time and id
 * of the oldest comment shown, so the next page starts strictly before it even
 * when that comment is deleted meanwhile.
 */
const cursorText = (cardId: number, oldest: CommentRow) => Buffer.from(`${cardId}|${oldest.created_at}|${oldest.id}`).toString("base64url");

/** Where a cursor text points, or none when it is not a cursor of this card (another card's would page its order into this one). */
export function readCommentCursor(text: string, cardId: number): CommentCursor | undefined {
  const parts = /^(\d{1,12})\|([\d :.TZ-]{10,30})\|(\d{1,12})$/.exec(Buffer.from(text, "base64url").toString());
  return parts && Number(parts[1]) === cardId ? { createdAt: parts[2]!, id: Number(parts[3]) } : undefined;
}

/** A page as the answers carry it: its comments, oldest first, and the cursor of the next older page (null at the first comment). */
export function wireCommentPage(db: Db, cardId: number, page: { limit?: number; before?: CommentCursor }, reader = 0) {
  const { rows, more } = commentPage(db, cardId, page);
  return { data: rows.map((c) => toWireComment(db, c, reader)), next_cursor: more ? cursorText(cardId, rows[0]!) : null };
}

export function insertComment(
  db: Db,
  c: { uuid: string; cardId: number; userId: number; nameUser: string; comment: string; mentions: CommentMention[]; stamp: string },
): number {
  return Number(
    db
      .prepare("INSERT INTO card_comments (uuid, card_id, user_id, name_user, comment, mentions, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
      .run(normalizeUuid(c.uuid), c.cardId, c.userId, c.nameUser, c.comment, JSON.stringify(c.mentions), c.stamp, c.stamp).lastInsertRowid,
  );
}

export function updateComment(db: Db, id: number, comment: string, mentions: CommentMention[], stamp: string): void {
  db.prepare("UPDATE card_comments SET comment = ?, mentions = ?, updated_at = ? WHERE id = ?").run(comment, JSON.stringify(mentions), stamp, id);
}

export const deleteComment = (db: Db, id: number) => db.prepare("DELETE FROM card_comments WHERE id = ?").run(id);

export function insertCommentFile(db: Db, commentId: number, f: NewCommentFile, stamp: string): void {
  db.prepare("INSERT INTO card_comment_files (comment_id, path, original_name, mime_type, size_bytes, kind, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)").run(
    commentId,
    f.path,
    f.original_name,
    f.mime_type,
    f.size_bytes,
    f.kind,
    stamp,
  );
}

export const filesOfComment = (db: Db, commentId: number) =>
  db.prepare("SELECT * FROM card_comment_files WHERE comment_id = ? ORDER BY id").all(commentId) as CommentFileRow[];

export const commentFileCount = (db: Db, commentId: number) =>
  db.prepare("SELECT COUNT(*) FROM card_comment_files WHERE comment_id = ?").pluck().get(commentId) as number;

/** Drops the named files of a comment (ids of other comments are ignored) and answers the storage paths let go. */
export function dropCommentFiles(db: Db, commentId: number, ids: number[]): string[] {
  const paths: string[] = [];
  const read = db.prepare("SELECT path FROM card_comment_files WHERE id = ? AND comment_id = ?").pluck();
  const remove = db.prepare("DELETE FROM card_comment_files WHERE id = ? AND comment_id = ?");
  for (const id of ids) {
    const path = read.get(id, commentId) as string | undefined;
    if (path === undefined) continue;
    remove.run(id, commentId);
    paths.push(path);
  }
  return paths;
}

/** The card of a comment's stored file, by the file's object path. */
export function cardIdOfCommentFile(db: Db, path: string): number | undefined {
  return db
    .prepare("SELECT c.card_id FROM card_comment_files f JOIN card_comments c ON c.id = f.comment_id WHERE f.path = ? LIMIT 1")
    .pluck()
    .get(path) as number | undefined;
}

/** A comment as the page reads it; `reader` is the one person the answer goes to (0 when it is pushed to a board). */
export function toWireComment(db: Db, c: CommentRow, reader = 0) {
  const user = userById(db, c.user_id);
  const storage = storageOf(db);
  return {
    id: c.id,
    uuid: c.uuid,
    card_id: c.card_id,
    comment: c.comment,
    name_user: c.name_user,
    user_id: c.user_id,
    user: user ? { id: user.id, name: user.name, color: user.color, profile_photo_path: user.profile_photo_path } : null,
    mentions: JSON.parse(c.mentions) as CommentMention[],
    attachments: filesOfComment(db, c.id).map((f) => {
      const url = storage?.downloadUrl(f.path, reader) ?? null;
      return {
        id: f.id,
        url,
        // the stand-in keeps no resized copies: every size is the original
        urls: url === null ? null : { "250": url, "750": url, "1500": url, original: url },
        original_name: f.original_name,
        mime_type: f.mime_type,
        size_bytes: f.size_bytes,
        kind: f.kind,
      };
    }),
    created_at: c.created_at,
    updated_at: c.updated_at,
  };
}

export type WireComment = ReturnType<typeof toWireComment>;
