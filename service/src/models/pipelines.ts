import type { Db } from "../db/database.js";
import { pipelinesOf } from "./boards.js";

/** Column writes beyond name, look and sort (those are `updatePipeline` in boards.ts). */

export interface NewPipeline {
  uuid: string;
  environmentId: number;
  name: string;
  color: string | null;
  photo: string | null;
  hide: 0 | 1;
  sort: number;
  stamp: string;
}

export function insertPagePipeline(db: Db, p: NewPipeline): number {
  return Number(
    db
      .prepare(
        `INSERT INTO pipelines (uuid, environment_id, name, color, photo, hide, sort, created_at, updated_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)`,
      )
      .run(p.uuid, p.environmentId, p.name, p.color, p.photo, p.hide, p.sort, p.stamp, p.stamp).lastInsertRowid,
  );
}

/** The sort that puts a new column after every live one of the environment. */
export function nextPipelineSort(db: Db, environmentId: number): number {
  return db
    .prepare("SELECT COALESCE(MAX(sort) + 1, 0) FROM pipelines WHERE environment_id = ? AND deleted_at IS NULL")
    .pluck()
    .get(environmentId) as number;
}

export function trashPipeline(db: Db, id: number, stamp: string): void {
  db.prepare("UPDATE pipelines SET deleted_at = ?, updated_at = ? WHERE id = ?").run(stamp, stamp, id);
}

/** Back from the trash, after the environment's live columns. */
export function untrashPipeline(db: Db, id: number, sort: number, stamp: string): void {
  db.prepare("UPDATE pipelines SET deleted_at = NULL, sort = ?, updated_at = ? WHERE id = ?").run(sort, stamp, id);
}

export function setPipelineHide(db: Db, id: number, hide: 0 | 1, stamp: string): void {
  db.prepare("UPDATE pipelines SET hide = ?, updated_at = ? WHERE id = ?").run(hide, stamp, id);
}

export function setPipelineColumnOrder(db: Db, id: number, columnOrder: unknown, stamp: string): void {
  db.prepare("UPDATE pipelines SET column_order = ?, updated_at = ? WHERE id = ?").run(
    columnOrder === null ? null : JSON.stringify(columnOrder),
    stamp,
    id,
  );
}

/**
 * Moves a column to `index` among the environment's live columns (hidden ones
 * count) and numbers them 0, 1, 2 ... again. Answers the ids whose sort changed.
 */
export function movePipeline(db: Db, environmentId: number, id: number, index: number, stamp: string): number[] {
  const order = pipelinesOf(db, environmentId);
  const from = order.findIndex((p) => p.id === id);
  if (from < 0) return [];
  const [moved] = order.splice(from, 1);
  order.splice(Math.min(Math.max(index, 0), order.length), 0, moved!);
  const write = db.prepare("UPDATE pipelines SET sort = ?, updated_at = ? WHERE id = ?");
  const changed: number[] = [];
  order.forEach((p, sort) => {
    if (p.sort === sort) return;
    write.run(sort, stamp, p.id);
    changed.push(p.id);
  });
  return changed;
}

export function columnVisibilityOf(db: Db, environmentId: number, userId: number): Record<string, boolean> | null {
  const text = db
    .prepare("SELECT visibility FROM environment_column_visibility WHERE environment_id = ? AND user_id = ?")
    .pluck()
    .get(environmentId, userId) as string | undefined;
  if (text === undefined) return null;
  try {
    return JSON.parse(text) as Record<string, boolean>;
  } catch {
    return null;
  }
}

/** Replaces the user's map for the environment (the page always sends its whole map). */
export function saveColumnVisibility(db: Db, environmentId: number, userId: number, map: Record<string, boolean>, stamp: string): void {
  db.prepare(
    `INSERT INTO environment_column_visibility (environment_id, user_id, visibility, updated_at) VALUES (?, ?, ?, ?)
     ON CONFLICT (environment_id, user_id) DO UPDATE SET visibility = excluded.visibility, updated_at = excluded.updated_at`,
  ).run(environmentId, userId, JSON.stringify(map), stamp);
}

/** How many live cards of the column are WhatsApp leads (a contact is tied to them). */
export function leadCardsInColumn(db: Db, pipelineId: number): number {
  return db
    .prepare(
      `SELECT COUNT(DISTINCT c.id) FROM card_pivots p JOIN cards c ON c.id = p.card_id
        WHERE p.pipeline_id = ? AND c.deleted_at IS NULL AND EXISTS (SELECT 1 FROM wp_contacts w WHERE w.card_id = c.id)`,
    )
    .pluck()
    .get(pipelineId) as number;
}
