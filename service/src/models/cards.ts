import type { Db } from "../db/database.js";

export interface CardRow {
  id: number;
  uuid: string;
  enterprise_id: number;
  user_id: number;
  title: string;
  description: string;
  content: string | null;
  annotation: string | null;
  priority: string | null;
  due_date: string | null;
  date: string | null;
  start_date: string | null;
  end_date: string | null;
  date_conclusion: string | null;
  progress: string | null;
  status_changed_at: string;
  parent_card_id: number | null;
  checklist: number;
  sort: number;
  email: string;
  phone: string;
  private: number;
  deleted_at: string | null;
  recurrent_parent_id: number | null;
  created_at: string;
  updated_at: string;
}

export interface CardPivotRow {
  id: number;
  card_id: number;
  pipeline_id: number;
  environment_id: number;
  sort_card: number;
  default_environment: number;
}

export function cardById(db: Db, id: number): CardRow | undefined {
  return db.prepare("SELECT * FROM cards WHERE id = ?").get(id) as CardRow | undefined;
}

export function pivotById(db: Db, id: number): CardPivotRow | undefined {
  return db.prepare("SELECT * FROM card_pivots WHERE id = ?").get(id) as CardPivotRow | undefined;
}

export function pivotsOfCard(db: Db, cardId: number): CardPivotRow[] {
  return db.prepare("SELECT * FROM card_pivots WHERE card_id = ?").all(cardId) as CardPivotRow[];
}

/** The environments a card is linked into. */
export function environmentsOfCard(db: Db, cardId: number): number[] {
  return db.prepare("SELECT DISTINCT environment_id FROM card_pivots WHERE card_id = ?").pluck().all(cardId) as number[];
}

/** The links of a column other than `exceptPivotId`, in board order. */
export function pivotsOfColumn(db: Db, pipelineId: number, exceptPivotId: number): CardPivotRow[] {
  return db
    .prepare("SELECT * FROM card_pivots WHERE pipeline_id = ? AND id != ? ORDER BY sort_card, id")
    .all(pipelineId, exceptPivotId) as CardPivotRow[];
}

export function pivotOfCardInColumn(db: Db, cardId: number, pipelineId: number): CardPivotRow | undefined {
  return db.prepare("SELECT * FROM card_pivots WHERE card_id = ? AND pipeline_id = ?").get(cardId, pipelineId) as CardPivotRow | undefined;
}

/** The links of a column in a sorted view's order: card creation time, then link id. */
export function pivotIdsByCreation(db: Db, pipelineId: number, order: "asc" | "desc"): number[] {
  const direction = order === "desc" ? "DESC" : "ASC";
  const rows = db
    .prepare(
      `SELECT p.id FROM card_pivots p JOIN cards c ON c.id = p.card_id
       WHERE p.pipeline_id = ? AND c.deleted_at IS NULL ORDER BY c.created_at ${direction}, p.id ${direction}`,
    )
    .all(pipelineId) as { id: number }[];
  return rows.map((r) => r.id);
}

export function placePivot(db: Db, pivotId: number, pipelineId: number, sort: number): void {
  db.prepare("UPDATE card_pivots SET pipeline_id = ?, sort_card = ? WHERE id = ?").run(pipelineId, sort, pivotId);
}

export function touchCard(db: Db, cardId: number, stamp: string): void {
  db.prepare("UPDATE cards SET updated_at = ? WHERE id = ?").run(stamp, cardId);
}

export function updateCard(db: Db, c: CardRow): void {
  db.prepare(
    `UPDATE cards SET title = ?, description = ?, email = ?, phone = ?, priority = ?, date_conclusion = ?, progress = ?,
       due_date = ?, date = ?, start_date = ?, end_date = ?, parent_card_id = ?, sort = ?, status_changed_at = ?, updated_at = ?
     WHERE id = ?`,
  ).run(
    c.title,
    c.description,
    c.email,
    c.phone,
    c.priority,
    c.date_conclusion,
    c.progress,
    c.due_date,
    c.date,
    c.start_date,
    c.end_date,
    c.parent_card_id,
    c.sort,
    c.status_changed_at,
    c.updated_at,
    c.id,
  );
}

/** Whether `id` is `startId` or one of the cards above it (its parent, the parent's parent ...). */
export function chainUpContains(db: Db, startId: number, id: number): boolean {
  const row = db
    .prepare(
      `WITH RECURSIVE up(id, depth) AS (
         SELECT ?, 0
         UNION SELECT c.parent_card_id, up.depth + 1 FROM cards c JOIN up ON c.id = up.id
         WHERE c.parent_card_id IS NOT NULL AND up.depth < 1000
       ) SELECT 1 FROM up WHERE id = ? LIMIT 1`,
    )
    .get(startId, id);
  return row !== undefined;
}

export function countCards(db: Db): number {
  return db.prepare("SELECT COUNT(*) FROM cards WHERE deleted_at IS NULL").pluck().get() as number;
}

/** The card in its list form. */
export function toWireCard(c: CardRow) {
  return {
    id: c.id,
    uuid: c.uuid,
    enterprise_id: c.enterprise_id,
    user_id: c.user_id,
    title: c.title,
    description: c.description,
    priority: c.priority,
    due_date: c.due_date,
    date: c.date,
    start_date: c.start_date,
    end_date: c.end_date,
    date_conclusion: c.date_conclusion,
    progress: c.progress,
    status_changed_at: c.status_changed_at,
    annotation: c.annotation,
    parent_card_id: c.parent_card_id,
    checklist: c.checklist,
    sort: c.sort,
    email: c.email,
    phone: c.phone,
    private: c.private,
    deleted_at: c.deleted_at,
    recurrent_parent_id: c.recurrent_parent_id,
    created_at: c.created_at,
    updated_at: c.updated_at,
  };
}

export function toWirePivot(p: CardPivotRow) {
  return {
    id: p.id,
    card_pivot_id: p.id,
    card_id: p.card_id,
    pipeline_id: p.pipeline_id,
    environment_id: p.environment_id,
    sort_card: p.sort_card,
    default_environment: p.default_environment,
  };
}
