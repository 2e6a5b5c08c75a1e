import type { Db } from "../db/database.js";
import { cardFilterWhere, noFilter, type CardFilter } from "./card-filters.js";

/** Ids of the environment's live top-level cards with a due date that pass the filter, by due date. */
export function calendarCardIds(db: Db, environmentId: number, filter: CardFilter): number[] {
  const { sql, args } = cardFilterWhere(filter);
  return db
    .prepare(
      `SELECT DISTINCT c.id FROM cards c JOIN card_pivots p ON p.card_id = c.id
       WHERE p.environment_id = ? AND c.parent_card_id IS NULL AND c.due_date IS NOT NULL AND c.due_date <> '' AND ${sql}
       ORDER BY c.due_date, c.id`,
    )
    .pluck()
    .all(environmentId, ...args) as number[];
}

/** A period of creation dates, "yyyy-MM-dd" both ends included. */
export interface ChartPeriod {
  from: string;
  to: string;
}

export interface ChartCounts {
  total: number;
  createdSince: (day: string) => number;
  columns: Array<{ id: number; name: string; color: string | null; cards_count: number }>;
  /** Per column, per responsible person, the cards of that column the person is responsible for. */
  load: Array<{ pipeline_id: number; pipeline_name: string; members: Array<{ id: number; name: string; total_tasks: number }> }>;
}

/** The counts of the environment's live top-level cards created in the period that pass the filter. */
export function chartCounts(db: Db, environmentId: number, period: ChartPeriod, filter: CardFilter = noFilter()): ChartCounts {
  const where = cardFilterWhere(filter);
  const base = `FROM cards c JOIN card_pivots p ON p.card_id = c.id JOIN pipelines pl ON pl.id = p.pipeline_id
    WHERE p.environment_id = ? AND pl.deleted_at IS NULL AND c.parent_card_id IS NULL
      AND c.created_at >= ? AND c.created_at <= ? AND ${where.sql}`;
  const bounds = [environmentId, `${period.from} 00:00:00`, `${period.to} 23:59:59`, ...where.args];
  const total = db.prepare(`SELECT COUNT(DISTINCT c.id) ${base}`).pluck().get(...bounds) as number;
  const createdSince = (day: string) =>
    db.prepare(`SELECT COUNT(DISTINCT c.id) ${base} AND c.created_at >= ?`).pluck().get(...bounds, `${day} 00:00:00`) as number;
  const columns = db
    .prepare(
      `SELECT col.id, col.name, col.color, (SELECT COUNT(DISTINCT c.id) ${base} AND p.pipeline_id = col.id) AS cards_count
       FROM pipelines col WHERE col.environment_id = ? AND col.deleted_at IS NULL ORDER BY col.sort, col.id`,
    )
    .all(...bounds, environmentId) as ChartCounts["columns"];
  const pairs = db
    .prepare(
      `SELECT p.pipeline_id, u.id AS user_id, u.name, COUNT(DISTINCT c.id) AS total_tasks ${base.replace(
        "WHERE",
        "JOIN card_responsables r ON r.card_id = c.id JOIN users u ON u.id = r.user_id WHERE",
      )} GROUP BY p.pipeline_id, u.id ORDER BY u.name, u.id`,
    )
    .all(...bounds) as Array<{ pipeline_id: number; user_id: number; name: string; total_tasks: number }>;
  const load = columns.map((column) => ({
    pipeline_id: column.id,
    pipeline_name: column.name,
    members: pairs.filter((p) => p.pipeline_id === column.id).map((p) => ({ id: p.user_id, name: p.name, total_tasks: p.total_tasks })),
  }));
  return { total, createdSince, columns, load };
}
