import type { Db } from "../db/database.js";
import type { CardAnswer } from "./card-answers.js";
import { cardById, toWirePivot, type CardPivotRow, type CardRow } from "./cards.js";
import { notTemplateCard, templateEnvironmentOfTree } from "./card-models.js";
import { normalizeUuid } from "../wire.js";

export interface NewCard {
  uuid: string;
  enterpriseId: number;
  userId: number;
  title: string;
  description: string;
  annotation: string | null;
  priority: string | null;
  dueDate: string | null;
  date: string | null;
  parentCardId: number | null;
  checklist: number;
  sort: number;
  stamp: string;
}

export function cardByUuid(db: Db, uuid: string): CardRow | undefined {
  return db.prepare("SELECT * FROM cards WHERE uuid = ?").get(normalizeUuid(uuid)) as CardRow | undefined;
}

export function insertCard(db: Db, c: NewCard): number {
  return Number(
    db
      .prepare(
        `INSERT INTO cards (uuid, enterprise_id, user_id, title, description, annotation, priority, due_date, date,
           parent_card_id, checklist, sort, status_changed_at, created_at, updated_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
      )
      .run(
        c.uuid,
        c.enterpriseId,
        c.userId,
        c.title,
        c.description,
        c.annotation,
        c.priority,
        c.dueDate,
        c.date,
        c.parentCardId,
        c.checklist,
        c.sort,
        c.stamp,
        c.stamp,
        c.stamp,
      ).lastInsertRowid,
  );
}

/** Makes a card a private task (one on no board). */
export function markPrivate(db: Db, cardId: number): void {
  db.prepare("UPDATE cards SET private = 1 WHERE id = ?").run(cardId);
}

export function insertPivot(
  db: Db,
  p: { cardId: number; pipelineId: number; environmentId: number; sort: number; home: boolean },
): number {
  return Number(
    db
      .prepare("INSERT INTO card_pivots (card_id, pipeline_id, environment_id, sort_card, default_environment) VALUES (?, ?, ?, ?, ?)")
      .run(p.cardId, p.pipelineId, p.environmentId, p.sort, p.home ? 1 : 0).lastInsertRowid,
  );
}

export function deletePivot(db: Db, pivotId: number): void {
  db.prepare("DELETE FROM card_pivots WHERE id = ?").run(pivotId);
}

export function pivotOfCardInEnvironment(db: Db, cardId: number, environmentId: number): CardPivotRow | undefined {
  return db
    .prepare("SELECT * FROM card_pivots WHERE card_id = ? AND environment_id = ? ORDER BY default_environment DESC, id LIMIT 1")
    .get(cardId, environmentId) as CardPivotRow | undefined;
}

/** What `pivotOfCardInEnvironment` answers for each of many cards in each of their environments, in one read; keyed by `pivotKey`. */
export function pivotsOfCardsInEnvironments(db: Db, cardIds: readonly number[]): Map<string, CardPivotRow> {
  const rows = db
    .prepare("SELECT * FROM card_pivots WHERE card_id IN (SELECT value FROM json_each(?)) ORDER BY card_id, default_environment DESC, id")
    .all(JSON.stringify([...new Set(cardIds)])) as CardPivotRow[];
  const first = new Map<string, CardPivotRow>();
  for (const row of rows) {
    const key = pivotKey(row.card_id, row.environment_id);
    if (!first.has(key)) first.set(key, row);
  }
  return first;
}

/** The key of a card's link in an environment in `pivotsOfCardsInEnvironments`. */
export const pivotKey = (cardId: number, environmentId: number) => `${cardId}:${environmentId}`;

/** The links of a column in board order. */
export function columnPivots(db: Db, pipelineId: number): CardPivotRow[] {
  return db.prepare("SELECT * FROM card_pivots WHERE pipeline_id = ? ORDER BY sort_card, id").all(pipelineId) as CardPivotRow[];
}

/** Moves every link of a column at or below `from` one place down, making room at `from`. */
export function shiftColumnDown(db: Db, pipelineId: number, from: number): number[] {
  const ids = db
    .prepare("SELECT id FROM card_pivots WHERE pipeline_id = ? AND sort_card >= ?")
    .pluck()
    .all(pipelineId, from) as number[];
  db.prepare("UPDATE card_pivots SET sort_card = sort_card + 1 WHERE pipeline_id = ? AND sort_card >= ?").run(pipelineId, from);
  return ids;
}

export function nextSortInColumn(db: Db, pipelineId: number): number {
  return db.prepare("SELECT COALESCE(MAX(sort_card) + 1, 0) FROM card_pivots WHERE pipeline_id = ?").pluck().get(pipelineId) as number;
}

/**
 * The environments a card belongs to: those it is linked into, else those of
 * its nearest linked ancestor (subtasks and checklist items live on their
 * task's boards), else the environment of the template it is the card of.
 */
export function environmentsOfCardTree(db: Db, cardId: number): number[] {
  const linked = linkedEnvironmentsOfTree(db, cardId);
  if (linked.length > 0) return linked;
  const template = templateEnvironmentOfTree(db, cardId);
  return template === undefined ? [] : [template];
}

function linkedEnvironmentsOfTree(db: Db, cardId: number): number[] {
  return db
    .prepare(
      `WITH RECURSIVE up(id, depth) AS (
         SELECT ?, 0
         UNION ALL SELECT c.parent_card_id, up.depth + 1 FROM cards c JOIN up ON c.id = up.id
         WHERE c.parent_card_id IS NOT NULL AND up.depth < 1000
       )
       SELECT DISTINCT p.environment_id FROM card_pivots p JOIN up ON p.card_id = up.id
       WHERE up.depth = (SELECT MIN(u.depth) FROM up u JOIN card_pivots q ON q.card_id = u.id)`,
    )
    .pluck()
    .all(cardId) as number[];
}

/** The card and every card below it (subtasks, their subtasks ...), the card first. */
export function subtreeIds(db: Db, cardId: number): number[] {
  return db
    .prepare(
      `WITH RECURSIVE down(id, depth) AS (
         SELECT ?, 0
         UNION ALL SELECT c.id, down.depth + 1 FROM cards c JOIN down ON c.parent_card_id = down.id WHERE down.depth < 1000
       ) SELECT id FROM down ORDER BY depth`,
    )
    .pluck()
    .all(cardId) as number[];
}

/** Ancestors of a card from the top down. */
export function ancestorsOf(db: Db, cardId: number): CardRow[] {
  const out: CardRow[] = [];
  let current = cardById(db, cardId);
  const seen = new Set<number>();
  while (current?.parent_card_id && !seen.has(current.parent_card_id)) {
    seen.add(current.parent_card_id);
    current = cardById(db, current.parent_card_id);
    if (current) out.unshift(current);
  }
  return out;
}

export interface ChildFilter {
  parentId: number;
  checklist: 0 | 1;
  search?: string;
  status?: "pending" | "completed";
  /** A column and direction the caller sorts by; the siblings' own order otherwise. */
  order?: { by: ChildSort; direction: "asc" | "desc" };
}

export type ChildSort = "sort_card" | "created_at" | "date_conclusion" | "priority" | "start_date" | "title";

// Priorities rank from the most urgent; cards without one come last.
const PRIORITY_RANK = `CASE lower(priority) WHEN 'urgente' THEN 0 WHEN 'alta' THEN 1 WHEN 'média' THEN 2 WHEN 'media' THEN 2 WHEN 'baixa' THEN 3 ELSE 4 END`;
const SORT_COLUMNS: Record<ChildSort, string> = {
  sort_card: "sort",
  created_at: "created_at",
  date_conclusion: "date_conclusion",
  priority: PRIORITY_RANK,
  start_date: "due_date",
  title: "title COLLATE NOCASE",
};

function childOrder(f: ChildFilter): string {
  if (!f.order) return "sort, id";
  const direction = f.order.direction === "desc" ? "DESC" : "ASC";
  return `${SORT_COLUMNS[f.order.by]} ${direction}, sort, id`;
}

function childWhere(f: ChildFilter): { sql: string; args: unknown[] } {
  const where = ["parent_card_id = ?", "checklist = ?", "deleted_at IS NULL"];
  const args: unknown[] = [f.parentId, f.checklist];
  if (f.search) {
    where.push("title LIKE ? ESCAPE '\\'");
    args.push(`%${f.search.replace(/[\\%_]/g, (ch) => `\\${ch}`)}%`);
  }
  if (f.status === "pending") where.push("date_conclusion IS NULL");
  if (f.status === "completed") where.push("date_conclusion IS NOT NULL");
  return { sql: where.join(" AND "), args };
}

/** One page of a card's subtasks or checklist items, in their order. */
export function childrenPage(db: Db, f: ChildFilter, page: number, perPage: number): { rows: CardRow[]; total: number } {
  const { sql, args } = childWhere(f);
  const total = db.prepare(`SELECT COUNT(*) FROM cards WHERE ${sql}`).pluck().get(...args) as number;
  const rows = db
    .prepare(`SELECT * FROM cards WHERE ${sql} ORDER BY ${childOrder(f)} LIMIT ? OFFSET ?`)
    .all(...args, perPage, (page - 1) * perPage) as CardRow[];
  return { rows, total };
}

export function childCounts(db: Db, parentId: number, checklist: 0 | 1): { pending: number; done: number } {
  const row = db
    .prepare(
      `SELECT COALESCE(SUM(date_conclusion IS NULL), 0) AS pending, COALESCE(SUM(date_conclusion IS NOT NULL), 0) AS done
       FROM cards WHERE parent_card_id = ? AND checklist = ? AND deleted_at IS NULL`,
    )
    .get(parentId, checklist) as { pending: number; done: number };
  return row;
}

/** A place before every child of the same kind (a checklist item created "at the top"). */
export function firstChildSort(db: Db, parentId: number, checklist: 0 | 1): number {
  return db.prepare("SELECT COALESCE(MIN(sort) - 1, 0) FROM cards WHERE parent_card_id = ? AND checklist = ? AND deleted_at IS NULL").pluck().get(parentId, checklist) as number;
}

export function nextChildSort(db: Db, parentId: number): number {
  return db.prepare("SELECT COALESCE(MAX(sort) + 1, 0) FROM cards WHERE parent_card_id = ?").pluck().get(parentId) as number;
}

/** Open descendants of a card, each with its depth below it (1 for a child). */
export function openDescendants(db: Db, cardId: number, checklist: 0 | 1): (CardRow & { depth: number })[] {
  return db
    .prepare(
      `WITH RECURSIVE down(id, depth) AS (
         SELECT ?, 0
         UNION ALL SELECT c.id, down.depth + 1 FROM cards c JOIN down ON c.parent_card_id = down.id
         WHERE c.deleted_at IS NULL AND down.depth < 1000
       )
       SELECT c.*, down.depth FROM cards c JOIN down ON c.id = down.id
       WHERE down.depth > 0 AND c.checklist = ? AND c.date_conclusion IS NULL ORDER BY down.depth, c.sort, c.id`,
    )
    .all(cardId, checklist) as (CardRow & { depth: number })[];
}

export function setConclusion(db: Db, ids: number[], conclusion: string | null, progress: string | null, stamp: string): void {
  const run = db.prepare("UPDATE cards SET date_conclusion = ?, progress = ?, status_changed_at = ?, updated_at = ? WHERE id = ?");
  for (const id of ids) run.run(conclusion, progress, stamp, stamp, id);
}

export function setContent(db: Db, id: number, content: string, stamp: string): void {
  db.prepare("UPDATE cards SET content = ?, updated_at = ? WHERE id = ?").run(content, stamp, id);
}

/** Puts cards in the trash; one already there keeps the time it went, so restoring a later deletion leaves it there. */
export function trashCards(db: Db, ids: number[], stamp: string): void {
  const run = db.prepare("UPDATE cards SET deleted_at = ?, updated_at = ? WHERE id = ? AND deleted_at IS NULL");
  for (const id of ids) run.run(stamp, stamp, id);
}

/** The card and those below it that went to the trash in the same deletion (same stamp). */
export function trashedWith(db: Db, cardId: number, stamp: string): number[] {
  const ids = subtreeIds(db, cardId);
  const read = db.prepare("SELECT deleted_at FROM cards WHERE id = ?").pluck();
  return ids.filter((id) => read.get(id) === stamp);
}

export function restoreCards(db: Db, ids: number[], stamp: string): void {
  const run = db.prepare("UPDATE cards SET deleted_at = NULL, updated_at = ? WHERE id = ?");
  for (const id of ids) run.run(stamp, id);
}

/** Removes a card for good; its subtasks, links and responsible people go with it. */
export function destroyCard(db: Db, id: number): void {
  db.prepare("DELETE FROM cards WHERE id = ?").run(id);
}

export function setResponsables(db: Db, cardId: number, userIds: number[]): void {
  const add = db.prepare("INSERT OR IGNORE INTO card_responsables (card_id, user_id) VALUES (?, ?)");
  for (const userId of userIds) add.run(cardId, userId);
}

export function removeResponsables(db: Db, cardId: number, userIds: number[]): void {
  const remove = db.prepare("DELETE FROM card_responsables WHERE card_id = ? AND user_id = ?");
  for (const userId of userIds) remove.run(cardId, userId);
}

export function responsablesOf(db: Db, cardId: number) {
  return db
    .prepare(
      `SELECT u.id, u.id AS user_id, u.uuid, u.name, u.email, u.color, r.role FROM card_responsables r JOIN users u ON u.id = r.user_id
       WHERE r.card_id = ? ORDER BY u.name`,
    )
    .all(cardId) as { id: number; user_id: number; uuid: string; name: string; email: string; color: string | null; role: string | null }[];
}

/** A column entry: one placement with the card under `card`. */
export function pivotEntry(p: CardPivotRow, card: CardAnswer) {
  return Object.assign(toWirePivot(p), { card });
}

/** The siblings of a subtask or checklist item (same parent, same kind), in their order. */
export function siblingsOf(db: Db, card: CardRow): CardRow[] {
  return db
    .prepare("SELECT * FROM cards WHERE parent_card_id = ? AND checklist = ? AND deleted_at IS NULL ORDER BY sort, id")
    .all(card.parent_card_id, card.checklist) as CardRow[];
}

export function setSort(db: Db, id: number, sort: number, stamp: string): void {
  db.prepare("UPDATE cards SET sort = ?, updated_at = ? WHERE id = ?").run(sort, stamp, id);
}

/** Live cards of a company whose title holds `search` (templates' own cards aside), most recently changed first. */
export function companyCards(db: Db, enterpriseId: number, search: string): CardRow[] {
  return db
    .prepare(
      `SELECT * FROM cards c WHERE enterprise_id = ? AND deleted_at IS NULL AND title LIKE ? ESCAPE '\\' AND ${notTemplateCard("c")}
       ORDER BY updated_at DESC, id DESC`,
    )
    .all(enterpriseId, `%${search.replace(/[\\%_]/g, (ch) => `\\${ch}`)}%`) as CardRow[];
}
