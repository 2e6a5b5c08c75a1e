// @vitest-environment node
import "fake-indexeddb/auto";
import { QueryClient } from "@tanstack/react-query";
import { afterEach, describe, expect, it } from "vitest";
import { LocalDatabase, generateUuid, toLocalRow } from "../../core/db";
import { seedBoardFromLocal, type SeedParts } from "./board-seeding";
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
  return { db, seed };
}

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
