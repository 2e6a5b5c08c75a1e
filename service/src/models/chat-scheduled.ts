import { randomUUID } from "node:crypto";
import type { Db } from "../db/database.js";
import type { NewMedia } from "./chat-messages.js";

export type ScheduleStatus = "pending" | "failed" | "sent";

export interface ScheduledRow {
  id: number;
  chat_id: number;
  user_id: number;
  text: string;
  parent_id: number | null;
  mentions: string;
  scheduled_at: string;
  original_scheduled_at: string;
  status: ScheduleStatus;
  sent_at: string | null;
  message_id: number | null;
  created_at: string;
}

export interface ScheduledMediaRow {
  id: number;
  uuid: string;
  scheduled_id: number;
  kind: "media" | "audio";
  name: string;
  mime: string;
  size: number;
  duration: number | null;
  sort: number;
}

export function insertScheduled(
  db: Db,
  row: { chatId: number; userId: number; text: string; parentId?: number; mentions: number[]; scheduledAt: string; stamp: string },
): number {
  return Number(
    db
      .prepare(
        `INSERT INTO chat_scheduled_messages (chat_id, user_id, text, parent_id, mentions, scheduled_at, original_scheduled_at, created_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?)`,
      )
      .run(row.chatId, row.userId, row.text, row.parentId ?? null, JSON.stringify(row.mentions), row.scheduledAt, row.scheduledAt, row.stamp).lastInsertRowid,
  );
}

export function scheduledById(db: Db, id: number): ScheduledRow | undefined {
  return db.prepare("SELECT * FROM chat_scheduled_messages WHERE id = ?").get(id) as ScheduledRow | undefined;
}

/** One author's schedules, in one chat or in every chat of a company. */
export function scheduledOfAuthor(db: Db, userId: number, where: { chatId: number } | { enterpriseId: number }): ScheduledRow[] {
  if ("chatId" in where) {
    return db.prepare("SELECT * FROM chat_scheduled_messages WHERE user_id = ? AND chat_id = ? ORDER BY scheduled_at, id").all(userId, where.chatId) as ScheduledRow[];
  }
  return db
    .prepare(
      `SELECT s.* FROM chat_scheduled_messages s JOIN chats c ON c.id = s.chat_id
        WHERE s.user_id = ? AND c.enterprise_id = ? ORDER BY s.scheduled_at, s.id`,
    )
    .all(userId, where.enterpriseId) as ScheduledRow[];
}

/** Waiting schedules whose moment has come, oldest first. */
export function dueScheduled(db: Db, now: string): ScheduledRow[] {
  return db.prepare("SELECT * FROM chat_scheduled_messages WHERE status = 'pending' AND scheduled_at <= ? ORDER BY scheduled_at, id").all(now) as ScheduledRow[];
}

export function updateScheduled(db: Db, id: number, change: { text?: string; scheduledAt?: string }): void {
  db.prepare(
    `UPDATE chat_scheduled_messages SET text = COALESCE(?, text), scheduled_at = COALESCE(?, scheduled_at), status = 'pending' WHERE id = ?`,
  ).run(change.text ?? null, change.scheduledAt ?? null, id);
}

export function markScheduledSent(db: Db, id: number, messageId: number, stamp: string): void {
  db.prepare("UPDATE chat_scheduled_messages SET status = 'sent', sent_at = ?, message_id = ? WHERE id = ?").run(stamp, messageId, id);
}

export function markScheduledFailed(db: Db, id: number): void {
  db.prepare("UPDATE chat_scheduled_messages SET status = 'failed' WHERE id = ?").run(id);
}

export function deleteScheduled(db: Db, id: number): void {
  db.prepare("DELETE FROM chat_scheduled_messages WHERE id = ?").run(id);
}

export function insertScheduledMedias(db: Db, scheduledId: number, medias: NewMedia[]): void {
  const start = (db.prepare("SELECT COALESCE(MAX(sort) + 1, 0) FROM chat_scheduled_medias WHERE scheduled_id = ?").pluck().get(scheduledId) as number) ?? 0;
  const insert = db.prepare(
    "INSERT INTO chat_scheduled_medias (uuid, scheduled_id, kind, name, mime, size, duration, bytes, sort) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
  );
  medias.forEach((m, at) => insert.run(randomUUID(), scheduledId, m.kind, m.name, m.mime, m.bytes.length, m.duration ?? null, m.bytes, start + at));
}

/** Keeps only the listed files; the voice note always stays. */
export function keepScheduledMedias(db: Db, scheduledId: number, keepUuids: string[]): void {
  db.prepare(
    `DELETE FROM chat_scheduled_medias WHERE scheduled_id = ? AND kind = 'media' AND uuid NOT IN (SELECT value FROM json_each(?))`,
  ).run(scheduledId, JSON.stringify(keepUuids));
}

export function scheduledMediasOf(db: Db, scheduledIds: number[]): ScheduledMediaRow[] {
  if (scheduledIds.length === 0) return [];
  return db
    .prepare(
      `SELECT id, uuid, scheduled_id, kind, name, mime, size, duration, sort FROM chat_scheduled_medias
        WHERE scheduled_id IN (SELECT value FROM json_each(?)) ORDER BY scheduled_id, sort, id`,
    )
    .all(JSON.stringify(scheduledIds)) as ScheduledMediaRow[];
}

/** The schedule's files with their bytes, as posting copies them onto the message. */
export function scheduledMediaFiles(db: Db, scheduledId: number): NewMedia[] {
  return db
    .prepare("SELECT kind, name, mime, duration, bytes FROM chat_scheduled_medias WHERE scheduled_id = ? ORDER BY sort, id")
    .all(scheduledId) as NewMedia[];
}

export function setMessageScheduledAt(db: Db, messageId: number, scheduledAt: string): void {
  db.prepare("UPDATE chat_messages SET scheduled_at = ? WHERE id = ?").run(scheduledAt, messageId);
}
