// @vitest-environment node
// Seeded schedules of enqueues, outages, reloads mid-send, server errors,
// refusals and two tabs, run against an in-memory service. After each one:
// nothing applied twice, nothing lost, each object's actions applied in seq
// order, and the local tables equal the service after a final sync.
import "fake-indexeddb/auto";
import { describe, expect, it } from "vitest";
import { stripLocalFields, type LocalDatabase } from "../core/db";
import { OutboxWorld, httpError } from "./testkit/harness";
import { SyncEngine } from "./sync";
import type { OutboxEngine } from "./engine";
import type { PendingAction } from "./types";

// OUTBOX_FUZZ_SEEDS widens the run; OUTBOX_FUZZ_SEED replays one seed.
const SEEDS = process.env.OUTBOX_FUZZ_SEED
  ? [Number(process.env.OUTBOX_FUZZ_SEED)]
  : Array.from({ length: Number(process.env.OUTBOX_FUZZ_SEEDS ?? 36) }, (_, i) => 1000 + i * 7919);
const STEPS = 45;
const OBJECTS = 4;

function mulberry32(seed: number) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

interface CardState {
  id: number;
  title: string;
}

/** The service: applies each action id once (idempotency key), keeps a change log for /sync. */
class MemoryService {
  readonly cards = new Map<number, CardState>();
  readonly log: { seq: number; id: number }[] = [];
  seq = 0;
  readonly answers = new Map<string, { seq: number }>();
  readonly applyOrder: string[] = [];
  readonly violations: string[] = [];
  private readonly inFlight = new Map<string, number>();
  private readonly delivered = new Set<string>();

  begin(action: PendingAction): void {
    const n = (this.inFlight.get(action.id) ?? 0) + 1;
    this.inFlight.set(action.id, n);
    if (n > 1) this.violations.push(`action ${action.id} in flight twice`);
    if (this.delivered.has(action.id)) this.violations.push(`action ${action.id} sent again after its answer arrived`);
  }

  end(action: PendingAction): void {
    this.inFlight.set(action.id, (this.inFlight.get(action.id) ?? 1) - 1);
  }

  /** The page recorded the answer (the action is done in a live tab): any later send is a double. */
  recorded(id: string): void {
    this.delivered.add(id);
  }

  isApplied(id: string): boolean {
    return this.answers.has(id);
  }

  apply(action: PendingAction): { seq: number } {
    const known = this.answers.get(action.id);
    if (known) return known;
    const id = Number(action.entityId);
    this.seq++;
    if (action.payload.op === "delete") this.cards.delete(id);
    else this.cards.set(id, { id, title: String(action.payload.title) });
    this.log.push({ seq: this.seq, id });
    const answer = { seq: this.seq };
    this.answers.set(action.id, answer);
    this.applyOrder.push(action.id);
    return answer;
  }

  changesSince(since: number) {
    const changed = new Set(this.log.filter((c) => c.seq > since).map((c) => c.id));
    const upserted = [...changed].filter((id) => this.cards.has(id)).map((id) => ({ ...this.cards.get(id)! }));
    const deleted = [...changed].filter((id) => !this.cards.has(id));
    if (this.seq === 0) return { data: { seq: 0 } };
    return { data: { seq: this.seq, resources: { cards: { upserted, deleted } } } };
  }
}

interface Tab {
  db: LocalDatabase;
  engine: OutboxEngine;
  sync: SyncEngine;
  dead: boolean;
  /** Requests of this tab still waiting for their answer: deliver or drop them. */
  pending: Set<(reached: boolean) => void>;
}

async function runSchedule(seed: number, log: string[]): Promise<void> {
  const rand = mulberry32(seed);
  const pick = <T,>(list: readonly T[]) => list[Math.floor(rand() * list.length)]!;
  const world = new OutboxWorld();
  const service = new MemoryService();
  let online = true;
  let faults = true;
  const refused = new Set<string>();
  const enqueued: PendingAction[] = [];
  const background: Promise<unknown>[] = [];

  const openTab = (): Tab => {
    const { db, engine } = world.tab({ online: () => online, sleep: () => new Promise((r) => setImmediate(r)) });
    const sync = new SyncEngine({ db, outbox: engine, transport: async (s) => service.changesSince(s), isOnline: () => online });
    const tab: Tab = { db, engine, sync, dead: false, pending: new Set() };
    engine.onQueueEvent((event) => {
      if (event.tipo === "sucesso" && !tab.dead) service.recorded(event.acao.id);
    });
    engine.registerOutboxResource({
      name: "cards",
      table: "cards",
      syncResourceName: "cards",
      handler: async (action) => {
        if (!online) throw httpError();
        service.begin(action);
        // the request travels; a reload may cut it off before or after it reaches the service
        const reached = await new Promise<boolean>((resolve) => {
          tab.pending.add(resolve);
          const turns = Math.floor(rand() * 4);
          const go = (left: number) => (left === 0 ? resolve(true) : setImmediate(() => go(left - 1)));
          go(turns);
        });
        tab.pending.clear();
        try {
          if (!reached) throw httpError();
          if (!service.isApplied(action.id)) {
            if (refused.has(action.id)) throw httpError(422, { message: "recusada" });
            if (faults && rand() < 0.12) throw httpError(503);
          }
          const answer = service.apply(action);
          if (faults && rand() < 0.06) throw httpError(); // applied, answer lost
          engine.serverSeq.observe(answer);
          service.end(action);
          return answer;
        } catch (error) {
          service.end(action);
          throw error;
        }
      },
    });
    return tab;
  };

  const start = async (tab: Tab) => {
    await tab.engine.restoreClock();
    await tab.engine.resetSendingActions();
    background.push(tab.engine.queueRun());
  };

  const tabs: Tab[] = [openTab(), openTab()];
  await Promise.all(tabs.map(start));

  for (let step = 0; step < STEPS; step++) {
    const r = rand();
    const index = Math.floor(rand() * tabs.length);
    const tab = tabs[index]!;
    if (r < 0.45) {
      const object = 1 + Math.floor(rand() * OBJECTS);
      const op = rand() < 0.1 ? "delete" : "update";
      // as the entry points do: once a chain's open action waits on a dependency, later ones wait on it too
      const open = (await tab.engine.listOpenActions()).filter((a) => a.entityId === String(object));
      const chainWaits = open.some((a) => a.dependsOn !== undefined);
      const dependency = chainWaits
        ? open[open.length - 1]!.id
        : rand() < 0.15 && enqueued.length > 0
          ? pick(enqueued).id
          : undefined;
      const action = await tab.engine.enqueueAction({
        entity: "cards",
        entityId: String(object),
        type: op === "delete" ? "delete" : "update",
        payload: { op, title: `t${step}` },
        ...(dependency ? { dependsOn: dependency } : {}),
      });
      if (rand() < 0.08) refused.add(action.id);
      enqueued.push(action);
      log.push(`${step}: tab${index} ${op} card ${object}${dependency ? " after " + dependency.slice(0, 8) : ""}${refused.has(action.id) ? " (refused)" : ""} = ${action.id.slice(0, 8)}`);
      if (rand() < 0.7) background.push(tab.engine.queueRun());
    } else if (r < 0.6) {
      log.push(`${step}: tab${index} run`);
      background.push(tab.engine.queueRun());
    } else if (r < 0.7) {
      online = !online;
      log.push(`${step}: ${online ? "online" : "offline"}`);
      if (online) for (const t of tabs) background.push(t.engine.queueRun());
    } else if (r < 0.8) {
      const reached = rand() < 0.5;
      log.push(`${step}: tab${index} reloads (requests in flight ${reached ? "reached" : "lost"})`);
      tab.dead = true;
      world.close(tab.engine);
      for (const deliver of tab.pending) deliver(reached);
      const fresh = openTab();
      tabs[index] = fresh;
      await start(fresh);
    } else if (r < 0.88) {
      log.push(`${step}: tab${index} sync`);
      background.push(tab.sync.sync());
    } else {
      const turns = Math.floor(rand() * 20);
      log.push(`${step}: wait ${turns}`);
      for (let i = 0; i < turns; i++) await new Promise((res) => setImmediate(res));
    }
  }

  log.push("end: online, no more faults, drain and sync");
  online = true;
  faults = false;
  await Promise.allSettled(background);
  const live = tabs[0]!;
  for (let round = 0; round < 50; round++) {
    await Promise.all(tabs.map((t) => t.engine.queueRun()));
    if ((await live.engine.listOpenActions()).length === 0) break;
  }
  const result = await live.sync.sync();
  const final = new Map((await live.db.table<PendingAction>("pendingActions").toArray()).map((a) => [a.id, a]));

  if (service.violations.length > 0) throw new Error(service.violations.join("; "));
  expect(result.tipo === "sincronizado" || result.tipo === "recarga-completa").toBe(true);
  for (const action of enqueued) {
    const row = final.get(action.id);
    expect(row, `action ${action.id} lost`).toBeDefined();
    const status = row!.status;
    expect(["done", "failed", "canceled"], `action ${action.id} left ${status}`).toContain(status);
    expect(service.isApplied(action.id), `action ${action.id} ${status} but applied=${service.isApplied(action.id)}`).toBe(
      status === "done",
    );
    if (action.dependsOn) {
      const dep = final.get(action.dependsOn)!;
      if (dep.status !== "done") expect(status, `dependent of ${dep.status} ${dep.id}`).toBe("canceled");
      else if (status === "done") {
        expect(service.applyOrder.indexOf(dep.id)).toBeLessThan(service.applyOrder.indexOf(action.id));
      }
    }
  }
  expect(new Set(service.applyOrder).size).toBe(service.applyOrder.length);
  for (let object = 1; object <= OBJECTS; object++) {
    const seqs = service.applyOrder
      .map((id) => final.get(id)!)
      .filter((a) => a.entityId === String(object))
      .map((a) => a.seq);
    expect(seqs, `card ${object} out of order`).toEqual([...seqs].sort((a, b) => a - b));
  }
  const local = (await live.db.cards.toArray()).map((r) => stripLocalFields(r)).sort((a, b) => Number(a.id) - Number(b.id));
  expect(local).toEqual([...service.cards.values()].sort((a, b) => a.id - b.id));
  world.dispose();
}

describe("outbox and sync under injected faults", () => {
  it(`keeps every invariant over ${SEEDS.length} seeded schedules`, async () => {
    for (const seed of SEEDS) {
      const log: string[] = [];
      try {
        await runSchedule(seed, log);
      } catch (error) {
        throw new Error(`seed ${seed} failed: ${(error as Error).message}\nschedule:\n${log.join("\n")}`, {
          cause: error,
        });
      }
    }
  }, 120_000);
});
