// @vitest-environment node
import "fake-indexeddb/auto";
import { QueryClient } from "@tanstack/react-query";
import { afterEach, describe, expect, it } from "vitest";
import { LocalDatabase, generateUuid, toLocalRow } from "../../core/db";
import { seedBoardFromLocal, seedColumnFromLocal, type SeedParts } from "./board-seeding";
import { BoardSeedDiagnostics } from "./seed-diagnostics";
import { canSeedLocally } from "./seed-rule";
import { boardQueryKey, columnQueryKey } from "./query-keys";
import type { BoardView, ColumnPages, EnvironmentBoard } from "./board-types";

const plain: BoardView = { order: "asc", sortBy: "sort" };
const opened: LocalDatabase[] = [];

function world() {
  const db = new LocalDatabase(`seed-${generateUuid()}`);
  opened.push(db);
  const client = new QueryClient({ defaultOptions: { queries: { retry: false, gcTime: Infinity } } });
  const diagnostics = new BoardSeedDiagnostics(() => 1000, null);
  const parts: SeedParts = { client, db, diagnostics };
  return { db, client, diagnostics, parts };
}
afterEach(() => {
  for (const db of opened.splice(0)) {
    db.close();
    indexedDB.deleteDatabase(db.name);
  }
});

/** `n` links of column 5 in order, with their cards stored unless `missing` names the link's place. */
async function storeColumn(db: LocalDatabase, n: number, missing: number[] = []) {
  for (let i = 0; i < n; i++) {
    await db.cardPivots.put(toLocalRow({ id: 100 + i, card_id: 1000 + i, pipeline_id: 5, environment_id: 3, sort_card: i, default_environment: 1 }));
    if (!missing.includes(i)) await db.cards.put(toLocalRow({ id: 1000 + i, uuid: `u-${i}`, title: `Card ${i}` }));
  }
}

describe("when the local database may fill a cache", () => {
  it.each<[string, BoardView, boolean]>([
    ["the plain default view", {}, true],
    ["explicit asc and sort, empty filters", { order: "asc", sortBy: "sort", filters: { tags: [], priority: null, responsible: "  " } }, true],
    ["a blank search", { search: "   " }, true],
    ["a search text", { search: "login" }, false],
    ["order desc", { order: "desc" }, false],
    ["sort by creation", { sortBy: "created_at" }, false],
    ["a filter list with a value", { filters: { responsible: [3] } }, false],
    ["a filter text", { filters: { status: "done" } }, false],
    ["a due-date start", { from: new Date(2026, 0, 1) }, false],
    ["a due-date end as text", { to: "2026-02-01" }, false],
  ])("%s", (_name, view, allowed) => {
    expect(canSeedLocally(view)).toBe(allowed);
  });
});

describe("column seeding", () => {
  it("a column with 20 stored links fills one page of 8 cards with the count of all", async () => {
    const { db, client, diagnostics, parts } = world();
    await storeColumn(db, 20);
    const key = columnQueryKey(3, 5, plain);
    await expect(seedColumnFromLocal(parts, { key, target: 5, environmentId: 3, view: plain })).resolves.toBe("semeado");
    const data = client.getQueryData<ColumnPages>(key)!;
    expect(data.pageParams).toEqual([1]);
    expect(data.pages[0]).toMatchObject({ currentPage: 1, total: 20, lastPage: 3, hasMore: true, nextCursor: null });
    expect(data.pages[0]!.cards.map((e) => e.card.title)).toEqual([0, 1, 2, 3, 4, 5, 6, 7].map((i) => `Card ${i}`));
    expect(data.pages[0]!.cards[0]).toEqual({
      card_pivot_id: 100,
      card_id: 1000,
      pipeline_id: 5,
      environment_id: 3,
      default_environment: 1,
      sort_card: 0,
      card: { id: 1000, uuid: "u-0", title: "Card 0" },
    });
    // stale at once: the service request still runs
    expect(client.getQueryState(key)?.dataUpdatedAt).toBe(0);
    expect(diagnostics.seedLog().at(-1)).toMatchObject({ fonte: "coluna", alvo: 5, resultado: "semeado", detalhe: { cards: 8, total: 20 } });
  });

  it("links whose card is missing are not shown but count in the total", async () => {
    const { db, client, parts } = world();
    await storeColumn(db, 5, [1, 3]);
    const key = columnQueryKey(3, 5, plain);
    await seedColumnFromLocal(parts, { key, target: 5, view: plain });
    const page = client.getQueryData<ColumnPages>(key)!.pages[0]!;
    expect(page.cards.map((e) => e.card_id)).toEqual([1000, 1002, 1004]);
    expect(page).toMatchObject({ total: 5, lastPage: 1, hasMore: true });
  });

  it("links marked deleted are neither shown nor counted; another column's deleted links change nothing", async () => {
    const { db, client, parts } = world();
    await storeColumn(db, 12);
    const gone = (await db.cardPivots.where("serverId").anyOf([100, 102, 111]).toArray()).map((row) => ({ ...row, deleted: 1 as const }));
    await db.cardPivots.bulkPut([
      ...gone,
      { ...toLocalRow({ id: 400, card_id: 1000, pipeline_id: 6, environment_id: 3, sort_card: 0 }), deleted: 1 },
      { ...toLocalRow({ id: 401, card_id: 1001, pipeline_id: "5", environment_id: 3, sort_card: 1 }), deleted: 1 },
    ]);
    const key = columnQueryKey(3, 5, plain);
    await seedColumnFromLocal(parts, { key, target: 5, view: plain });
    const page = client.getQueryData<ColumnPages>(key)!.pages[0]!;
    expect(page.cards.map((e) => e.card_pivot_id)).toEqual([101, 103, 104, 105, 106, 107, 108, 109]);
    expect(page).toMatchObject({ total: 9, lastPage: 2, hasMore: true });
  });

  it.each([
    ["no column", { target: undefined, view: plain }, "sem-alvo"],
    ["a filtered view", { target: 5, view: { ...plain, search: "x" } }, "bloqueado-por-visao"],
    ["an empty disk", { target: 5, view: plain }, "disco-vazio"],
    ["cards handed by the caller", { target: 5, view: plain, hasInitialCards: true }, "cache-ocupado"],
  ] as const)("%s seeds nothing", async (_name, seed, outcome) => {
    const { client, diagnostics, parts } = world();
    const key = columnQueryKey(3, 5, seed.view);
    await expect(seedColumnFromLocal(parts, { key, ...seed })).resolves.toBe(outcome);
    expect(client.getQueryData(key)).toBeUndefined();
    expect(diagnostics.seedLog().at(-1)!.resultado).toBe(outcome);
  });

  it("a service answer that lands during the read wins; a cancelled seed leaves no trace", async () => {
    const { db, client, diagnostics, parts } = world();
    await storeColumn(db, 3);
    const key = columnQueryKey(3, 5, plain);
    const served = { pages: [{ cards: [], currentPage: 1, lastPage: 1, total: 0, nextCursor: null, hasMore: false }], pageParams: [1] };
    const seeding = seedColumnFromLocal(parts, { key, target: 5, view: plain });
    client.setQueryData(key, served);
    await expect(seeding).resolves.toBe("cache-ocupado");
    expect(client.getQueryData(key)).toBe(served);
    expect(diagnostics.seedLog().at(-1)!.detalhe).toEqual({ depoisDoDisco: true });

    const other = columnQueryKey(3, 5, { ...plain, filters: {} }, 4);
    const before = diagnostics.seedLog().length;
    await expect(seedColumnFromLocal(parts, { key: other, target: 5, view: plain }, () => true)).resolves.toBeUndefined();
    expect(client.getQueryData(other)).toBeUndefined();
    expect(diagnostics.seedLog()).toHaveLength(before);
  });
});

describe("board seeding", () => {
  it("builds the board from the stored columns in sort order, each with the page it last came with", async () => {
    const { db, client, diagnostics, parts } = world();
    const page = { data: [{ card_pivot_id: 1, card_id: 2, card: { id: 2 } }], total: 9, per_page: 8, current_page: 1, last_page: 2 };
    await db.pipelines.bulkPut([
      toLocalRow({ id: 12, environment_id: 3, sort: 1, name: "Depois" }),
      toLocalRow({ id: 11, environment_id: 3, sort: 0, name: "Antes", cards: page }),
      { ...toLocalRow({ id: 13, environment_id: 3, sort: 2, name: "Apagada" }), deleted: 1 },
      toLocalRow({ id: 14, environment_id: 4, sort: 0, name: "Outro ambiente" }),
    ]);
    const key = boardQueryKey(3, plain);
    await expect(seedBoardFromLocal(parts, { key, target: 3, view: plain })).resolves.toBe("semeado");
    const board = client.getQueryData<EnvironmentBoard>(key)!;
    expect(board.environment_id).toBe(3);
    expect(board.pipelines.map((c) => c.name)).toEqual(["Antes", "Depois"]);
    expect(board.pipelines[0]).toEqual({ id: 11, environment_id: 3, sort: 0, name: "Antes", cards: page });
    const entry = diagnostics.seedLog().at(-1)!;
    expect(entry).toMatchObject({ fonte: "board", alvo: 3, resultado: "semeado", detalhe: { colunas: 2 }, tempos: { efeitoEm: 1000, leituraMs: 0 } });
    // an answer already cached is never replaced
    await expect(seedBoardFromLocal(parts, { key, target: 3, view: plain })).resolves.toBe("cache-ocupado");
  });

  it("fills each stored column's first page with the board, leaving a column already cached and one without links alone", async () => {
    const { db, client, parts } = world();
    await storeColumn(db, 10);
    await db.pipelines.bulkPut([toLocalRow({ id: 5, environment_id: 3, sort: 0 }), toLocalRow({ id: 6, environment_id: 3, sort: 1 }), toLocalRow({ id: 7, environment_id: 3, sort: 2 })]);
    await db.cardPivots.put(toLocalRow({ id: 300, card_id: 1000, pipeline_id: 7, environment_id: 3, sort_card: 0 }));
    const held = { pages: [], pageParams: [] };
    client.setQueryData(columnQueryKey(3, 7, plain), held);
    const written: unknown[] = [];
    client.getQueryCache().subscribe((event) => event.type === "updated" && written.push(event.query.queryKey[0]));

    await expect(seedBoardFromLocal(parts, { key: boardQueryKey(3, plain), target: 3, view: plain })).resolves.toBe("semeado");

    const first = client.getQueryData<ColumnPages>(columnQueryKey(3, 5, plain))!;
    expect(first.pages[0]!.cards.map((e) => e.card_id)).toEqual([1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007]);
    expect(first.pages[0]).toMatchObject({ total: 10, hasMore: true, lastPage: 2 });
    expect(client.getQueryData(columnQueryKey(3, 6, plain))).toBeUndefined();
    expect(client.getQueryData(columnQueryKey(3, 7, plain))).toBe(held);
    // the board and the one column page are all it writes
    expect(written).toEqual(["environment-board", "pipeline-cards-by-column"]);
  });

  it("a read that fails is logged as an error and seeds nothing", async () => {
    const { client, diagnostics, parts } = world();
    const unavailable = {
      where: () => {
        throw new Error("disco indisponível");
      },
    };
    const broken = {
      environments: unavailable,
      pipelines: unavailable,
      cardPivots: unavailable,
      cards: unavailable,
      transaction: (_mode: string, _tables: unknown, read: () => Promise<unknown>) => read(),
    } as unknown as LocalDatabase;
    const key = boardQueryKey(3, plain);
    await expect(seedBoardFromLocal({ ...parts, db: broken }, { key, target: 3, view: plain })).resolves.toBe("erro");
    expect(client.getQueryData(key)).toBeUndefined();
    expect(diagnostics.seedLog().at(-1)!.detalhe).toEqual({ erro: "disco indisponível" });
  });
});

describe("seeding diagnostics", () => {
  it("keeps the last 200 outcomes and counts per source and outcome and per set-up", () => {
    let now = 0;
    const d = new BoardSeedDiagnostics(() => now, null);
    for (let i = 0; i < 205; i++) {
      now = i + 0.4;
      d.appendSeedLog({ fonte: i % 2 ? "board" : "coluna", alvo: i, resultado: "disco-vazio" });
    }
    d.countSeedHook("board");
    d.countSeedHook("board");
    const log = d.seedLog();
    expect(log).toHaveLength(200);
    expect(log[0]).toEqual({ em: 5, fonte: "board", alvo: 5, resultado: "disco-vazio" });
    expect(d.seedSummary()).toEqual({ _lido_em_ms: 204, "coluna:disco-vazio": 103, "board:disco-vazio": 102, "hook-chamado:board": 2 });
  });

  it("measures the paint two frames after a seed", () => {
    const frames: (() => void)[] = [];
    let now = 10;
    const d = new BoardSeedDiagnostics(() => now, (run) => frames.push(run));
    const entry = d.appendSeedLog({ fonte: "board", alvo: 1, resultado: "semeado", tempos: { efeitoEm: 1 } });
    d.measureSeedPaint(entry);
    now = 25;
    frames.shift()!();
    expect(d.seedLog()[0]!.tempos!.pinturaMs).toBeUndefined();
    frames.shift()!();
    expect(d.seedLog()[0]!.tempos!.pinturaMs).toBe(15);
  });
});
