import type { Db } from "../db/database.js";
import type { EnvironmentRow, PipelineRow } from "./boards.js";
import { notTemplateCard } from "./card-models.js";
import { restoreCards, subtreeIds, trashedWith } from "./card-writes.js";
import type { CardPivotRow } from "./cards.js";

/** The company trash: what each list may be searched and sorted by, its pages, and the deletions for good. */

export type TrashList = "cards" | "pipelines" | "environments" | "notes";
export const TRASH_LISTS: readonly TrashList[] = ["cards", "pipelines", "environments", "notes"];

/** The columns a list sorts by, by the name the query gives; nothing else reaches the SQL text. */
export const TRASH_SORTS = {
  cards: { deleted_at: "c.deleted_at", title: "c.title COLLATE NOCASE", created_at: "c.created_at" },
  pipelines: { deleted_at: "p.deleted_at", name: "p.name COLLATE NOCASE", created_at: "p.created_at" },
  environments: { deleted_at: "e.deleted_at", name: "e.name COLLATE NOCASE", created_at: "e.created_at" },
  // a note in the trash is changed no more, so its last change is when it went there
  notes: { deleted_at: "n.updated_at", title: "COALESCE(NULLIF(n.title, ''), n.info) COLLATE NOCASE", created_at: "n.created_at" },
} as const satisfies Record<TrashList, Record<string, string>>;

export type TrashSort<L extends TrashList> = keyof (typeof TRASH_SORTS)[L];

interface ListShape {
  from: string;
  alias: string;
  deletedAt: string;
  /** The text a search matches: the title the trash shows for the row. */
  text: string;
}

const SHAPES: Record<TrashList, ListShape> = {
  cards: { from: "cards c", alias: "c", deletedAt: "c.deleted_at", text: "c.title" },
  pipelines: { from: "pipelines p", alias: "p", deletedAt: "p.deleted_at", text: "p.name" },
  environments: { from: "environments e", alias: "e", deletedAt: "e.deleted_at", text: "e.name" },
  notes: { from: "notes n", alias: "n", deletedAt: "n.updated_at", text: "COALESCE(NULLIF(n.title, ''), n.info)" },
};

export interface TrashFilter {
  /** The rows the caller may restore; nothing else is listed. */
  ids: readonly number[];
  /** Every word must be in the row's title. */
  words: readonly string[];
  /** First and last day ("yyyy-MM-dd") of the deletion. */
  from?: string;
  to?: string;
  /** Cards only: a responsible person. */
  responsible?: number;
  sort: string;
  order: "asc" | "desc";
  page: number;
  perPage: number;
}

const likeWord = (word: string) => `%${word.replace(/[\\%_]/g, (ch) => `\\${ch}`)}%`;

/** The ids of one page of a list, in its order, and how many rows the filter leaves. */
export function trashPage(db: Db, list: TrashList, f: TrashFilter): { ids: number[]; total: number } {
  const shape = SHAPES[list];
  const sorts: Record<string, string> = TRASH_SORTS[list];
  const sortColumn = sorts[f.sort];
  if (!sortColumn) throw new Error(`unknown sort ${f.sort} of the ${list} trash`);
  const where = [`${shape.alias}.id IN (SELECT value FROM json_each(?))`];
  const args: unknown[] = [JSON.stringify(f.ids)];
  for (const word of f.words) {
    where.push(`${shape.text} LIKE ? ESCAPE '\\'`);
    args.push(likeWord(word));
  }
  if (f.from) {
    where.push(`${shape.deletedAt} >= ?`);
    args.push(`${f.from} 00:00:00`);
  }
  if (f.to) {
    where.push(`${shape.deletedAt} <= ?`);
    args.push(`${f.to} 23:59:59`);
  }
  if (f.responsible !== undefined && list === "cards") {
    where.push("EXISTS (SELECT 1 FROM card_responsables r WHERE r.card_id = c.id AND r.user_id = ?)");
    args.push(f.responsible);
  }
  const body = `FROM ${shape.from} WHERE ${where.join(" AND ")}`;
  const total = db.prepare(`SELECT COUNT(*) ${body}`).pluck().get(...args) as number;
  const direction = f.order === "asc" ? "ASC" : "DESC";
  const ids = db
    .prepare(`SELECT ${shape.alias}.id ${body} ORDER BY ${sortColumn} ${direction}, ${shape.alias}.id ${direction} LIMIT ? OFFSET ?`)
    .pluck()
    .all(...args, f.perPage, (f.page - 1) * f.perPage) as number[];
  return { ids, total };
}

// ---- what may be in each list -----------------------------------------------------------

/**
 * Ids of the trashed cards of the company that are trash entries of their
 * own: a task, or a subtask deleted while its task stayed. What went with a
 * deleted task comes back with it, and template cards are no one's trash.
 * Ids only: whole rows of a large trash cost far more to read than the list
 * needs.
 */
export function trashedCardIdsOf(db: Db, enterpriseId: number): number[] {
  return db
    .prepare(
      `SELECT c.id FROM cards c LEFT JOIN cards parent ON parent.id = c.parent_card_id
        WHERE c.enterprise_id = ? AND c.deleted_at IS NOT NULL AND (c.parent_card_id IS NULL OR parent.deleted_at IS NULL)
          AND ${notTemplateCard("c")}`,
    )
    .pluck()
    .all(enterpriseId) as number[];
}

/**
 * The environments of each trashed card entry of the company: those of the
 * nearest card of its tree that has a placement, as `environmentsOfCardTree`
 * finds them, read for the whole trash at once. Entries placed nowhere (a
 * private task, a template's card) are left out.
 */
export function trashedCardEnvironments(db: Db, enterpriseId: number): Map<number, number[]> {
  const rows = db
    .prepare(
      `WITH RECURSIVE up(entry, id, depth) AS (
         SELECT c.id, c.id, 0 FROM cards c LEFT JOIN cards parent ON parent.id = c.parent_card_id
          WHERE c.enterprise_id = ? AND c.deleted_at IS NOT NULL AND (c.parent_card_id IS NULL OR parent.deleted_at IS NULL)
            AND ${notTemplateCard("c")}
         UNION ALL SELECT up.entry, c.parent_card_id, up.depth + 1 FROM cards c JOIN up ON c.id = up.id
          WHERE c.parent_card_id IS NOT NULL AND up.depth < 1000
       ),
       placed AS (SELECT DISTINCT up.entry, up.depth, p.environment_id FROM up JOIN card_pivots p ON p.card_id = up.id),
       nearest AS (SELECT entry, MIN(depth) AS depth FROM placed GROUP BY entry)
       SELECT placed.entry, placed.environment_id FROM placed JOIN nearest ON nearest.entry = placed.entry AND nearest.depth = placed.depth`,
    )
    .all(enterpriseId) as Array<{ entry: number; environment_id: number }>;
  const places = new Map<number, number[]>();
  for (const { entry, environment_id } of rows) {
    const list = places.get(entry);
    if (list) list.push(environment_id);
    else places.set(entry, [environment_id]);
  }
  return places;
}

/** Trashed columns of the company's live environments; those of a trashed environment come back with it. */
export function trashedPipelinesOf(db: Db, enterpriseId: number): PipelineRow[] {
  return db
    .prepare(
      `SELECT p.*, e.enterprise_id FROM pipelines p JOIN environments e ON e.id = p.environment_id
        WHERE e.enterprise_id = ? AND e.deleted_at IS NULL AND p.deleted_at IS NOT NULL`,
    )
    .all(enterpriseId) as PipelineRow[];
}

export function trashedEnvironmentsOf(db: Db, enterpriseId: number): EnvironmentRow[] {
  return db.prepare("SELECT * FROM environments WHERE enterprise_id = ? AND deleted_at IS NOT NULL").all(enterpriseId) as EnvironmentRow[];
}

/** The user's own notes in the trash. */
export function trashedNoteIdsOf(db: Db, enterpriseId: number, userId: number): number[] {
  return db.prepare("SELECT id FROM notes WHERE enterprise_id = ? AND user_id = ? AND status = 'Excluida'").pluck().all(enterpriseId, userId) as number[];
}

// ---- rows as the lists show them ----------------------------------------------------------

export interface TrashPlacement {
  pipeline_id: number;
  environment_id: number;
  default_environment: number;
  environment: { name: string; uuid: string; photo: string; color: string | null };
  column: { name: string; photo: string | null; color: string | null };
}

/** The placements of a card on boards, with their environment and column. */
export function placementsOf(db: Db, cardId: number): TrashPlacement[] {
  const rows = db
    .prepare(
      `SELECT p.pipeline_id, p.environment_id, p.default_environment, e.name AS env_name, e.uuid AS env_uuid, e.photo AS env_photo,
              e.color AS env_color, l.name AS col_name, l.photo AS col_photo, l.color AS col_color
         FROM card_pivots p JOIN environments e ON e.id = p.environment_id JOIN pipelines l ON l.id = p.pipeline_id
        WHERE p.card_id = ? ORDER BY p.default_environment DESC, p.id`,
    )
    .all(cardId) as {
    pipeline_id: number;
    environment_id: number;
    default_environment: number;
    env_name: string;
    env_uuid: string;
    env_photo: string;
    env_color: string | null;
    col_name: string;
    col_photo: string | null;
    col_color: string | null;
  }[];
  return rows.map((r) => ({
    pipeline_id: r.pipeline_id,
    environment_id: r.environment_id,
    default_environment: r.default_environment,
    environment: { name: r.env_name, uuid: r.env_uuid, photo: r.env_photo, color: r.env_color },
    column: { name: r.col_name, photo: r.col_photo, color: r.col_color },
  }));
}

/** Live cards linked into a column. */
export function liveCardCountOfColumn(db: Db, pipelineId: number): number {
  return db
    .prepare("SELECT COUNT(DISTINCT p.card_id) FROM card_pivots p JOIN cards c ON c.id = p.card_id WHERE p.pipeline_id = ? AND c.deleted_at IS NULL")
    .pluck()
    .get(pipelineId) as number;
}

// ---- back from the trash, and deletions for good --------------------------------------------

/** Every card-column link of an environment. */
export function pivotsOfEnvironment(db: Db, environmentId: number): CardPivotRow[] {
  return db.prepare("SELECT * FROM card_pivots WHERE environment_id = ? ORDER BY id").all(environmentId) as CardPivotRow[];
}

/** Back at the place it had, among the columns as they are now. */
export function untrashPipelineInPlace(db: Db, id: number, stamp: string): void {
  db.prepare("UPDATE pipelines SET deleted_at = NULL, updated_at = ? WHERE id = ?").run(stamp, id);
}

/**
 * Brings a trashed environment back with the cards that went to the trash
 * with it (same deletion time); cards deleted before stay in the trash.
 * Answers the cards restored.
 */
export function untrashEnvironment(db: Db, env: EnvironmentRow, stamp: string): number[] {
  const restored = new Set<number>();
  if (env.deleted_at) {
    const linked = db.prepare("SELECT DISTINCT card_id FROM card_pivots WHERE environment_id = ?").pluck().all(env.id) as number[];
    for (const id of linked) for (const back of trashedWith(db, id, env.deleted_at)) restored.add(back);
  }
  restoreCards(db, [...restored], stamp);
  db.prepare("UPDATE environments SET deleted_at = NULL, updated_at = ? WHERE id = ?").run(stamp, env.id);
  return [...restored];
}

export interface Destroyed {
  /** Every card removed, those below the removed ones included. */
  cards: number[];
  pivots: CardPivotRow[];
}

/** Cards linked only where `scope` says (a column, an environment), with what is below them, and the links gone with the place. */
function cardsOnlyIn(db: Db, scope: "pipeline_id" | "environment_id", id: number): Destroyed {
  const only = db
    .prepare(
      `SELECT DISTINCT p.card_id FROM card_pivots p
        WHERE p.${scope} = ? AND NOT EXISTS (SELECT 1 FROM card_pivots q WHERE q.card_id = p.card_id AND q.${scope} <> ?)`,
    )
    .pluck()
    .all(id, id) as number[];
  const cards = new Set<number>();
  for (const cardId of only) for (const below of subtreeIds(db, cardId)) cards.add(below);
  const pivots = db.prepare(`SELECT * FROM card_pivots WHERE ${scope} = ?`).all(id) as CardPivotRow[];
  const otherPivots = [...cards].flatMap((cardId) => db.prepare(`SELECT * FROM card_pivots WHERE card_id = ? AND ${scope} <> ?`).all(cardId, id) as CardPivotRow[]);
  return { cards: [...cards], pivots: [...pivots, ...otherPivots] };
}

const destroyCards = (db: Db, ids: number[]) => {
  const remove = db.prepare("DELETE FROM cards WHERE id = ?");
  for (const id of ids) remove.run(id);
};

/**
 * Removes a column for good with the cards that were only in it; cards
 * placed on other columns too just lose this place.
 */
export function destroyPipeline(db: Db, id: number): Destroyed {
  const gone = cardsOnlyIn(db, "pipeline_id", id);
  destroyCards(db, gone.cards);
  db.prepare("DELETE FROM pipelines WHERE id = ?").run(id);
  return gone;
}

/**
 * Removes an environment for good: its columns, the cards placed only on it,
 * its templates' cards and everything that hangs on the environment.
 */
export function destroyEnvironment(db: Db, id: number): Destroyed {
  const gone = cardsOnlyIn(db, "environment_id", id);
  const templates = db.prepare("SELECT card_id FROM card_models WHERE environment_id = ?").pluck().all(id) as number[];
  const cards = new Set(gone.cards);
  for (const cardId of templates) for (const below of subtreeIds(db, cardId)) cards.add(below);
  destroyCards(db, [...cards]);
  db.prepare("DELETE FROM environments WHERE id = ?").run(id);
  return { cards: [...cards], pivots: gone.pivots };
}
