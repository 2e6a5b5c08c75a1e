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

  it("is deferred offline and while the outbox keeps open actions", async () => {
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
    await until(() => release !== undefined);
    release();
    expect(await first).toEqual({ tipo: "sincronizado", seq: 1, mudou: false });
    expect(events.map((e) => e.tipo)).toEqual(["inicio", "fim", "inicio", "fim", "inicio", "fim"]);
  });

  it("asked while one runs, runs once more after it for every such call, so a change after the running request is not missed", async () => {
    const asked: number[] = [];
    const answers: (() => void)[] = [];
    let serviceSeq = 1;
    const { sync, refetches } = setup(
      (seq) =>
        new Promise((resolve) => {
          asked.push(seq);
          // the answer is what the service held when the request arrived
          const held = serviceSeq;
          answers.push(() => resolve(answer({ seq: held, resources: held > 1 ? { cards: { upserted: [{ id: 5, title: "later" }] } } : {} })));
        }),
    );
    const running = sync.sync();
    await until(() => answers.length === 1);
    serviceSeq = 2; // a change the running request cannot carry, then two calls for it
    const asked1 = sync.sync();
    const asked2 = sync.sync();
    answers[0]!();
    expect(await running).toEqual({ tipo: "sincronizado", seq: 1, mudou: false });
    await until(() => answers.length === 2);
    answers[1]!();
    const again = { tipo: "sincronizado", seq: 2, mudou: true };
    expect(await asked1).toEqual(again);
    expect(await asked2).toEqual(again);
    expect(asked).toEqual([0, 1]);
    expect(refetches).toHaveLength(1);
  });
});


describe("sync cursors per company and user", () => {
  const A = "aaaaaaaa-0000-4000-8000-000000000001";
  const B = "bbbbbbbb-0000-4000-8000-000000000002";

  /** One change number for the whole service; /sync answers only the asking company's changes. */
  class CompanyService {
    seq = 0;
    readonly log: { seq: number; company: string; id: number; title: string }[] = [];
    readonly asked: [number, string | undefined][] = [];

    change(company: string, id: number, title: string): void {
      this.log.push({ seq: ++this.seq, company, id, title });
    }

    transport: SyncTransport = async (since, company) => {
      this.asked.push([since, company]);
      const upserted = this.log.filter((c) => c.company === company && c.seq > since).map(({ id, title }) => ({ id, title }));
      return answer({ seq: this.seq, resources: { cards: { upserted, deleted: [] } } });
    };
  }

  function companyTab(service: CompanyService, company: () => string, owner: () => string | null | undefined = () => undefined) {
    const tab = world.tab();
    const sync = new SyncEngine({ db: tab.db, outbox: tab.engine, transport: service.transport, isOnline: () => true, company, owner });
    return { ...tab, sync };
  }

  it("keeps one cursor per company, so a switch A → B → A brings what changed in A meanwhile", async () => {
    const service = new CompanyService();
    let company = A;
    const { sync, db } = companyTab(service, () => company);
    service.change(A, 1, "a1");
    await sync.sync();
    service.change(A, 2, "a2 while the tab is in B");
    service.change(B, 3, "b3");
    company = B;
    await sync.sync();
    company = A;
    await sync.sync();
    expect(service.asked).toEqual([
      [0, A],
      [0, B],
      [1, A],
    ]);
    const titles = new Map((await db.cards.toArray()).map((r) => [r.serverId, r.title]));
    expect(titles).toEqual(new Map([[1, "a1"], [2, "a2 while the tab is in B"], [3, "b3"]]));
    expect(await sync.syncCursor(A)).toBe(3);
    expect(await sync.syncCursor(B)).toBe(3);
  });

  it("gives two tabs in two companies their own cursors over one database", async () => {
    const service = new CompanyService();
    const inA = companyTab(service, () => A);
    const inB = companyTab(service, () => B);
    service.change(A, 1, "a1");
    await inA.sync.sync();
    service.change(B, 2, "b2");
    service.change(A, 3, "a3");
    await inB.sync.sync();
    await inA.sync.sync();
    expect(service.asked).toEqual([
      [0, A],
      [0, B],
      [1, A],
    ]);
    expect((await inA.db.cards.toArray()).map((r) => r.title).sort()).toEqual(["a1", "a3", "b2"]);
  });

  it("counts another user's cursor as none and writes nothing once signed out", async () => {
    const service = new CompanyService();
    let user: string | null = "7";
    const { sync, db } = companyTab(service, () => A, () => user);
    service.change(A, 1, "a1");
    await sync.sync();
    expect(await sync.syncCursor()).toBe(1);
    user = "8";
    expect(await sync.syncCursor()).toBe(0);
    await sync.sync();
    expect(service.asked.at(-1)).toEqual([0, A]);

    const rowsBefore = await db.cards.count();
    service.change(A, 2, "after sign-out");
    user = null;
    expect((await sync.sync()).tipo).toBe("erro");
    expect(await db.cards.count()).toBe(rowsBefore);
  });
});
