// The local-first fill of the board caches: for the plain default view the
// board answer and a column's first page are put into the cache from the
// local database, stamped stale so the service request still runs and
// replaces them. A seed never overwrites data already cached.
import type { QueryClient, QueryKey } from "@tanstack/react-query";
import type { PendingAction } from "../../outbox";
import { localDb, type LocalDatabase } from "../../core/db";
import { BOARD_PAGE_SIZE, type BoardView, type ColumnCardPage, type ColumnPages, type EnvironmentBoard } from "./board-types";
import { boardSeedDiagnostics, type BoardSeedDiagnostics, type SeedOutcome, type SeedSource } from "./seed-diagnostics";
import { canSeedLocally } from "./seed-rule";
import { readLocalBoard, readLocalColumnPages, type LocalBoard, type LocalColumnPage } from "./local-board";
import { peekEarlyBoardRead, takeEarlyBoardRead } from "./early-board-read";
import { overlayBoardColumns, overlayColumnPage } from "./open-actions";
import { columnQueryKey } from "./query-keys";

export interface SeedParts {
  client: QueryClient;
  db?: LocalDatabase;
  diagnostics?: BoardSeedDiagnostics;
  /** The outbox's open actions, laid over what the disk holds (none when absent). */
  openActions?: () => Promise<readonly PendingAction[]>;
}

const openActionsOf = async (parts: SeedParts) => (parts.openActions ? await parts.openActions() : []);

export interface SeedTarget {
  key: QueryKey;
  /** The environment (board) or column (column page) seeded; absent means nothing to seed. */
  target: number | string | null | undefined;
  environmentId?: number | string | null;
  /** The view as it is sent: order and sort field as the key holds them. */
  view: BoardView;
}

const errorText = (e: unknown) => (e instanceof Error ? e.message : String(e));

/**
 * Runs one seeding step. `read` answers the data to cache and the log's
 * detail, or null when the disk had nothing; the cache is checked before and
 * after the read and a cancelled run is dropped without a trace.
 */
async function runSeed(
  parts: SeedParts,
  source: SeedSource,
  seed: SeedTarget,
  isCancelled: () => boolean,
  read: () => Promise<{ data: unknown; detail: Record<string, unknown>; more?: Array<[QueryKey, unknown]>; times?: Record<string, number> } | null>,
): Promise<SeedOutcome | undefined> {
  const diagnostics = parts.diagnostics ?? boardSeedDiagnostics;
  const now = () => diagnostics.now();
  const alvo = seed.target ?? 0;
  const log = (resultado: SeedOutcome, detalhe?: unknown, tempos?: Record<string, number>) => {
    const entry = diagnostics.appendSeedLog({ fonte: source, alvo, resultado, ...(detalhe !== undefined ? { detalhe } : {}), ...(tempos ? { tempos } : {}) });
    if (tempos) diagnostics.measureSeedPaint(entry);
    return resultado;
  };
  if (seed.target === null || seed.target === undefined || seed.target === "") return log("sem-alvo");
  if (!canSeedLocally(seed.view)) return log("bloqueado-por-visao", { visao: seed.view });
  if (parts.client.getQueryData(seed.key) !== undefined) return log("cache-ocupado");
  const started = now();
  try {
    const found = await read();
    if (isCancelled()) return undefined;
    if (!found) return log("disco-vazio");
    if (parts.client.getQueryData(seed.key) !== undefined) return log("cache-ocupado", { depoisDoDisco: true });
    // update time 0: stale at once, so the service request runs and replaces it
    parts.client.setQueryData(seed.key, found.data, { updatedAt: 0 });
    // in the same turn, so the view draws them with the data above
    for (const [key, data] of found.more ?? []) {
      if (parts.client.getQueryData(key) === undefined) parts.client.setQueryData(key, data, { updatedAt: 0 });
    }
    return log("semeado", found.detail, { efeitoEm: Math.round(started), leituraMs: Math.round(now() - started), ...found.times });
  } catch (error) {
    if (isCancelled()) return undefined;
    return log("erro", { erro: errorText(error) });
  }
}

/** What a board seed puts into the cache: the board answer, and each column's first page where it has cards. */
interface BoardSeedData {
  board: EnvironmentBoard;
  columns: Array<[columnId: number | string, pages: ColumnPages]>;
}

/** The stored columns and first pages with the outbox's open actions laid over them. */
async function boardSeedData(environmentId: unknown, local: LocalBoard, actions: readonly PendingAction[], db: LocalDatabase): Promise<BoardSeedData> {
  const stored = local.columns;
  const [pipelines, pages] = await Promise.all([
    overlayBoardColumns(stored, { actions, plainView: true }, db),
    Promise.all(local.pages.map((page, i) => columnPages(stored[i]!.id, page, actions, db))),
  ]);
  const columns = stored.flatMap((column, i): BoardSeedData["columns"] => {
    const data = pages[i];
    return data ? [[column.id, data]] : [];
  });
  return { board: { environment_id: environmentId as number, pipelines }, columns };
}

const columnEntriesOf = (data: BoardSeedData, seed: SeedTarget): Array<[QueryKey, unknown]> =>
  data.columns.map(([columnId, pages]) => [columnQueryKey(seed.target, columnId, seed.view, BOARD_PAGE_SIZE), pages]);

/**
 * The board answer of an environment from its stored columns, each holding
 * the first card page it last came with; and, read beside them, every
 * column's first page, so the columns draw their tiles with the board rather
 * than each after its own read.
 */
export function seedBoardFromLocal(parts: SeedParts, seed: SeedTarget, isCancelled: () => boolean = () => false) {
  return runSeed(parts, "board", seed, isCancelled, async () => {
    const db = parts.db ?? localDb;
    const [local, actions] = await Promise.all([
      takeEarlyBoardRead(seed.target, db).then(async (early) => ({ early: early !== undefined, board: early ?? (await readLocalBoard(seed.target, BOARD_PAGE_SIZE, db)) })),
      openActionsOf(parts),
    ]);
    if (!local.board) return null;
    const data = await boardSeedData(seed.target, local.board, actions, db);
    // lidoAntes: the read begun as the kanban module loaded was taken
    return { data: data.board, detail: { colunas: data.board.pipelines.length }, more: columnEntriesOf(data, seed), ...(local.early ? { times: { lidoAntes: 1 } } : {}) };
  });
}

/** A board seed made from the early read before the application's first render, waiting for the board's render to take it. */
interface PreparedSeed {
  environmentId: string;
  db: LocalDatabase;
  data: BoardSeedData;
  fresh: () => boolean;
  readyAt: number;
}

let prepared: PreparedSeed | undefined;

/**
 * Once the early read is in, lays the outbox's open actions over it, so that the board's first render puts
 * its seed into the cache and draws the tiles with the frame: seeded in an effect, the board is drawn once
 * empty and again a few reads later. Nothing is kept when the read found no board or a write has landed since.
 */
export async function prepareEarlyBoardSeed(openActions: () => Promise<readonly PendingAction[]>, db: LocalDatabase = localDb): Promise<void> {
  prepared = undefined;
  const early = peekEarlyBoardRead(db);
  if (!early) return;
  const local = await early.read;
  if (!local) return;
  const data = await boardSeedData(local.environmentId, local, await openActions(), db);
  if (early.fresh()) prepared = { environmentId: String(local.environmentId), db, data, fresh: early.fresh, readyAt: boardSeedDiagnostics.now() };
}

/**
 * Puts the prepared seed into the cache, in the board's render, when it was made for this board, nothing has
 * been written since, the view is the plain one and the cache holds nothing yet. Answers whether it did;
 * otherwise the seed runs as an effect, as for any later board.
 */
export function seedPreparedBoard(parts: SeedParts, seed: SeedTarget): boolean {
  const db = parts.db ?? localDb;
  const ready = prepared;
  if (!ready || ready.db !== db || ready.environmentId !== String(seed.target ?? "")) return false;
  prepared = undefined;
  if (!ready.fresh() || !canSeedLocally(seed.view) || parts.client.getQueryData(seed.key) !== undefined) return false;
  // the early read is spent: a later seed of this board reads afresh
  void takeEarlyBoardRead(seed.target, db);
  const diagnostics = parts.diagnostics ?? boardSeedDiagnostics;
  const started = diagnostics.now();
  parts.client.setQueryData(seed.key, { ...ready.data.board, environment_id: seed.target as number }, { updatedAt: 0 });
  for (const [key, data] of columnEntriesOf(ready.data, seed)) {
    if (parts.client.getQueryData(key) === undefined) parts.client.setQueryData(key, data, { updatedAt: 0 });
  }
  // noRender: taken in the board's first render; prontoEm: when the prepared seed was ready
  const entry = diagnostics.appendSeedLog({
    fonte: "board",
    alvo: seed.target ?? 0,
    resultado: "semeado",
    detalhe: { colunas: ready.data.board.pipelines.length },
    tempos: { efeitoEm: Math.round(started), leituraMs: 0, lidoAntes: 1, noRender: 1, prontoEm: Math.round(ready.readyAt) },
  });
  diagnostics.measureSeedPaint(entry);
  return true;
}

/** A column's first page from its stored links and cards, the outbox's open actions laid over it; null when it has none. */
async function columnPages(columnId: unknown, read: LocalColumnPage, actions: readonly PendingAction[], db: LocalDatabase): Promise<ColumnPages | null> {
  const target = columnId as number | string;
  const cards = read.entries;
  if (cards.length === 0) return null;
  const total = Math.max(read.total, cards.length);
  const page: ColumnCardPage = {
    cards,
    currentPage: 1,
    lastPage: Math.ceil(total / BOARD_PAGE_SIZE),
    total,
    nextCursor: null,
    hasMore: cards.length < total,
  };
  return { pages: [await overlayColumnPage(target, page, { actions, plainView: true }, db)], pageParams: [1] };
}

/** A column's first page from its stored links and cards; off when the caller handed initial cards. */
export function seedColumnFromLocal(
  parts: SeedParts,
  seed: SeedTarget & { hasInitialCards?: boolean },
  isCancelled: () => boolean = () => false,
) {
  if (seed.hasInitialCards) {
    const diagnostics = parts.diagnostics ?? boardSeedDiagnostics;
    diagnostics.appendSeedLog({ fonte: "coluna", alvo: seed.target ?? 0, resultado: "cache-ocupado", detalhe: { semeadoPeloBoard: true } });
    return Promise.resolve<SeedOutcome>("cache-ocupado");
  }
  return runSeed(parts, "coluna", seed, isCancelled, async () => {
    const db = parts.db ?? localDb;
    const [read] = await readLocalColumnPages([seed.target], BOARD_PAGE_SIZE, db);
    const data = await columnPages(seed.target, read!, await openActionsOf(parts), db);
    if (!data) return null;
    return { data, detail: { cards: data.pages[0]!.cards.length, total: data.pages[0]!.total } };
  });
}
