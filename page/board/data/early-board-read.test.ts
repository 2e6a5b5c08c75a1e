// @vitest-environment node
import "fake-indexeddb/auto";
import { QueryClient } from "@tanstack/react-query";
import { afterEach, describe, expect, it } from "vitest";
import { LocalDatabase, generateUuid, toLocalRow } from "../../core/db";
import type { PendingAction } from "../../outbox";
import { prepareEarlyBoardSeed, seedBoardFromLocal, seedPreparedBoard, type SeedParts } from "./board-seeding";
import type { BoardView, ColumnPages, EnvironmentBoard } from "./board-types";
import { startEarlyBoardRead } from "./early-board-read";
import { boardQueryKey, columnQueryKey } from "./query-keys";
import { BoardSeedDiagnostics } from "./seed-diagnostics";

const plain: BoardView = { order: "asc", sortBy: "sort" };
const opened: LocalDatabase[] = [];

afterEach(() => {
  startEarlyBoardRead(null);
  for (const db of opened.splice(0)) {
    db.close();
    indexedDB.deleteDatabase(db.name);
  }
});

/** Environment 3 ("env-3") with one column (5) holding two cards; environment 4 ("env-4") with none. */
async function world() {
  const db = new LocalDatabase(`early-${generateUuid()}`);
  opened.push(db);
  await db.environments.bulkPut([toLocalRow({ id: 3, uuid: "env-3", name: "Ambiente" }), toLocalRow({ id: 4, uuid: "env-4", name: "Outro" })]);
  await db.pipelines.put(toLocalRow({ id: 5, environment_id: 3, sort: 0, name: "Etapa" }));
  for (const i of [0, 1]) {
    await db.cardPivots.put(toLocalRow({ id: 100 + i, card_id: 1000 + i, pipeline_id: 5, environment_id: 3, sort_card: i }));
    await db.cards.put(toLocalRow({ id: 1000 + i, uuid: `u-${i}`, title: `Card ${i}` }));
  }
  const client = new QueryClient({ defaultOptions: { queries: { retry: false, gcTime: Infinity } } });
  const diagnostics = new BoardSeedDiagnostics(() => 1000, null);
  const parts: SeedParts = { client, db, diagnostics };
  const seed = async (environmentId = 3) => {
    client.clear();
    await seedBoardFromLocal(parts, { key: boardQueryKey(environmentId, plain), target: environmentId, view: plain });
    const titles = client.getQueryData<ColumnPages>(columnQueryKey(environmentId, 5, plain))?.pages[0]!.cards.map((e) => e.card.title);
    const column = client.getQueryData<EnvironmentBoard>(boardQueryKey(environmentId, plain))?.pipelines[0]?.name;
    return { early: diagnostics.seedLog().at(-1)!.tempos?.lidoAntes === 1, titles, column };
  };
  /** The seed the board's first render takes when one was made ready; what the cache holds after it. */
  const seedInRender = (environmentId = 3, view: BoardView = plain) => {
    client.clear();
    const seeded = seedPreparedBoard(parts, { key: boardQueryKey(environmentId, view), target: environmentId, view });
    const titles = client.getQueryData<ColumnPages>(columnQueryKey(environmentId, 5, view))?.pages[0]!.cards.map((e) => e.card.title);
    return { seeded, titles, log: diagnostics.seedLog().at(-1) };
  };
  return { db, seed, seedInRender };
}

const rename = (title: string): PendingAction =>
  ({ id: "a1", entity: "cards", entityId: "1001", type: "update", payload: { op: "update", cardId: 1001, title }, previousState: null, status: "pending", chainKey: "cards:1001", seq: 1, createdAt: 1 }) as PendingAction;

describe("the board read begun before the board mounts", () => {
  it("is taken by the board's seed once, for the environment the address named, with the same board a fresh read gives", async () => {
    const { db, seed } = await world();
    const fresh = await seed();
    startEarlyBoardRead("env-3", db);
    const taken = await seed();
    expect(taken).toEqual({ ...fresh, early: true });
    expect(fresh).toEqual({ early: false, titles: ["Card 0", "Card 1"], column: "Etapa" });
    // handed over once: the next seed reads the disk itself
    expect((await seed()).early).toBe(false);
  });

  it.each([
    ["a card written", (db: LocalDatabase) => db.cards.where("serverId").equals(1001).modify({ title: "Nova" }), ["Card 0", "Nova"], "Etapa"],
    ["a link removed", (db: LocalDatabase) => db.cardPivots.where("serverId").equals(101).delete(), ["Card 0"], "Etapa"],
    ["a column renamed", (db: LocalDatabase) => db.pipelines.where("serverId").equals(5).modify({ name: "Renomeada" }), ["Card 0", "Card 1"], "Renomeada"],
  ] as const)("is dropped after %s since it began, and the seed shows the disk as it is now", async (_name, write, titles, column) => {
    const { db, seed } = await world();
    startEarlyBoardRead("env-3", db);
    await write(db);
    expect(await seed()).toEqual({ early: false, titles, column });
  });

  it.each([
    ["a stored board", "env-3", true],
    ["an environment with no stored column", "env-4", false],
    ["an unknown environment", "nenhum", false],
    ["an address naming none", null, false],
  ] as const)("answers, once done, whether it found the board: %s", async (_name, uuid, found) => {
    const { db } = await world();
    expect(await startEarlyBoardRead(uuid, db)).toBe(found);
    // asked again while the read is fresh, it keeps that read and gives the same answer
    expect(await startEarlyBoardRead(uuid, db)).toBe(found);
  });

  it("answers false for a read that fails", async () => {
    const { db } = await world();
    db.close();
    expect(await startEarlyBoardRead("env-3", db)).toBe(false);
  });

  it("is not taken for another environment, nor for an address naming none or an unknown one", async () => {
    const { db, seed } = await world();
    startEarlyBoardRead("env-4", db);
    expect((await seed()).early).toBe(false);
    for (const uuid of [null, "nenhum"]) {
      startEarlyBoardRead(uuid, db);
      expect((await seed()).early).toBe(false);
    }
  });
});

describe("the board seed made ready before the first render", () => {
  it("is put into the cache by the board's render at once, open actions laid over it, once, and spends the early read", async () => {
    const { db, seed, seedInRender } = await world();
    startEarlyBoardRead("env-3", db);
    await prepareEarlyBoardSeed(async () => [rename("Renomeado")], db);
    const taken = seedInRender();
    expect(taken).toMatchObject({ seeded: true, titles: ["Card 0", "Renomeado"], log: { fonte: "board", resultado: "semeado", tempos: { noRender: 1, lidoAntes: 1 } } });
    // handed over once, and the early read with it: a later seed reads the disk itself
    expect(seedInRender().seeded).toBe(false);
    expect((await seed()).early).toBe(false);
  });

  it.each([
    ["a card written", (db: LocalDatabase) => db.cards.where("serverId").equals(1001).modify({ title: "Nova" })],
    ["an action queued", (db: LocalDatabase) => db.pendingActions.put({ ...rename("Outro"), id: "a2" } as never)],
  ] as const)("is not taken after %s since the read began, and the effect's seed shows the disk as it is now", async (_name, write) => {
    const { db, seed, seedInRender } = await world();
    startEarlyBoardRead("env-3", db);
    await prepareEarlyBoardSeed(async () => [], db);
    await write(db);
    expect(seedInRender().seeded).toBe(false);
    expect((await seed()).early).toBe(false);
  });

  it("is not taken for another board or a view the disk cannot answer, and none is made for a board the disk lacks", async () => {
    const { db, seedInRender } = await world();
    const prepare = async () => (startEarlyBoardRead("env-3", db), await prepareEarlyBoardSeed(async () => [], db));
    await prepare();
    expect(seedInRender(4).seeded).toBe(false);
    await prepare();
    expect(seedInRender(3, { ...plain, search: "x" }).seeded).toBe(false);
    // nothing made ready for a board the disk does not hold
    startEarlyBoardRead("env-4", db);
    await prepareEarlyBoardSeed(async () => [], db);
    expect(seedInRender(4).seeded).toBe(false);
  });
});
