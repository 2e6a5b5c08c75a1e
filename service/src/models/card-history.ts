import type { Db } from "../db/database.js";
import { userById } from "./users.js";

export interface HistoryRow {
  id: number;
  card_id: number;
  user_id: number | null;
  type: string;
  field: string;
  old_value: string | null;
  new_value: string | null;
  field_label: string | null;
  subtask_title: string | null;
  new: string | null;
  description: string | null;
  created_at: string;
}

/** One thing that happened to a card, as the routes record it. */
export interface NewHistoryEntry {
  type: string;
  field: string;
  old_value?: string | null;
  new_value?: string | null;
  field_label?: string | null;
  subtask_title?: string | null;
  new?: string | null;
  description?: string | null;
}

export function insertHistory(db: Db, cardId: number, userId: number | null, e: NewHistoryEntry, stamp: string): number {
  return Number(
    db
      .prepare(
        `INSERT INTO card_history (card_id, user_id, type, field, old_value, new_value, field_label, subtask_title, new, description, created_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
      )
      .run(cardId, userId, e.type, e.field, e.old_value ?? null, e.new_value ?? null, e.field_label ?? null, e.subtask_title ?? null, e.new ?? null, e.description ?? null, stamp)
      .lastInsertRowid,
  );
}

function toWireHistory(db: Db, r: HistoryRow) {
  const user = r.user_id === null ? undefined : userById(db, r.user_id);
  return {
    id: r.id,
    card_id: r.card_id,
    type: r.type,
    field: r.field,
    old_value: r.old_value,
    new_value: r.new_value,
    field_label: r.field_label,
    subtask_title: r.subtask_title,
    new: r.new,
    description: r.description,
    user: user ? { id: user.id, name: user.name, color: user.color, profile_photo_path: user.profile_photo_path } : null,
    user_id: r.user_id,
    created_at: r.created_at,
    // the field as the push handlers read it
    params: { field: r.field, new_value: r.new_value },
  };
}

export type WireHistoryEntry = ReturnType<typeof toWireHistory>;

export function historyEntryById(db: Db, id: number): WireHistoryEntry | undefined {
  const row = db.prepare("SELECT * FROM card_history WHERE id = ?").get(id) as HistoryRow | undefined;
  return row && toWireHistory(db, row);
}

/** A card's history, newest first, with how many entries it has in all. */
export function historyOfCard(db: Db, cardId: number, limit: number) {
  const rows = db.prepare("SELECT * FROM card_history WHERE card_id = ? ORDER BY id DESC LIMIT ?").all(cardId, limit) as HistoryRow[];
  const total = db.prepare("SELECT COUNT(*) FROM card_history WHERE card_id = ?").pluck().get(cardId) as number;
  return { data: rows.map((r) => toWireHistory(db, r)), total_count: total };
}

/** The card's newest entry as stored, or none. */
export function newestHistoryRow(db: Db, cardId: number): HistoryRow | undefined {
  return db.prepare("SELECT * FROM card_history WHERE card_id = ? ORDER BY id DESC LIMIT 1").get(cardId) as HistoryRow | undefined;
}

/** Rewrites what an entry says the new value is (a name given right after the entry was made). */
export function reviseHistoryValue(db: Db, id: number, value: string): void {
  db.prepare("UPDATE card_history SET new_value = ?, subtask_title = CASE WHEN subtask_title IS NULL THEN NULL ELSE ? END WHERE id = ?").run(value, value, id);
}
