import type { Db } from "../db/database.js";
import { cardFilterWhere, cardOrder, type CardFilter, type SortDirection } from "./card-filters.js";
import type { CardPivotRow } from "./cards.js";

/** The view a board or a column page is read in. */
export interface BoardView {
  order: SortDirection;
  sortBy: "sort" | "created_at";
  filter: CardFilter;
}

/** One page of a column's card links in the view's order, and how many links the view holds in all. */
export function columnCardPage(
  db: Db,
  pipelineId: number,
  view: BoardView,
  page: number,
  perPage: number,
): { rows: CardPivotRow[]; total: number } {
  const { sql, args } = cardFilterWhere(view.filter);
  const from = "FROM card_pivots p JOIN cards c ON c.id = p.card_id";
  const total = db.prepare(`SELECT COUNT(*) ${from} WHERE p.pipeline_id = ? AND ${sql}`).pluck().get(pipelineId, ...args) as number;
  const orderBy = cardOrder(view.sortBy, view.order);
  const rows = db
    .prepare(`SELECT p.* ${from} WHERE p.pipeline_id = ? AND ${sql} ORDER BY ${orderBy} LIMIT ? OFFSET ?`)
    .all(pipelineId, ...args, perPage, (page - 1) * perPage) as CardPivotRow[];
  return { rows, total };
}
