import type { Db } from "../db/database.js";
import type { CardPivotRow } from "./cards.js";

/** The view a board or a column page is read in. */
export interface BoardView {
  search?: string;
  order: "asc" | "desc";
  sortBy: "sort" | "created_at";
  priority?: string[];
  responsible?: number[];
  /** "yyyy-MM-dd" bounds of the due date, both inclusive. */
  dueFrom?: string;
  dueTo?: string;
}

const escapeLike = (text: string) => text.replace(/[\\%_]/g, (ch) => `\\${ch}`);

function viewWhere(view: BoardView): { sql: string; args: unknown[] } {
  // Trashed cards stay linked to their columns until restored or destroyed.
  const where = ["c.deleted_at IS NULL"];
  const args: unknown[] = [];
  const search = view.search?.trim();
  if (search) {
    where.push("c.title LIKE ? ESCAPE '\\'");
    args.push(`%${escapeLike(search)}%`);
  }
  if (view.priority?.length) {
    where.push(`c.priority IN (${view.priority.map(() => "?").join(", ")})`);
    args.push(...view.priority);
  }
  if (view.responsible?.length) {
    where.push(`EXISTS (SELECT 1 FROM card_responsables r WHERE r.card_id = c.id AND r.user_id IN (${view.responsible.map(() => "?").join(", ")}))`);
    args.push(...view.responsible);
  }
  if (view.dueFrom) {
    where.push("c.due_date >= ?");
    args.push(`${view.dueFrom} 00:00:00`);
  }
  if (view.dueTo) {
    where.push("c.due_date <= ?");
    args.push(`${view.dueTo} 23:59:59`);
  }
  return { sql: where.join(" AND "), args };
}

/** One page of a column's card links in the view's order, and how many links the view holds in all. */
export function columnCardPage(
  db: Db,
  pipelineId: number,
  view: BoardView,
  page: number,
  perPage: number,
): { rows: CardPivotRow[]; total: number } {
  const { sql, args } = viewWhere(view);
  const from = "FROM card_pivots p JOIN cards c ON c.id = p.card_id";
  const total = db.prepare(`SELECT COUNT(*) ${from} WHERE p.pipeline_id = ? AND ${sql}`).pluck().get(pipelineId, ...args) as number;
  const direction = view.order === "desc" ? "DESC" : "ASC";
  const orderBy = view.sortBy === "created_at" ? `c.created_at ${direction}, c.id ${direction}` : `p.sort_card ${direction}, p.id ${direction}`;
  const rows = db
    .prepare(`SELECT p.* ${from} WHERE p.pipeline_id = ? AND ${sql} ORDER BY ${orderBy} LIMIT ? OFFSET ?`)
    .all(pipelineId, ...args, perPage, (page - 1) * perPage) as CardPivotRow[];
  return { rows, total };
}
