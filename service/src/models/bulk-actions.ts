import type { Db } from "../db/database.js";

export interface BulkActionRow {
  id: number;
  user_id: number;
  enterprise_id: number;
  action: string;
  card_ids: string;
  params: string;
  parent_card_id: number | null;
  status: "pending" | "running" | "completed" | "failed";
  succeeded: number;
  skipped: string;
  error_message: string | null;
  created_at: string;
  updated_at: string;
}

export interface Skipped {
  card_id: number;
  reason: string;
}

export function insertBulkAction(
  db: Db,
  b: { userId: number; enterpriseId: number; action: string; cardIds: number[]; params: unknown; parentCardId: number | null; stamp: string },
): number {
  return Number(
    db
      .prepare(
        `INSERT INTO bulk_actions (user_id, enterprise_id, action, card_ids, params, parent_card_id, status, created_at, updated_at)
         VALUES (?, ?, ?, ?, ?, ?, 'pending', ?, ?)`,
      )
      .run(b.userId, b.enterpriseId, b.action, JSON.stringify(b.cardIds), JSON.stringify(b.params), b.parentCardId, b.stamp, b.stamp).lastInsertRowid,
  );
}

export function bulkActionById(db: Db, id: number): BulkActionRow | undefined {
  return db.prepare("SELECT * FROM bulk_actions WHERE id = ?").get(id) as BulkActionRow | undefined;
}

export function setBulkRunning(db: Db, id: number, stamp: string): void {
  db.prepare("UPDATE bulk_actions SET status = 'running', updated_at = ? WHERE id = ?").run(stamp, id);
}

export function finishBulkAction(
  db: Db,
  id: number,
  end: { status: "completed" | "failed"; succeeded: number; skipped: Skipped[]; errorMessage: string | null; stamp: string },
): void {
  db.prepare("UPDATE bulk_actions SET status = ?, succeeded = ?, skipped = ?, error_message = ?, updated_at = ? WHERE id = ?").run(
    end.status,
    end.succeeded,
    JSON.stringify(end.skipped),
    end.errorMessage,
    end.stamp,
    id,
  );
}

/** The job as GET /bulk-actions answers it. */
export function toWireBulkAction(b: BulkActionRow) {
  const skipped = JSON.parse(b.skipped) as Skipped[];
  return {
    id: b.id,
    action: b.action,
    status: b.status,
    card_count: (JSON.parse(b.card_ids) as number[]).length,
    succeeded: b.succeeded,
    skipped_count: skipped.length,
    skipped,
    error_message: b.error_message,
    parent_card_id: b.parent_card_id,
    created_at: b.created_at,
    updated_at: b.updated_at,
  };
}

export interface ColumnFilters {
  search?: string;
  responsible?: number[];
  priority?: string[];
  tags?: number[];
  duedate_from?: string;
  duedate_to?: string;
  created_from?: string;
  created_to?: string;
  conclusion_from?: string;
  conclusion_to?: string;
}

/** Ids of the live cards of a column that pass the view's filters, in board order. */
export function cardsOfColumn(db: Db, pipelineId: number, f: ColumnFilters): number[] {
  const where = ["p.pipeline_id = ?", "c.deleted_at IS NULL"];
  const args: unknown[] = [pipelineId];
  if (f.search) {
    where.push("c.title LIKE ? ESCAPE '\\'");
    args.push(`%${f.search.replace(/[\\%_]/g, (ch) => `\\${ch}`)}%`);
  }
  if (f.priority?.length) {
    where.push(`c.priority IN (${f.priority.map(() => "?").join(", ")})`);
    args.push(...f.priority);
  }
  if (f.responsible?.length) {
    where.push(`EXISTS (SELECT 1 FROM card_responsables r WHERE r.card_id = c.id AND r.user_id IN (${f.responsible.map(() => "?").join(", ")}))`);
    args.push(...f.responsible);
  }
  if (f.tags?.length) {
    where.push(`EXISTS (SELECT 1 FROM label_card_actives l WHERE l.card_id = c.id AND l.label_card_id IN (${f.tags.map(() => "?").join(", ")}))`);
    args.push(...f.tags);
  }
  const ranges: [keyof ColumnFilters, string, string][] = [
    ["duedate_from", "c.due_date", ">="],
    ["duedate_to", "c.due_date", "<="],
    ["created_from", "c.created_at", ">="],
    ["created_to", "c.created_at", "<="],
    ["conclusion_from", "c.date_conclusion", ">="],
    ["conclusion_to", "c.date_conclusion", "<="],
  ];
  for (const [key, column, op] of ranges) {
    const value = f[key] as string | undefined;
    if (!value) continue;
    // a bare day as the end of a range takes in the whole day
    where.push(`${column} ${op} ?`);
    args.push(op === "<=" && value.length === 10 ? `${value} 23:59:59` : value);
  }
  return db
    .prepare(`SELECT c.id FROM card_pivots p JOIN cards c ON c.id = p.card_id WHERE ${where.join(" AND ")} ORDER BY p.sort_card, p.id`)
    .pluck()
    .all(...args) as number[];
}
