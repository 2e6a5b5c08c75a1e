// Runs inside Chromium: the outbox engine and the sync apply over real IndexedDB.
import { LocalDatabase, readByServerIds, toLocalRow, type LocalRow } from "../../page/core/db";
import { OutboxEngine } from "../../page/outbox/engine";
import { SyncEngine } from "../../page/outbox/sync";
import { parseSyncAnswer } from "../../page/outbox/syncPlan";
import { webLocksPresence } from "../../page/outbox/tabPresence";

const freshDb = async (name: string) => {
  await LocalDatabase.delete(name);
  const db = new LocalDatabase(name);
  await db.open();
  return db;
};

export async function outboxThroughput(actions: number, chains: number) {
  const db = await freshDb("bench-outbox");
  const engine = new OutboxEngine({ db, presence: webLocksPresence(navigator.locks), channelName: null });
  let sent = 0;
  engine.registerOutboxResource({ name: "cards", handler: async (a) => ({ ok: ++sent, id: a.id }) });
  const t0 = performance.now();
  for (let i = 0; i < actions; i++) {
    await engine.enqueueAction({ entity: "cards", entityId: String(i % chains), type: "update", payload: { op: "update", n: i } });
  }
  const t1 = performance.now();
  await engine.queueRun();
  const t2 = performance.now();
  const open = (await engine.listOpenActions()).length;
  engine.stop();
  db.close();
  return { actions, chains, sent, open, enqueueMs: t1 - t0, drainMs: t2 - t1 };
}

function card(id: number, version: number) {
  return {
    id,
    uuid: `00000000-0000-4000-8000-${String(id).padStart(12, "0")}`,
    title: `Card ${id} v${version}`,
    description: "x".repeat(200),
    priority: "Média",
    due_date: null,
    date_conclusion: null,
    parent_card_id: null,
    sort: id,
    updated_at: `2026-12-16 10:00:${String(version).padStart(2, "0")}`,
  };
}

/** One sync answer applied by the engine into `db`, timed from the apply's start to its transaction's end. */
async function timedApply(db: LocalDatabase, answer: { data: { seq: number; resources: Record<string, unknown> } }) {
  const outbox = new OutboxEngine({ db, presence: webLocksPresence(navigator.locks), channelName: null });
  const sync = new SyncEngine({ db, outbox, transport: async () => answer });
  const plan = parseSyncAnswer(answer, (k) => (k === "cards" ? "cards" : undefined));
  if (plan.kind !== "changes") throw new Error("unexpected plan");
  const s0 = performance.now();
  const counters = await sync.apply(plan);
  const syncMs = performance.now() - s0;
  const cursor = await sync.syncCursor();
  outbox.stop();
  return { syncMs, written: counters.gravados, cursor };
}

/** The same rows and cursor written by one bulk put, as a sync that had nothing to read would. */
async function timedPlainPut(db: LocalDatabase, rows: LocalRow[]) {
  const p0 = performance.now();
  await db.transaction("rw", [db.cards, db.syncState], async () => {
    await db.cards.bulkPut(rows);
    await db.syncState.put({ key: "cursor", seq: 10, updatedAt: 2 });
  });
  return performance.now() - p0;
}

/** Both sides of one round, in the order asked, so neither always runs after the other's writes. */
async function round<T>(plain: () => Promise<number>, sync: () => Promise<T>, syncFirst: boolean) {
  if (syncFirst) {
    const synced = await sync();
    return { plainMs: await plain(), ...synced };
  }
  const plainMs = await plain();
  return { plainMs, ...(await sync()) };
}

export async function syncApply(count: number, syncFirst = false) {
  // both tables start with the same stored rows; the sync answer changes every one of them
  const stored: LocalRow[] = Array.from({ length: count }, (_, i) => toLocalRow(card(i + 1, 1), 1));
  const answer = { data: { seq: 10, resources: { cards: { upserted: stored.map((r) => card(r.serverId, 2)), deleted: [] } } } };

  const timePlain = async () => {
    const plainDb = await freshDb("bench-plain");
    await plainDb.cards.bulkPut(stored);
    const plainRows = answer.data.resources.cards.upserted.map((o, i) => ({ ...stored[i]!, ...o, syncedAt: 2, updatedAt: 2 }));
    const plainMs = await timedPlainPut(plainDb, plainRows);
    plainDb.close();
    return plainMs;
  };

  const timeSync = async () => {
    const db = await freshDb("bench-sync");
    await db.cards.bulkPut(stored);
    const synced = await timedApply(db, answer);
    db.close();
    return synced;
  };

  return { rows: count, ...(await round(timePlain, timeSync, syncFirst)) };
}

/** A board's first sync: every card of the answer is new to an empty store. */
export async function firstSyncApply(count: number, syncFirst = false) {
  const upserted = Array.from({ length: count }, (_, i) => card(i + 1, 1));
  const answer = { data: { seq: 10, resources: { cards: { upserted, deleted: [] } } } };

  const timePlain = async () => {
    const plainDb = await freshDb("bench-plain");
    const plainMs = await timedPlainPut(plainDb, upserted.map((o) => toLocalRow(o, 2)));
    plainDb.close();
    return plainMs;
  };

  const timeSync = async () => {
    const db = await freshDb("bench-sync");
    const synced = await timedApply(db, answer);
    db.close();
    return synced;
  };

  return { rows: count, ...(await round(timePlain, timeSync, syncFirst)) };
}

/**
 * The row rule's read alone, in a write transaction as the sync does it: every stored row the
 * answer names. The database runs a transaction's requests one after another, so most of
 * this read adds to the write's time.
 */
export async function storedRowRead(count: number) {
  const db = await freshDb("bench-read");
  await db.cards.bulkPut(Array.from({ length: count }, (_, i) => toLocalRow(card(i + 1, 1), 1)));
  const ids = Array.from({ length: count }, (_, i) => i + 1);
  const r0 = performance.now();
  const found = await db.transaction("rw", db.cards, () => readByServerIds(db.cards, ids));
  const readMs = performance.now() - r0;
  db.close();
  return { found: found.size, readMs };
}
