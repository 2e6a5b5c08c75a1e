import { randomUUID } from "node:crypto";
import type { Db } from "../db/database.js";
import { normalizeUuid } from "../wire.js";

export interface ChatMessageRow {
  id: number;
  chat_id: number;
  user_id: number | null;
  text: string;
  parent_id: number | null;
  forwarded_from_id: number | null;
  system: string | null;
  sent_at: string;
  edited_at: string | null;
  deleted_at: string | null;
  /** Set on a message the service posted from a schedule. */
  scheduled_at: string | null;
}

export interface ChatMediaRow {
  id: number;
  uuid: string;
  message_id: number;
  kind: "media" | "audio";
  name: string;
  mime: string;
  size: number;
  duration: number | null;
  sort: number;
}

export interface NewMedia {
  kind: "media" | "audio";
  name: string;
  mime: string;
  bytes: Buffer;
  duration?: number | null;
}

export function messageById(db: Db, id: number): ChatMessageRow | undefined {
  return db.prepare("SELECT * FROM chat_messages WHERE id = ?").get(id) as ChatMessageRow | undefined;
}

export function insertMessage(
  db: Db,
  message: { chatId: number; userId: number | null; text: string; parentId?: number | null; forwardedFromId?: number | null; system?: unknown; stamp: string },
): number {
  return Number(
    db
      .prepare(
        "INSERT INTO chat_messages (chat_id, user_id, text, parent_id, forwarded_from_id, system, sent_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
      )
      .run(
        message.chatId,
        message.userId,
        message.text,
        message.parentId ?? null,
        message.forwardedFromId ?? null,
        message.system === undefined ? null : JSON.stringify(message.system),
        message.stamp,
      ).lastInsertRowid,
  );
}

export function insertMedias(db: Db, messageId: number, medias: NewMedia[]): void {
  const insert = db.prepare(
    "INSERT INTO chat_medias (uuid, message_id, kind, name, mime, size, duration, bytes, sort) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
  );
  medias.forEach((m, sort) => insert.run(randomUUID(), messageId, m.kind, m.name, m.mime, m.bytes.length, m.duration ?? null, m.bytes, sort));
}

/** Copies the files of one message onto another (forwarding keeps the originals' files). */
export function copyMedias(db: Db, fromMessageId: number, toMessageId: number): void {
  const rows = db.prepare("SELECT kind, name, mime, duration, bytes, sort FROM chat_medias WHERE message_id = ?").all(fromMessageId) as (NewMedia & { sort: number })[];
  insertMedias(db, toMessageId, rows);
}

export function mediasOf(db: Db, messageIds: number[]): ChatMediaRow[] {
  if (messageIds.length === 0) return [];
  return db
    .prepare(
      `SELECT id, uuid, message_id, kind, name, mime, size, duration, sort FROM chat_medias
        WHERE message_id IN (SELECT value FROM json_each(?)) ORDER BY message_id, sort`,
    )
    .all(JSON.stringify(messageIds)) as ChatMediaRow[];
}

/** A message's file, or a file of a schedule not posted yet (its author's lists show it). */
export function mediaByUuid(db: Db, uuid: string): { mime: string; name: string; bytes: Buffer } | undefined {
  const key = normalizeUuid(uuid);
  return (db.prepare("SELECT mime, name, bytes FROM chat_medias WHERE uuid = ?").get(key) ??
    db.prepare("SELECT mime, name, bytes FROM chat_scheduled_medias WHERE uuid = ?").get(key)) as { mime: string; name: string; bytes: Buffer } | undefined;
}

export function setMentions(db: Db, messageId: number, userIds: number[]): void {
  db.prepare("DELETE FROM chat_message_mentions WHERE message_id = ?").run(messageId);
  const insert = db.prepare("INSERT OR IGNORE INTO chat_message_mentions (message_id, user_id) VALUES (?, ?)");
  for (const id of userIds) insert.run(messageId, id);
}

export function mentionsOf(db: Db, messageId: number): number[] {
  return db.prepare("SELECT user_id FROM chat_message_mentions WHERE message_id = ? ORDER BY user_id").pluck().all(messageId) as number[];
}

export function updateMessageText(db: Db, id: number, text: string, stamp: string): void {
  db.prepare("UPDATE chat_messages SET text = ?, edited_at = ? WHERE id = ?").run(text, stamp, id);
}

export function softDeleteMessage(db: Db, id: number, stamp: string): void {
  db.prepare("UPDATE chat_messages SET text = '', deleted_at = ? WHERE id = ?").run(stamp, id);
  db.prepare("DELETE FROM chat_medias WHERE message_id = ?").run(id);
  db.prepare("DELETE FROM chat_reactions WHERE message_id = ?").run(id);
}

/**
 * One page of a chat's messages, oldest first. `beforeId` pages by cursor
 * (messages older than that id), which stays stable while new messages
 * arrive; without it page N counts back from the newest.
 */
export function messagePage(db: Db, chatId: number, options: { page: number; perPage: number; beforeId?: number }) {
  const total = db.prepare("SELECT COUNT(*) FROM chat_messages WHERE chat_id = ?").pluck().get(chatId) as number;
  const lastPage = Math.max(1, Math.ceil(total / options.perPage));
  const rows = options.beforeId
    ? (db
        .prepare("SELECT * FROM chat_messages WHERE chat_id = ? AND id < ? ORDER BY id DESC LIMIT ?")
        .all(chatId, options.beforeId, options.perPage + 1) as ChatMessageRow[])
    : (db
        .prepare("SELECT * FROM chat_messages WHERE chat_id = ? ORDER BY id DESC LIMIT ? OFFSET ?")
        .all(chatId, options.perPage, (options.page - 1) * options.perPage) as ChatMessageRow[]);
  const hasMoreBefore = options.beforeId ? rows.length > options.perPage : options.page < lastPage;
  const page = rows.slice(0, options.perPage).reverse();
  return { rows: page, total, lastPage, hasMore: hasMoreBefore };
}

export function lastMessageOf(db: Db, chatId: number): ChatMessageRow | undefined {
  return db.prepare("SELECT * FROM chat_messages WHERE chat_id = ? ORDER BY id DESC LIMIT 1").get(chatId) as ChatMessageRow | undefined;
}

/** Messages of others after the last one read, deleted ones left out. */
export function unreadCountOf(db: Db, chatId: number, userId: number, lastReadId: number): number {
  return db
    .prepare(
      "SELECT COUNT(*) FROM chat_messages WHERE chat_id = ? AND id > ? AND deleted_at IS NULL AND (user_id IS NULL OR user_id <> ?)",
    )
    .pluck()
    .get(chatId, lastReadId, userId) as number;
}

export function previousMessageId(db: Db, chatId: number, messageId: number): number {
  return (db.prepare("SELECT MAX(id) FROM chat_messages WHERE chat_id = ? AND id < ?").pluck().get(chatId, messageId) as number | null) ?? 0;
}

/** Adds the reaction when absent, removes it when present; answers whether it is now on. */
export function reactionsOf(db: Db, messageIds: number[]): { message_id: number; emoji: string; user_id: number; name: string }[] {
  if (messageIds.length === 0) return [];
  return db
    .prepare(
      `SELECT r.message_id, r.emoji, r.user_id, u.name FROM chat_reactions r JOIN users u ON u.id = r.user_id
        WHERE r.message_id IN (SELECT value FROM json_each(?)) ORDER BY r.created_at, r.user_id`,
    )
    .all(JSON.stringify(messageIds)) as { message_id: number; emoji: string; user_id: number; name: string }[];
}

/** Files of a chat's messages, newest first, optionally filtered by name and kind. */
export function chatFilesPage(db: Db, chatId: number, options: { search: string; filter: string; page: number; perPage: number }) {
  const where = ["m.chat_id = ?", "m.deleted_at IS NULL", "f.kind = 'media'"];
  const args: unknown[] = [chatId];
  if (options.search) {
    where.push("f.name LIKE ? ESCAPE '\\'");
    args.push(`%${options.search.replace(/[\\%_]/g, (c) => `\\${c}`)}%`);
  }
  if (options.filter === "images") where.push("f.mime LIKE 'image/%'");
  else if (options.filter === "videos") where.push("f.mime LIKE 'video/%'");
  else if (options.filter === "documents") where.push("f.mime NOT LIKE 'image/%' AND f.mime NOT LIKE 'video/%'");
  const clause = where.join(" AND ");
  const total = db.prepare(`SELECT COUNT(*) FROM chat_medias f JOIN chat_messages m ON m.id = f.message_id WHERE ${clause}`).pluck().get(...args) as number;
  const rows = db
    .prepare(
      `SELECT f.id, f.uuid, f.message_id, f.kind, f.name, f.mime, f.size, f.duration, f.sort, m.user_id, m.sent_at, u.name AS user_name
         FROM chat_medias f JOIN chat_messages m ON m.id = f.message_id LEFT JOIN users u ON u.id = m.user_id WHERE ${clause}
        ORDER BY f.id DESC LIMIT ? OFFSET ?`,
    )
    .all(...args, options.perPage, (options.page - 1) * options.perPage) as (ChatMediaRow & { user_id: number | null; sent_at: string; user_name: string | null })[];
  return { rows, total, lastPage: Math.max(1, Math.ceil(total / options.perPage)) };
}

/** Adds or takes back one person's reaction; answers whether anything changed. */
export function setReactionRow(db: Db, messageId: number, userId: number, emoji: string, reacted: boolean, stamp: string): boolean {
  if (!reacted) return db.prepare("DELETE FROM chat_reactions WHERE message_id = ? AND user_id = ? AND emoji = ?").run(messageId, userId, emoji).changes > 0;
  return db.prepare("INSERT OR IGNORE INTO chat_reactions (message_id, user_id, emoji, created_at) VALUES (?, ?, ?, ?)").run(messageId, userId, emoji, stamp).changes > 0;
}

/** Ties a card made from a message to it; linking the same card twice keeps one entry. */
export function linkMessageCard(db: Db, link: { messageId: number; cardId: number; userId: number; stamp: string }): void {
  db.prepare("INSERT OR IGNORE INTO chat_message_cards (message_id, card_id, created_by, created_at) VALUES (?, ?, ?, ?)").run(
    link.messageId,
    link.cardId,
    link.userId,
    link.stamp,
  );
}

/** The live cards made from messages, in the order they were linked. */
export function linkedCardsOf(db: Db, messageIds: number[]): { message_id: number; id: number; uuid: string; title: string }[] {
  if (messageIds.length === 0) return [];
  return db
    .prepare(
      `SELECT l.message_id, c.id, c.uuid, c.title FROM chat_message_cards l JOIN cards c ON c.id = l.card_id
        WHERE l.message_id IN (SELECT value FROM json_each(?)) AND c.deleted_at IS NULL ORDER BY l.created_at, c.id`,
    )
    .all(JSON.stringify(messageIds)) as { message_id: number; id: number; uuid: string; title: string }[];
}
