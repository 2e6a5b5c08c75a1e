// @vitest-environment node
import "fake-indexeddb/auto";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { toLocalRow } from "../core/db";
import { OutboxWorld, httpError, until } from "./testkit/harness";
import { CANCELED_BY_CHAIN, CANCELED_BY_DEPENDENCY } from "./failureText";
import { StatusError } from "./errors";
import { QueryClient } from "@tanstack/react-query";
import { installQueueEventEffects } from "./queueEffects";
import type { EnqueueInput, OutboxEvent, PendingAction } from "./types";

let world: OutboxWorld;
beforeEach(() => {
  world = new OutboxWorld();
});
afterEach(() => {
  vi.useRealTimers();
  world.dispose();
});

const update = (entityId: string, n: number, extra: Partial<EnqueueInput> = {}): EnqueueInput => ({
  entity: "cards",
  entityId,
  type: "update",
  payload: { op: "update", n },
  ...extra,
});

function recordingHandler(answer: (a: PendingAction) => unknown = () => ({ ok: true })) {
  const sent: PendingAction[] = [];
  let inFlight = 0;
  let maxInFlight = 0;
  const handler = async (a: PendingAction) => {
    sent.push(a);
    inFlight++;
    maxInFlight = Math.max(maxInFlight, inFlight);
    await Promise.resolve();
    inFlight--;
    return answer(a);
  };
  return { sent, handler, maxInFlight: () => maxInFlight };
}

describe("sequence clock", () => {
  it("gives strictly increasing values in one millisecond and continues above the stored maximum after a reload", async () => {
    vi.useFakeTimers({ toFake: ["Date"], now: 1_000_000 });
    const first = world.tab();
    const a = await first.engine.enqueueAction(update("1", 1));
    const b = await first.engine.enqueueAction(update("1", 2));
    expect([a.seq, b.seq]).toEqual([1_000_000, 1_000_001]);

    vi.setSystemTime(10); // a clock that went backwards
    world.close(first.engine);
    const reloaded = world.tab();
    await reloaded.engine.restoreClock();
    const c = await reloaded.engine.enqueueAction(update("1", 3));
    expect(c.seq).toBe(1_000_002);
  });
});

describe("runs", () => {
  it("sends one chain in seq order, one at a time, and different chains in the same pass", async () => {
    const { engine } = world.tab();
    const started: string[] = [];
    const gates: (() => void)[] = [];
    engine.registerOutboxResource({
      name: "cards",
      handler: async (a) => {
        started.push(`${a.entityId}#${a.payload.n}`);
        await new Promise<void>((r) => gates.push(r));
        return {};
      },
    });
    for (const n of [1, 2, 3]) await engine.enqueueAction(update("7", n));
    await engine.enqueueAction(update("8", 1));
    await engine.enqueueAction(update("9", 1));
    const releaseAll = () => gates.splice(0).forEach((open) => open());
    const run = engine.queueRun();
    await until(() => started.length === 3);
    expect(started).toEqual(["7#1", "8#1", "9#1"]);
    releaseAll();
    await until(() => started.length === 4);
    expect(started[3]).toBe("7#2");
    releaseAll();
    await until(() => started.length === 5);
    expect(started[4]).toBe("7#3");
    releaseAll();
    await run;
    expect(await engine.listOpenActions()).toEqual([]);
  });

  it("holds an action back while its dependency is open and lets it go once the dependency is done", async () => {
    const { engine } = world.tab();
    const rec = recordingHandler();
    engine.registerOutboxResource({ name: "cards", handler: rec.handler });
    let releaseColumn!: () => void;
    engine.registerOutboxResource({
      name: "pipelines",
      handler: () => new Promise((r) => (releaseColumn = () => r({ pipeline: { id: 5 } }))),
    });
    const column = await engine.enqueueAction({ entity: "pipelines", entityId: "p-uuid", type: "create", payload: { op: "create" } });
    await engine.enqueueAction({ ...update("c-uuid", 1), type: "create", dependsOn: column.id });
    const run = engine.queueRun();
    await until(() => releaseColumn !== undefined);
    expect(rec.sent).toHaveLength(0);
    releaseColumn();
    await run;
    expect(rec.sent.map((a) => a.entityId)).toEqual(["c-uuid"]);
  });

  it("does one more pass when asked to go on during the last, empty pass", async () => {
    const { engine } = world.tab();
    const rec = recordingHandler();
    engine.registerOutboxResource({ name: "cards", handler: rec.handler });
    const read = engine.listOpenActions.bind(engine);
    let joined: Promise<void> | undefined;
    engine.listOpenActions = async () => {
      const open = await read();
      if (!joined) {
        // while this pass still holds its (empty) list, an action arrives and asks the run to go on
        await engine.enqueueAction(update("3", 1));
        joined = engine.queueRun();
      }
      return open;
    };
    const run = engine.queueRun();
    await run;
    expect(joined).toBe(run);
    expect(rec.sent.map((a) => a.entityId)).toEqual(["3"]);
  });

  it("fails at once without a handler, naming the entity", async () => {
    const { engine } = world.tab();
    const a = await engine.enqueueAction({ ...update("1", 1), entity: "ghosts" });
    const waiter = engine.waitForAction(a.id);
    void engine.queueRun();
    await expect(waiter).rejects.toThrow('Sem handler para a entidade "ghosts"');
  });
});

describe("retry schedule and errors", () => {
  it("sends a 503 three times, 400 ms then 900 ms apart, then fails with the server text", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
    const { engine, db } = world.tab();
    const times: number[] = [];
    engine.registerOutboxResource({
      name: "cards",
      handler: async () => {
        times.push(Date.now());
        throw httpError(503);
      },
    });
    const a = await engine.enqueueAction(update("1", 1));
    const waiter = engine.waitForAction(a.id).catch((e: unknown) => e);
    const run = engine.queueRun();
    await until(() => times.length === 1);
    await vi.advanceTimersByTimeAsync(399);
    expect(times).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    await until(() => times.length === 2);
    await vi.advanceTimersByTimeAsync(899);
    expect(times).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(1);
    await run;
    expect([times[1]! - times[0]!, times[2]! - times[1]!]).toEqual([400, 900]);
    expect(await waiter).toBeInstanceOf(Error);
    expect((await db.table("pendingActions").get(a.id)).error).toBe(
      "O servidor teve um problema. Tenta de novo em instantes.",
    );
  });

  it.each([
    ["cards", "O card não existe mais."],
    ["pipelines", "A coluna não existe mais."],
  ])("fails a 404 of %s at once with its text", async (entity, text) => {
    const { engine, db } = world.tab();
    let calls = 0;
    engine.registerOutboxResource({ name: entity, handler: async () => (calls++, Promise.reject(httpError(404))) });
    const a = await engine.enqueueAction({ ...update("1", 1), entity });
    await engine.queueRun();
    expect(calls).toBe(1);
    expect(await db.table("pendingActions").get(a.id)).toMatchObject({ status: "failed", error: text });
  });

  it("defers a request without answer and keeps the waiter until the service answers, offline or online", async () => {
    let online = false;
    const { engine, db } = world.tab({ online: () => online });
    let fail = true;
    engine.registerOutboxResource({
      name: "cards",
      handler: async () => {
        if (fail) throw httpError();
        return { done: true };
      },
    });
    const a = await engine.enqueueAction(update("1", 1));
    let settled = false;
    const waiter = engine.waitForAction(a.id).then((v) => ((settled = true), v));
    const deferrals: OutboxEvent[] = [];
    engine.onQueueEvent((e) => void (e.tipo === "adiada" && deferrals.push(e)));
    await engine.queueRun();
    expect(deferrals).toHaveLength(1);
    expect(await db.table("pendingActions").get(a.id)).toMatchObject({
      status: "pending",
      waitedForNetwork: true,
      error: "AxiosError: Network Error",
    });
    // a deferral is no answer: a create's caller must not go on with its page-made id
    await Promise.resolve();
    expect(settled).toBe(false);

    online = true;
    await engine.queueRun();
    expect(deferrals).toHaveLength(2);
    expect(settled).toBe(false);
    fail = false;
    await engine.queueRun();
    await expect(waiter).resolves.toEqual({ done: true });
    expect(await db.table("pendingActions").get(a.id)).toMatchObject({ status: "done", waitedForNetwork: true });
    expect((await db.table("pendingActions").get(a.id)).error).toBeUndefined();
  });

  it("retries a handler's own 503 and then defers it instead of failing", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const { engine, db } = world.tab();
    let calls = 0;
    engine.registerOutboxResource({
      name: "cards",
      handler: async () => {
        calls++;
        throw new StatusError("Coluna ainda não criada no servidor.", 503);
      },
    });
    const a = await engine.enqueueAction(update("1", 1));
    const run = engine.queueRun();
    await until(() => calls === 1);
    await vi.advanceTimersByTimeAsync(400);
    await until(() => calls === 2);
    await vi.advanceTimersByTimeAsync(900);
    await run;
    expect(calls).toBe(3);
    expect(await db.table("pendingActions").get(a.id)).toMatchObject({ status: "pending", waitedForNetwork: true });
  });
});

describe("failure, cancellation and rollback", () => {
  it("cancels the rest of a chain of four, rolls the cache back third, fourth, second and the local row to the oldest state", async () => {
    const { engine, db } = world.tab();
    await db.cards.put({ ...toLocalRow({ id: 50, title: "v3" }), dirty: 1 });
    const rollbacks: number[] = [];
    const events: string[] = [];
    engine.registerOutboxResource({
      name: "cards",
      table: "cards",
      handler: async (a) => {
        if (a.payload.n === 2) throw httpError(422, { errors: { title: ["Título obrigatório"] }, message: "ignored" });
        return {};
      },
      rollbackCache: (a) => void rollbacks.push(a.payload.n as number),
    });
    engine.onQueueEvent((e: OutboxEvent) => void events.push(`${e.tipo}:${e.acao.payload.n}`));
    installQueueEventEffects(engine, new QueryClient());
    const actions: PendingAction[] = [];
    for (const n of [1, 2, 3, 4]) {
      actions.push(await engine.enqueueAction(update("50", n, { previousState: { id: 50, title: `v${n - 1}` } })));
    }
    const waiters = actions.map((a) => engine.waitForAction(a.id).then(() => "ok", (e: Error) => e.message));
    await engine.queueRun();

    expect(await Promise.all(waiters)).toEqual([
      "ok",
      "Request failed with status code 422",
      CANCELED_BY_CHAIN,
      CANCELED_BY_CHAIN,
    ]);
    expect(events).toEqual(["sucesso:1", "cancelada:3", "cancelada:4", "falha:2"]);
    expect(rollbacks).toEqual([3, 4, 2]);
    const rows = await db.table("pendingActions").bulkGet(actions.map((a) => a.id));
    expect(rows.map((r) => [r.status, r.error])).toEqual([
      ["done", undefined],
      ["failed", "Título obrigatório"],
      ["canceled", CANCELED_BY_CHAIN],
      ["canceled", CANCELED_BY_CHAIN],
    ]);
    expect(await db.cards.where("serverId").equals(50).first()).toMatchObject({ title: "v1", dirty: 0, deleted: 0 });
  });

  it("marks a 4xx refusal permanent and never sends it again; a failure without an answer may be retried", async () => {
    const { engine, db } = world.tab();
    const sent: number[] = [];
    engine.registerOutboxResource({
      name: "cards",
      handler: async (a) => {
        sent.push(a.payload.n as number);
        throw a.payload.n === 1 ? httpError(422, { errors: { description: ["No máximo 20000 caracteres."] } }) : new Error("sem resposta");
      },
    });
    const refused = await engine.enqueueAction(update("c-1", 1));
    const broken = await engine.enqueueAction(update("c-2", 2));
    await engine.queueRun();
    const table = db.table<PendingAction, string>("pendingActions");
    expect(await table.get(refused.id)).toMatchObject({ status: "failed", permanent: true, error: "No máximo 20000 caracteres." });
    expect(await table.get(broken.id)).toMatchObject({ status: "failed", permanent: false });

    await engine.retryFailedAction(refused.id);
    await engine.retryFailedAction(broken.id);
    expect(sent).toEqual([1, 2, 2]);
    expect(await table.get(refused.id)).toMatchObject({ status: "failed" });
  });

  it("cancels, transitively, the actions that depend on a failed one", async () => {
    const { engine, db } = world.tab();
    const rec = recordingHandler();
    engine.registerOutboxResource({ name: "pipelines", handler: async () => Promise.reject(httpError(403)) });
    engine.registerOutboxResource({ name: "cards", handler: rec.handler });
    const column = await engine.enqueueAction({ entity: "pipelines", entityId: "p-1", type: "create", payload: { op: "create" } });
    const card = await engine.enqueueAction({ ...update("c-1", 1), type: "create", dependsOn: column.id });
    const edit = await engine.enqueueAction({ ...update("c-1", 2), dependsOn: card.id });
    const other = await engine.enqueueAction({ ...update("c-2", 1), dependsOn: edit.id });
    const cardWaiter = engine.waitForAction(card.id).catch((e: Error) => e.message);
    await engine.queueRun();
    expect(await cardWaiter).toBe(CANCELED_BY_DEPENDENCY);
    const rows = await db.table("pendingActions").bulkGet([card.id, edit.id, other.id]);
    expect(rows.map((r) => r.status)).toEqual(["canceled", "canceled", "canceled"]);
    expect(rec.sent).toHaveLength(0);
    expect(await engine.listOpenActions()).toEqual([]);
  });

  it("removes the local row of a failed create and clears the dirty mark once a chain is done", async () => {
    const { engine, db } = world.tab();
    await db.cards.bulkPut([
      { ...toLocalRow({ id: 60, title: "new" }), dirty: 1 },
      { ...toLocalRow({ id: 61, title: "edited" }), dirty: 1 },
    ]);
    engine.registerOutboxResource({
      name: "cards",
      table: "cards",
      handler: async (a) => (a.type === "create" ? Promise.reject(httpError(422)) : {}),
    });
    await engine.enqueueAction({ ...update("60", 1), type: "create" });
    await engine.enqueueAction(update("61", 1));
    await engine.enqueueAction(update("61", 2));
    await engine.queueRun();
    expect(await db.cards.where("serverId").equals(60).count()).toBe(0);
    expect(await db.cards.where("serverId").equals(61).first()).toMatchObject({ dirty: 0, title: "edited" });
  });

  it("retries a failed action alone and lets the user cancel one", async () => {
    const { engine, db } = world.tab();
    let refuse = true;
    engine.registerOutboxResource({ name: "cards", handler: async () => (refuse ? Promise.reject(httpError(409)) : {}) });
    const a = await engine.enqueueAction(update("1", 1));
    await engine.queueRun();
    expect((await db.table("pendingActions").get(a.id)).error).toBe("Alguém alterou o card ao mesmo tempo.");
    refuse = false;
    await engine.retryFailedAction(a.id);
    expect((await db.table("pendingActions").get(a.id)).status).toBe("done");
    refuse = true;
    const b = await engine.enqueueAction(update("1", 2));
    await engine.queueRun();
    await engine.cancelFailedAction(b.id);
    expect((await db.table("pendingActions").get(b.id)).status).toBe("canceled");
    expect(await engine.queueClean()).toBe(2);
  });
});

describe("tabs", () => {
  it("never sends one action twice when two tabs run over one database at once", async () => {
    const tabs = [world.tab(), world.tab(), world.tab()];
    const sends = new Map<string, number>();
    for (const { engine } of tabs) {
      engine.registerOutboxResource({
        name: "cards",
        handler: async (a) => {
          sends.set(a.id, (sends.get(a.id) ?? 0) + 1);
          await new Promise((r) => setImmediate(r));
          return {};
        },
      });
    }
    const ids: string[] = [];
    for (let i = 0; i < 30; i++) ids.push((await tabs[i % 3]!.engine.enqueueAction(update(String(i % 5), i))).id);
    await Promise.all(tabs.flatMap(({ engine }) => [engine.queueRun(), engine.queueRun()]));
    for (let i = 0; i < 3; i++) await Promise.all(tabs.map(({ engine }) => engine.queueRun()));
    expect([...sends.values()].every((n) => n === 1)).toBe(true);
    expect(sends.size).toBe(30);
  });

  it("tells the waiting tab the outcome of an action another tab sent", async () => {
    const waiting = world.tab();
    const sender = world.tab();
    sender.engine.registerOutboxResource({ name: "cards", handler: async () => ({ card: { id: 1 } }) });
    const a = await waiting.engine.enqueueAction(update("1", 1));
    const outcome = waiting.engine.waitForAction(a.id);
    await sender.engine.queueRun();
    await expect(outcome).resolves.toEqual({ card: { id: 1 } });
  });

  it("puts back to pending only the sends whose tab is gone", async () => {
    const live = world.tab();
    const dying = world.tab();
    let hold!: () => void;
    const handler = () => new Promise((r) => (hold = () => r({})));
    live.engine.registerOutboxResource({ name: "cards", handler });
    dying.engine.registerOutboxResource({ name: "cards", handler });
    const a = await live.engine.enqueueAction(update("1", 1));
    void live.engine.queueRun();
    await until(async () => (await live.db.table("pendingActions").get(a.id)).status === "sending");
    const liveHold = hold;
    const b = await dying.engine.enqueueAction(update("2", 1));
    void dying.engine.queueRun();
    await until(async () => (await live.db.table("pendingActions").get(b.id)).status === "sending");
    world.close(dying.engine);

    const fresh = world.tab();
    expect(await fresh.engine.resetSendingActions()).toBe(1);
    const rows = await fresh.db.table("pendingActions").bulkGet([a.id, b.id]);
    expect(rows.map((r) => r.status)).toEqual(["sending", "pending"]);
    liveHold();
  });
});

describe("queue-event effects", () => {
  it("invalidate the board groups after a delete and an adopted conflict, and hand failures (moves included) to the resource's rollback", async () => {
    const { engine } = world.tab();
    const queryClient = new QueryClient();
    const invalidated: string[] = [];
    queryClient.invalidateQueries = (async (filters?: { queryKey?: readonly unknown[] }) => {
      invalidated.push(String(filters?.queryKey?.[0]));
    }) as QueryClient["invalidateQueries"];
    const rolledBack: string[] = [];
    engine.registerOutboxResource({
      name: "cards",
      handler: async (a) => {
        if (a.payload.op === "create") return { card: null, needsRefetch: true };
        if (a.payload.op === "delete" || a.payload.op === "update") return {};
        throw httpError(403);
      },
      rollbackCache: (a) => void rolledBack.push(String(a.payload.op)),
    });
    installQueueEventEffects(engine, queryClient);
    const groups = ["inbox", "card-creators", "pipelines-cards", "pipeline-cards-by-column", "environment-board"];
    const cases: [string, string[], string[]][] = [
      ["update", [], []],
      ["delete", groups, []],
      ["create", groups, []],
      ["move", [], ["move"]],
      ["status", [], ["status"]],
    ];
    for (const [op, wanted, rollbacks] of cases) {
      invalidated.length = 0;
      rolledBack.length = 0;
      await engine.enqueueAction({ entity: "cards", entityId: op, type: "update", payload: { op } });
      await engine.queueRun();
      expect([op, invalidated]).toEqual([op, wanted]);
      expect(rolledBack).toEqual(rollbacks);
    }
  });
});
