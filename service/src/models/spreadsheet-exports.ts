import type { Db } from "../db/database.js";
import { cardFilterWhere, type CardFilter } from "./card-filters.js";

/** One card of an export with what its row shows; `parent_title` only on subtasks. */
export interface ExportCardRow {
  id: number;
  title: string;
  description: string;
  priority: string | null;
  due_date: string | null;
  date_conclusion: string | null;
  email: string;
  phone: string;
  created_at: string;
  column_name: string | null;
  responsibles: string | null;
  labels: string | null;
  parent_title: string | null;
}

const ROW_COLUMNS = `c.id, c.title, c.description, c.priority, c.due_date, c.date_conclusion, c.email, c.phone, c.created_at,
  (SELECT group_concat(u.name, ', ') FROM card_responsables r JOIN users u ON u.id = r.user_id WHERE r.card_id = c.id) AS responsibles,
  (SELECT group_concat(l.name, ', ') FROM label_card_actives a JOIN label_cards l ON l.id = a.label_card_id WHERE a.card_id = c.id) AS labels`;

/** The environment's live cards in board order (column, then place in it), narrowed by the filter. */
export function* exportCards(db: Db, environmentId: number, filter: CardFilter): Generator<ExportCardRow> {
  const { sql, args } = cardFilterWhere(filter);
  yield* db
    .prepare(
      `SELECT ${ROW_COLUMNS}, pl.name AS column_name, NULL AS parent_title
       FROM card_pivots p JOIN cards c ON c.id = p.card_id JOIN pipelines pl ON pl.id = p.pipeline_id
       WHERE p.environment_id = ? AND pl.deleted_at IS NULL AND ${sql}
       ORDER BY pl.sort, pl.id, p.sort_card, p.id`,
    )
    .iterate(environmentId, ...args) as Iterable<ExportCardRow>;
}

/** The live subtasks, at any depth, of the environment's live cards, each after its own task's title. */
export function* exportSubtasks(db: Db, environmentId: number): Generator<ExportCardRow> {
  yield* db
    .prepare(
      `WITH RECURSIVE tree(id, parent_title) AS (
         SELECT c.id, t.title FROM card_pivots p JOIN cards t ON t.id = p.card_id JOIN cards c ON c.parent_card_id = t.id
         WHERE p.environment_id = ? AND t.deleted_at IS NULL AND c.deleted_at IS NULL
         UNION ALL
         SELECT c.id, parent.title FROM tree JOIN cards parent ON parent.id = tree.id JOIN cards c ON c.parent_card_id = parent.id
         WHERE c.deleted_at IS NULL
       )
       SELECT ${ROW_COLUMNS}, NULL AS column_name, tree.parent_title FROM tree JOIN cards c ON c.id = tree.id ORDER BY c.parent_card_id, c.sort, c.id`,
    )
    .iterate(environmentId) as Iterable<ExportCardRow>;
}

export interface ExportValueRow {
  card_id: number;
  input_card_id: number;
  content: string;
  currency_code: string | null;
  option_name: string | null;
}

/** The custom-field values of one card, with the chosen option's text for a select. */
export function exportValuesOf(db: Db, cardId: number): ExportValueRow[] {
  return db
    .prepare(
      `SELECT v.card_id, v.input_card_id, v.content, v.currency_code, o.content AS option_name
       FROM content_inputs v LEFT JOIN option_selects o ON o.id = v.option_select_id WHERE v.card_id = ?`,
    )
    .all(cardId) as ExportValueRow[];
}
