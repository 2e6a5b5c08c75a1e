// Reads of the local database that fill the board caches before the service
// answers, and the write-back of every service page into it.
import Dexie from "dexie";
import { localDb, seedLocalCards, seedLocalColumns, stripLocalFields, type LocalDatabase, type LocalRow } from "../../core/db";
import type { BoardCardEntry, BoardPipeline } from "./board-types";

type Obj = Record<string, unknown>;
type Id = number | string | null | undefined;

/** Ids as the local indexes hold them: the service's numbers. */
function indexId(id: Id): number | string | undefined {
  if (id === null || id === undefined || id === "") return undefined;
  const n = typeof id === "string" && /^\d+$/.test(id) ? Number(id) : id;
  return n;
}

const live = (row: LocalRow) => row.deleted !== 1;

/** The environment's columns in `sort` order, rows marked deleted left out, local fields stripped. */
export async function readLocalColumns(environmentId: Id, db: LocalDatabase = localDb): Promise<BoardPipeline[]> {
  const env = indexId(environmentId);
  if (env === undefined) return [];
  const rows = await db.pipelines.where("[environment_id+sort]").between([env, Dexie.minKey], [env, Dexie.maxKey]).toArray();
  return rows.filter(live).map((row) => stripLocalFields(row) as unknown as BoardPipeline);
}

function columnRange(db: LocalDatabase, column: number | string) {
  return db.cardPivots.where("[pipeline_id+sort_card]").between([column, Dexie.minKey], [column, Dexie.maxKey]);
}

/**
 * The stored cards of the links, live ones only, by service id. One lookup per card, all at once: a lookup
 * of many keys walks a cursor, one step after the other, and on a busy start each step waits its turn on
 * the main thread.
 */
async function liveCardsOf(links: readonly LocalRow[], db: LocalDatabase): Promise<Map<number, LocalRow>> {
  const ids = [...new Set(links.map((l) => l.card_id as number))];
  const cards = (await Promise.all(ids.map((id) => db.cards.where("serverId").equals(id).toArray()))).flat();
  return new Map(cards.filter(live).map((c) => [c.serverId, c]));
}

const entriesOf = (links: readonly LocalRow[], cards: Map<number, LocalRow>): BoardCardEntry[] =>
  links.flatMap((link) => {
    const card = cards.get(link.card_id as number);
    return card ? [entryOf(link, card)] : [];
  });

/** A column's first entries and how many live links it has in all. */
export interface LocalColumnPage {
  entries: BoardCardEntry[];
  total: number;
}

/** A link row the column's ordered index holds: one with a `sort_card` a key can be made of. */
const inOrderIndex = (row: LocalRow) => (typeof row.sort_card === "number" && !Number.isNaN(row.sort_card)) || typeof row.sort_card === "string";

/**
 * Each column's first `limit` entries in `sort_card` order, each with its
 * stored card (a link whose card is missing or deleted is left out), and its
 * live link count. The cards of every column come in one read, and the counts
 * from the index alone less the few links marked deleted, so the rows of the
 * pages further down are never read.
 */
export function readLocalColumnPages(columnIds: readonly Id[], limit: number, db: LocalDatabase = localDb): Promise<LocalColumnPage[]> {
  return inOneRead(db, async () => columnPagesOf(columnIds, limit, await deletedLinks(db), db));
}

/**
 * Runs `read` in one read transaction of the board's tables: its many lookups then go out together
 * instead of each in a transaction of its own, opened and settled one after the other on a busy main
 * thread, and they all see the disk as it was when the read began.
 */
export function inOneRead<T>(db: LocalDatabase, read: () => Promise<T>): Promise<T> {
  return db.transaction("r", [db.environments, db.pipelines, db.cardPivots, db.cards], read);
}

// async: a lookup that throws at once becomes this read's rejection, beside the columns' own
const deletedLinks = async (db: LocalDatabase) => db.cardPivots.where("deleted").equals(1).toArray();

async function columnPagesOf(columnIds: readonly Id[], limit: number, deleted: readonly LocalRow[], db: LocalDatabase): Promise<LocalColumnPage[]> {
  const columns = columnIds.map(indexId);
  const deletedIn = (column: number | string) => deleted.filter((row) => row.pipeline_id === column && inOrderIndex(row)).length;
  // A column's first rows plus as many as it has marked deleted hold its first `limit` live ones: read as
  // one plain range each, where a filtered range would walk a cursor row by row.
  const [linkLists, indexed] = await Promise.all([
    Promise.all(columns.map(async (c) => (c === undefined ? [] : (await columnRange(db, c).limit(limit + deletedIn(c)).toArray()).filter(live).slice(0, limit)))),
    Promise.all(columns.map((c) => (c === undefined ? 0 : columnRange(db, c).count()))),
  ]);
  const cards = await liveCardsOf(linkLists.flat(), db);
  // live links per column: the ordered index's count of the column, less its links marked deleted
  return columns.map((c, i) => ({ entries: entriesOf(linkLists[i]!, cards), total: c === undefined ? 0 : indexed[i]! - deletedIn(c) }));
}

/** An environment's stored columns and, beside each, its first page as the disk holds it. */
export interface LocalBoard {
  environmentId: number | string;
  columns: BoardPipeline[];
  pages: LocalColumnPage[];
}

/** The environment's stored board with every column's first `limit` entries; null when no column is stored. */
export function readLocalBoard(environmentId: Id, limit: number, db: LocalDatabase = localDb): Promise<LocalBoard | null> {
  return inOneRead(db, async () => {
    // the links marked deleted are read beside the columns: the pages' ranges need both
    const [columns, deleted] = await Promise.all([readLocalColumns(environmentId, db), deletedLinks(db)]);
    if (columns.length === 0) return null;
    const pages = await columnPagesOf(
      columns.map((column) => column.id),
      limit,
      deleted,
      db,
    );
    return { environmentId: environmentId as number | string, columns, pages };
  });
}

/** A board entry from a stored link and its card. */
function entryOf(link: LocalRow, card: LocalRow): BoardCardEntry {
  const entry: BoardCardEntry = {
    card_pivot_id: (link.serverId ?? link.id) as number,
    card_id: link.card_id as number,
    pipeline_id: link.pipeline_id as number,
    environment_id: link.environment_id as number,
    default_environment: (link.default_environment as number | undefined) ?? 0,
    sort_card: link.sort_card as number,
    card: stripLocalFields(card) as Obj,
  };
  if (link.client_key !== undefined && link.client_key !== null) entry.client_key = link.client_key as string;
  return entry;
}

/** The stored entry of one link (by its service id), unless it or its card is missing or deleted. */
export async function readLocalCardEntry(cardPivotId: number, db: LocalDatabase = localDb): Promise<BoardCardEntry | undefined> {
  const link = await db.cardPivots.where("serverId").equals(cardPivotId).first();
  if (!link || !live(link)) return undefined;
  const card = await db.cards.where("serverId").equals(link.card_id as number).first();
  return card && live(card) ? entryOf(link, card) : undefined;
}

/** Each column of a board answer, with its first card page, under the environment asked for. */
export function writeLocalColumns(environmentId: number | string, columns: readonly unknown[], db: LocalDatabase = localDb): void {
  const env = indexId(environmentId) ?? environmentId;
  const rows = columns.filter((c): c is Obj => typeof c === "object" && c !== null).map((c) => ({ ...c, environment_id: env }));
  seedLocalColumns(env as number, rows, db);
}

const isServiceId = (v: unknown) => typeof v === "number" && Number.isInteger(v) && v > 0;

/**
 * The cards and links of a page, for the column and environment asked for.
 * An entry made on this page (no service link id yet) is not written.
 */
export function writeLocalCards(columnId: Id, environmentId: Id, entries: readonly unknown[], db: LocalDatabase = localDb): void {
  const pipelineId = indexId(columnId);
  const env = indexId(environmentId);
  const confirmed = entries.filter((e) => {
    const entry = e as Obj | null;
    return entry !== null && typeof entry === "object" && isServiceId(entry.card_pivot_id) && isServiceId((entry.card as Obj | undefined)?.id);
  });
  if (confirmed.length === 0) return;
  seedLocalCards(
    { ...(typeof pipelineId === "number" ? { pipelineId } : {}), ...(typeof env === "number" ? { environmentId: env } : {}) },
    confirmed,
    db,
  );
}
