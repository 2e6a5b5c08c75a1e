import "fake-indexeddb/auto";
import { afterEach, describe, expect, it } from "vitest";
import Dexie from "dexie";
import {
  LocalDatabase,
  generateUuid,
  localTables,
  mergeServerRow,
  schemaForVersion,
  serverRowChanged,
  seedLocalCardDetails,
  seedLocalCards,
  stripLocalFields,
  toLocalRow,
  writeServerRows,
  type LocalRow,
} from "./index";

const opened: Dexie[] = [];
function freshDb(upTo?: number, name = `test-${generateUuid()}`): LocalDatabase {
  const db = new LocalDatabase(name, upTo);
  opened.push(db);
  return db;
}
afterEach(() => {
  for (const db of opened.splice(0)) db.close();
});

/** Waits until background seed writes have landed (they report nothing). */
async function settle(check: () => Promise<boolean>): Promise<void> {
  for (let i = 0; i < 200; i++) {
    if (await check()) return;
    await new Promise((r) => setTimeout(r, 5));
  }
  throw new Error("background write never landed");
}

describe("schema", () => {
  it("derives every version's store definitions from the table list", () => {
    const v1 = {
      queryCache: "key",
      uploadTasks: "id, status, createdAt",
      uploadBlobs: "id",
      environments: "localId, uuid, enterprise_id, serverId, dirty, deleted, syncedAt",
      pipelines: "localId, environment_id, [environment_id+sort], serverId, dirty, deleted, syncedAt",
      cards: "localId, uuid, parent_card_id, serverId, dirty, deleted, syncedAt",
      cardPivots:
        "localId, card_id, pipeline_id, environment_id, [pipeline_id+sort_card], client_key, serverId, dirty, deleted, syncedAt",
    };
    const v2 = { ...v1, cardDetails: "localId, uuid, serverId, dirty, deleted, syncedAt" };
    const v3 = { ...v2, pendingActions: "id, chainKey, status, seq, [chainKey+seq], [status+seq]" };
    const v4 = { ...v3, syncState: "key" };
    expect([1, 2, 3, 4].map((v) => schemaForVersion(localTables, v))).toEqual([v1, v2, v3, v4]);
    expect(localTables.map((t) => t.name)).toEqual([
      "queryCache",
      "uploadTasks",
      "uploadBlobs",
      "environments",
      "pipelines",
      "cards",
      "syncState",
      "pendingActions",
      "cardDetails",
      "cardPivots",
    ]);
  });

  it("drops repeats and the primary key among the indexes", () => {
    const defs = schemaForVersion(
      [{ name: "t", scope: "domain", primaryKey: "serverId", indexes: ["a", "serverId", "a"], description: "" }],
      1,
    );
    expect(defs).toEqual({ t: "serverId, a, dirty, deleted, syncedAt" });
  });

  it("opens with the ten tables and their indexes", async () => {
    const db = freshDb();
    await db.open();
    const names = db.tables.map((t) => t.name).sort();
    expect(names).toEqual(localTables.map((t) => t.name).sort());
    const pivots = db.table("cardPivots").schema;
    expect(pivots.primKey.keyPath).toBe("localId");
    expect(pivots.indexes.map((i) => i.name)).toContain("[pipeline_id+sort_card]");
    expect(pivots.indexes.every((i) => !i.unique)).toBe(true);
  });

  it("upgrades a database stored at any older version keeping every row and adding the new tables empty", async () => {
    for (const from of [1, 2, 3]) {
      const name = `upgrade-${from}-${generateUuid()}`;
      const old = freshDb(from, name);
      await old.cards.put(toLocalRow({ id: 7, title: "kept" }));
      await old.queryCache.put({ key: "k", value: { a: 1 } });
      if (from >= 3) await old.pendingActions.put({ id: "a1", chainKey: "cards:7", status: "pending", seq: 5 });
      old.close();

      const db = freshDb(undefined, name);
      await db.open();
      expect(db.verno).toBe(4);
      expect(await db.syncState.count()).toBe(0);
      expect(await db.cardDetails.count()).toBe(0);
      expect((await db.cards.where("serverId").equals(7).first())?.title).toBe("kept");
      expect(await db.queryCache.get("k")).toEqual({ key: "k", value: { a: 1 } });
      expect(await db.pendingActions.count()).toBe(from >= 3 ? 1 : 0);
    }
  });
});

describe("row rule", () => {
  const stored = (over: Partial<LocalRow> = {}): LocalRow => ({
    ...toLocalRow({ id: 1, title: "a", extra: "only local" }, 100),
    ...over,
  });

  it("builds new rows, merges clean ones and leaves marked ones alone", () => {
    const fresh = mergeServerRow(undefined, { id: 3, title: "x" }, 50)!;
    expect(fresh).toMatchObject({ id: 3, title: "x", serverId: 3, syncedAt: 50, updatedAt: 50, dirty: 0, deleted: 0 });
    expect(fresh.localId).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);

    const row = stored();
    const merged = mergeServerRow(row, { id: 1, title: "b" }, 200)!;
    expect(merged).toMatchObject({ localId: row.localId, title: "b", extra: "only local", syncedAt: 200, dirty: 0 });

    expect(mergeServerRow(stored({ dirty: 1 }), { id: 1, title: "b" })).toBeUndefined();
    expect(mergeServerRow(stored({ deleted: 1 }), { id: 1, title: "b" })).toBeUndefined();
  });

  it.each([
    ["identical fields", { id: 1, title: "a" }, false],
    ["same nested content", { id: 1, meta: { a: 1, b: 2 } }, false],
    ["nested keys in another order", { id: 1, meta: { b: 2, a: 1 } }, true],
    ["a differing timestamp", { id: 1, updated_at: "2026-01-02" }, true],
    ["a field the row lacks", { id: 1, fresh: 1 }, true],
  ])("change test: %s", (_label, obj, changed) => {
    const row = { ...stored(), meta: { a: 1, b: 2 }, updated_at: "2026-01-01" } as LocalRow;
    expect(serverRowChanged(row, obj)).toBe(changed);
    expect(serverRowChanged(undefined, obj)).toBe(true);
  });

  it("strips the six local fields", () => {
    expect(stripLocalFields(stored())).toEqual({ id: 1, title: "a", extra: "only local" });
  });
});

describe("writeServerRows", () => {
  it("keeps dirty and deleted rows, skips unchanged rows and rewrites changed ones with their localId", async () => {
    const db = freshDb();
    await writeServerRows("cards", [
      { id: 1, title: "one" },
      { id: 2, title: "two" },
      { id: 3, title: "three" },
      { id: 4, title: "four", extra: "x" },
    ], 1000, db);
    const before = new Map((await db.cards.toArray()).map((r) => [r.serverId, r]));
    await db.cards.update(before.get(2)!.localId, { dirty: 1, title: "mine" });
    await db.cards.update(before.get(3)!.localId, { deleted: 1, dirty: 1 });

    await writeServerRows("cards", [
      { id: 1, title: "one" },
      { id: 2, title: "server" },
      { id: 3, title: "server" },
      { id: 4, title: "FOUR" },
      { id: 5, title: "five" },
    ], 2000, db);
    const after = new Map((await db.cards.toArray()).map((r) => [r.serverId, r]));
    expect(after.get(1)).toEqual(before.get(1));
    expect(after.get(2)).toMatchObject({ title: "mine", dirty: 1, syncedAt: 1000 });
    expect(after.get(3)).toMatchObject({ title: "three", deleted: 1 });
    expect(after.get(4)).toMatchObject({ localId: before.get(4)!.localId, title: "FOUR", extra: "x", syncedAt: 2000 });
    expect(after.get(5)).toMatchObject({ title: "five", syncedAt: 2000 });
    expect(after.size).toBe(5);
  });

  it("finds stored rows whether the ids are dense or scattered", async () => {
    const db = freshDb();
    const scattered = [3, 90_000, 7_000_001];
    await writeServerRows("pipelines", scattered.map((id) => ({ id, name: "a" })), 1, db);
    await writeServerRows("pipelines", scattered.map((id) => ({ id, name: "b" })), 2, db);
    expect(await db.pipelines.count()).toBe(3);
    expect((await db.pipelines.toArray()).every((r) => r.name === "b")).toBe(true);
  });

  it("touches no database for an empty batch", async () => {
    const db = freshDb();
    await writeServerRows("cards", [], 1, db);
    expect(db.isOpen()).toBe(false);
  });
});

describe("seed writers", () => {
  it("writes cards and only the entries that have a link and a column", async () => {
    const db = freshDb();
    seedLocalCards({ environmentId: 9 }, [
      { card_pivot_id: 11, pipeline_id: 4, sort_card: 2, card: { id: 101, title: "a" }, client_key: "ck-1" },
      { card_pivot_id: 12, card: { id: 102, title: "no column" } },
      { pipeline_id: 4, card: { id: 103, title: "no link" } },
    ], db);
    await settle(async () => (await db.cards.count()) === 3 && (await db.cardPivots.count()) === 1);
    const pivot = await db.cardPivots.toCollection().first();
    expect(stripLocalFields(pivot!)).toEqual({
      id: 11,
      card_id: 101,
      pipeline_id: 4,
      environment_id: 9,
      default_environment: 0,
      sort_card: 2,
      client_key: "ck-1",
    });
  });

  it("stores a card details answer only when its card has an id and a uuid", async () => {
    const db = freshDb();
    seedLocalCardDetails({ card: { id: 5 } }, db);
    seedLocalCardDetails({ card: { id: 6, uuid: "u-6" }, files: [] }, db);
    await settle(async () => (await db.cardDetails.count()) === 1);
    const row = await db.cardDetails.where("uuid").equals("u-6").first();
    expect(row?.payload).toEqual({ card: { id: 6, uuid: "u-6" }, files: [] });
  });
});
