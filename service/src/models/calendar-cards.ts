import type { Db } from "../db/database.js";

/** What the calendar asks of an environment's cards; every bound is a "yyyy-MM-dd" day, both ends included. */
export interface CalendarFilter {
  search?: string;
  responsible?: number[];
  priority?: string[];
  status?: string[];
  tags?: number[];
  noTags?: boolean;
  dueFrom?: string;
  dueTo?: string;
  createdFrom?: string;
  createdTo?: string;
  conclusionFrom?: string;
  conclusionTo?: string;
}

const escapeLike = (text: string) => text.replace(/[\\%_]/g, (ch) => `\\${ch}`);
const marks = (list: unknown[]) => list.map(() => "?").join(", ");

function dayBounds(where: string[], args: unknown[], column: string, from?: string, to?: string) {
  if (from) {
    where.push(`${column} >= ?`);
    args.push(`${from} 00:00:00`);
  }
  if (to) {
    where.push(`${column} <= ?`);
    args.push(`${to} 23:59:59`);
  }
}

/** Ids of the environment's live top-level cards with a due date that pass the filter, by due date. */
export function calendarCardIds(db: Db, environmentId: number, filter: CalendarFilter): number[] {
  const where = ["c.deleted_at IS NULL", "c.parent_card_id IS NULL", "c.due_date IS NOT NULL", "c.due_date <> ''"];
  const args: unknown[] = [environmentId];
  const search = filter.search?.trim();
  if (search) {
    where.push("c.title LIKE ? ESCAPE '\\'");
    args.push(`%${escapeLike(search)}%`);
  }
  if (filter.priority?.length) {
    where.push(`c.priority IN (${marks(filter.priority)})`);
    args.push(...filter.priority);
  }
  if (filter.responsible?.length) {
    where.push(`EXISTS (SELECT 1 FROM card_responsables r WHERE r.card_id = c.id AND r.user_id IN (${marks(filter.responsible)}))`);
    args.push(...filter.responsible);
  }
  const status = new Set(filter.status ?? []);
  if (status.size === 1 && status.has("completed")) where.push("c.date_conclusion IS NOT NULL");
  if (status.size === 1 && status.has("pending")) where.push("c.date_conclusion IS NULL");
  const tagClauses: string[] = [];
  if (filter.tags?.length) {
    tagClauses.push(`EXISTS (SELECT 1 FROM label_card_actives l WHERE l.card_id = c.id AND l.label_card_id IN (${marks(filter.tags)}))`);
    args.push(...filter.tags);
  }
  if (filter.noTags) tagClauses.push("NOT EXISTS (SELECT 1 FROM label_card_actives l WHERE l.card_id = c.id)");
  if (tagClauses.length) where.push(`(${tagClauses.join(" OR ")})`);
  dayBounds(where, args, "c.due_date", filter.dueFrom, filter.dueTo);
  dayBounds(where, args, "c.created_at", filter.createdFrom, filter.createdTo);
  dayBounds(where, args, "c.date_conclusion", filter.conclusionFrom, filter.conclusionTo);
  return db
    .prepare(
      `SELECT DISTINCT c.id FROM cards c JOIN card_pivots p ON p.card_id = c.id
       WHERE p.environment_id = ? AND ${where.join(" AND ")} ORDER BY c.due_date, c.id`,
    )
    .pluck()
    .all(...args) as number[];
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

/** The counts of the environment's live top-level cards created in the period. */
export function chartCounts(db: Db, environmentId: number, period: ChartPeriod): ChartCounts {
  const base = `FROM cards c JOIN card_pivots p ON p.card_id = c.id JOIN pipelines pl ON pl.id = p.pipeline_id
    WHERE p.environment_id = ? AND pl.deleted_at IS NULL AND c.deleted_at IS NULL AND c.parent_card_id IS NULL
      AND c.created_at >= ? AND c.created_at <= ?`;
  const bounds = [environmentId, `${period.from} 00:00:00`, `${period.to} 23:59:59`];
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
