import type { Db } from "../db/database.js";

export interface WpScheduledRow {
  id: number;
  conversation_id: number;
  user_id: number;
  type: string;
  content: string;
  media_path: string | null;
  file_name: string | null;
  scheduled_at: string;
  status: "pending" | "sending" | "sent" | "failed";
  message_id: string | null;
  created_at: string;
}

export interface NewWpScheduled {
  conversationId: number;
  userId: number;
  type: string;
  content: string;
  mediaPath: string | null;
  fileName: string | null;
  scheduledAt: string;
  createdAt: string;
}

export function insertWpScheduled(db: Db, row: NewWpScheduled): number {
  return Number(
    db
      .prepare(
        `INSERT INTO wp_scheduled_messages (conversation_id, user_id, type, content, media_path, file_name, scheduled_at, created_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?)`,
      )
      .run(row.conversationId, row.userId, row.type, row.content, row.mediaPath, row.fileName, row.scheduledAt, row.createdAt).lastInsertRowid,
  );
}

export function wpScheduledById(db: Db, id: number): WpScheduledRow | undefined {
  return db.prepare("SELECT * FROM wp_scheduled_messages WHERE id = ?").get(id) as WpScheduledRow | undefined;
}

/** What still waits in a conversation (and what failed to go), in the order it goes out. */
export function waitingWpScheduled(db: Db, conversationId: number): WpScheduledRow[] {
  return db
    .prepare("SELECT * FROM wp_scheduled_messages WHERE conversation_id = ? AND status IN ('pending', 'failed') ORDER BY scheduled_at, id")
    .all(conversationId) as WpScheduledRow[];
}

export function dueWpScheduled(db: Db, now: string): WpScheduledRow[] {
  return db.prepare("SELECT * FROM wp_scheduled_messages WHERE status = 'pending' AND scheduled_at <= ? ORDER BY scheduled_at, id").all(now) as WpScheduledRow[];
}

/**
 * Takes a schedule for sending; only one taker wins, so two runners (or a
 * runner and "send now") never send it twice. A failed one may be taken again by hand.
 */
export function claimWpScheduled(db: Db, id: number, from: ReadonlyArray<"pending" | "failed">): boolean {
  const marks = from.map(() => "?").join(", ");
  return db.prepare(`UPDATE wp_scheduled_messages SET status = 'sending' WHERE id = ? AND status IN (${marks})`).run(id, ...from).changes === 1;
}

export function finishWpScheduled(db: Db, id: number, outcome: { sent: string } | "failed" | "pending"): void {
  if (typeof outcome === "object") db.prepare("UPDATE wp_scheduled_messages SET status = 'sent', message_id = ? WHERE id = ?").run(outcome.sent, id);
  else db.prepare("UPDATE wp_scheduled_messages SET status = ? WHERE id = ?").run(outcome, id);
}

export function deleteWpScheduled(db: Db, id: number): void {
  db.prepare("DELETE FROM wp_scheduled_messages WHERE id = ?").run(id);
}
