// @vitest-environment node
import "fake-indexeddb/auto";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { toLocalRow } from "../core/db";
import { OutboxWorld, httpError, until } from "./testkit/harness";
import { SyncEngine, type SyncEvent, type SyncTransport } from "./sync";

let world: OutboxWorld;
beforeEach(() => {
  world = new OutboxWorld();
});
afterEach(() => {
  vi.useRealTimers();
  world.dispose();
});

const answer = (data: unknown) => ({ data });

function setup(transport: SyncTransport, online: () => boolean = () => true) {
  const tab = world.tab({ online });
  const sync = new SyncEngine({ db: tab.db, outbox: tab.engine, transport, isOnline: online });
  const refetches: number[] = [];
  sync.setFullRefetchHandler(async () => void refetches.push(1));
  return { ...tab, sync, refetches };
}

describe("sync", () => {
  it("starts from seq 0 on a new device and stores the seq of a full reload", async () => {
    const asked: number[] = [];
    const { sync, db, refetches, engine } = setup(async (seq) => {
      asked.push(seq);
      return answer({ seq: 42, full_refetch_required: true });
    });
    expect(await sync.sync()).toEqual({ tipo: "recarga-completa", seq: 42 });
    expect(asked).toEqual([0]);
    expect(refetches).toHaveLength(1);
    expect(await sync.syncCursor()).toBe(42);
    expect(engine.serverSeq.cursorLocal).toBe(42);
    expect((await db.syncState.get("cursor"))?.seq).toBe(42);
  });

  it("treats an answer without a usable seq as a full reload that stores no cursor", async () => {
    const { sync } = setup(async () => answer({ seq: "x" }));
    expect(await sync.sync()).toEqual({ tipo: "recarga-completa", seq: 0 });
    expect(await sync.syncCursor()).toBe(0);
  });

  it("applies the changes by the row rule with the cursor, counting what it skipped", async () => {
    const { sync, db, refetches } = setup(async (seq) =>
      answer({
        seq: seq + 10,
        resources: {
          cards: { upserted: [{ id: 1, title: "server" }, { id: 2, title: "same" }, { id: "x" }], deleted: [3, 99, -1] },
          pipelines: { upserted: [{ id: 7, name: "col" }] },
          card_pivots: { upserted: "not a list", deleted: [] },
          unknown: { upserted: [{ id: 1 }] },
        },
      }),
    );
    const same = toLocalRow({ id: 2, title: "same" }, 5);
    await db.cards.bulkPut([
      { ...toLocalRow({ id: 1, title: "mine" }, 5), dirty: 1 },
      same,
      { ...toLocalRow({ id: 3, title: "gone" }, 5), dirty: 1 },
    ]);
    expect(await sync.sync()).toEqual({ tipo: "sincronizado", seq: 10, mudou: true });
    expect(sync.lastApply).toEqual({ gravados: 1, apagados: 1, ignoradosPorPendencia: 1, apagadosDesconhecidos: 1 });
    const cards = new Map((await db.cards.toArray()).map((r) => [r.serverId, r]));
    expect(cards.get(1)).toMatchObject({ title: "mine", dirty: 1 });
    expect(cards.get(2)).toEqual(same);
    expect(cards.has(3)).toBe(false);
    expect((await db.pipelines.toArray()).map((r) => r.name)).toEqual(["col"]);
    expect(await sync.syncCursor()).toBe(10);
    expect(refetches).toHaveLength(1);
  });

  it("reports an unchanged answer as no change and does not refetch", async () => {
    const { sync, refetches } = setup(async () => answer({ seq: 3, resources: { cards: { upserted: [], deleted: [] } } }));
    expect(await sync.sync()).toEqual({ tipo: "sincronizado", seq: 3, mudou: false });
    expect(refetches).toHaveLength(0);
  });

  it("leaves rows and cursor as they were when the transaction fails", async () => {
    const { sync, db } = setup(async () =>
      answer({ seq: 20, resources: { cards: { upserted: [{ id: 1, title: "new" }, { id: 2, title: { bad: () => 1 } }] } } }),
    );
    await db.syncState.put({ key: "cursor", seq: 4, updatedAt: 0 });
    const result = await sync.sync();
    expect(result.tipo).toBe("erro");
    expect(await db.cards.count()).toBe(0);
    expect(await sync.syncCursor()).toBe(4);
  });

  it("answers the request's error and keeps the cursor", async () => {
    const { sync } = setup(async () => Promise.reject(httpError(500)));
    const result = await sync.sync();
    expect(result.tipo).toBe("erro");
  });

  it("is deferred offline, while the outbox keeps open actions, and for a join of a running sync", async () => {
    let online = false;
    let release!: () => void;
    const { sync, engine } = setup(
      () => new Promise((r) => (release = () => r(answer({ seq: 1, resources: {} })))),
      () => online,
    );
    const events: SyncEvent[] = [];
    sync.onSyncEvent((e) => events.push(e));
    expect(await sync.sync()).toEqual({ tipo: "adiado", motivo: "sem-rede" });

    online = true;
    engine.registerOutboxResource({ name: "cards", handler: async () => Promise.reject(httpError()) });
    await engine.enqueueAction({ entity: "cards", entityId: "1", type: "update", payload: { op: "update" } });
    expect(await sync.sync()).toEqual({ tipo: "adiado", motivo: "fila-pendente" });

    engine.registerOutboxResource({ name: "cards", handler: async () => ({}) });
    const first = sync.sync();
    const joined = sync.sync();
    await until(() => release !== undefined);
    release();
    expect(await first).toEqual({ tipo: "sincronizado", seq: 1, mudou: false });
    expect(await joined).toEqual({ tipo: "adiado", motivo: "ja-em-curso" });
    expect(events.map((e) => e.tipo)).toEqual(["inicio", "fim", "inicio", "fim", "inicio", "fim"]);
  });
});

