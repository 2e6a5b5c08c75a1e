// @vitest-environment node
import "fake-indexeddb/auto";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { toLocalRow } from "../core/db";
import { OutboxWorld, httpError, until } from "./testkit/harness";
import type { EnqueueInput, PendingAction } from "./types";

let world: OutboxWorld;
beforeEach(() => {
  world = new OutboxWorld();
});
afterEach(() => world.dispose());

const update = (entityId: string, extra: Partial<EnqueueInput> = {}): EnqueueInput => ({
  entity: "cards",
  entityId,
  type: "update",
  payload: { op: "update" },
  ...extra,
});

describe("actions belong to the signed-in user", () => {
  it("stamps the user inside enqueue and sends only that user's actions", async () => {
    let user: string | null = "7";
    const { engine, db } = world.tab({ owner: () => user });
    const sent: string[] = [];
    engine.registerOutboxResource({ name: "cards", handler: async (a) => void sent.push(a.entityId) });
    const mine = await engine.enqueueAction(update("1"));
    expect(mine.userId).toBe("7");
    await db.table("pendingActions").put({ ...mine, id: "someone-else", entityId: "2", chainKey: "cards:2", seq: mine.seq + 1, userId: "5" });
    expect((await engine.listOpenActions()).map((a) => a.id)).toEqual([mine.id]);
    await engine.queueRun();
    expect(sent).toEqual(["1"]);
    expect((await db.table("pendingActions").get("someone-else")).status).toBe("pending");

    user = null;
    const late = await engine.enqueueAction(update("3"));
    expect(await db.table("pendingActions").get(late.id)).toBeUndefined();
    expect(await engine.listOpenActions()).toEqual([]);
  });

  it("refuses the outcome of a send that ends after sign-out, and sends it again when the same user is back", async () => {
    let user: string | null = "7";
    const { engine, db } = world.tab({ owner: () => user });
    let answer!: (value: unknown) => void;
    let calls = 0;
    engine.registerOutboxResource({
      name: "cards",
      handler: (a: PendingAction) => {
        calls++;
        return calls === 1 ? new Promise((resolve) => (answer = resolve)) : Promise.resolve({ again: a.id });
      },
    });
    const a = await engine.enqueueAction(update("1"));
    const waiter = engine.waitForAction(a.id);
    const run = engine.queueRun();
    await until(() => calls === 1, "the first send");
    user = null;
    answer({ first: true });
    await run;
    expect((await db.table("pendingActions").get(a.id)).status).toBe("sending");

    // what the sign-out's clear does with a kept send, then the same user signs in again
    await db.table("pendingActions").update(a.id, { status: "pending", sendingTab: undefined });
    user = "7";
    await engine.queueRun();
    await expect(waiter).resolves.toEqual({ again: a.id });
    expect((await db.table("pendingActions").get(a.id)).status).toBe("done");
  });

  it("defers a send the service refuses with 401 instead of failing it", async () => {
    const { engine, db } = world.tab({ owner: () => "7" });
    engine.registerOutboxResource({ name: "cards", handler: async () => Promise.reject(httpError(401)) });
    const a = await engine.enqueueAction(update("1", { previousState: { title: "old" } }));
    await engine.queueRun();
    expect(await db.table("pendingActions").get(a.id)).toMatchObject({ status: "pending" });
    expect((await db.table("pendingActions").get(a.id)).waitedForNetwork).toBeUndefined();
  });
});

describe("local rows of objects not yet on the service", () => {
  const uuid = "5b0c3f1e-8a2d-4c6e-9f00-1234567890ab";

  it.each([
    ["server id", "61"],
    ["page-made uuid", uuid],
  ])("clears the dirty mark of a row named by its %s once the chain is done", async (_what, entityId) => {
    const { engine, db } = world.tab();
    await db.cards.put({ ...toLocalRow({ id: 61, uuid, title: "edited" }), dirty: 1 });
    engine.registerOutboxResource({ name: "cards", table: "cards", handler: async () => ({}) });
    await engine.enqueueAction(update(entityId));
    await engine.queueRun();
    expect(await db.cards.where("uuid").equals(uuid).first()).toMatchObject({ dirty: 0 });
  });

  it("rolls back a refused update of a row named by its uuid, and removes the row of a refused create", async () => {
    const { engine, db } = world.tab();
    const created = "0f0f0f0f-8a2d-4c6e-9f00-1234567890ab";
    await db.cards.bulkPut([
      { ...toLocalRow({ id: 70, uuid, title: "mine" }), dirty: 1 },
      { ...toLocalRow({ id: 71, uuid: created, title: "new" }), dirty: 1 },
    ]);
    engine.registerOutboxResource({ name: "cards", table: "cards", handler: async () => Promise.reject(httpError(422)) });
    await engine.enqueueAction(update(uuid, { previousState: { title: "before" } }));
    await engine.enqueueAction(update(created, { type: "create" }));
    await engine.queueRun();
    expect(await db.cards.where("uuid").equals(uuid).first()).toMatchObject({ title: "before", dirty: 0, serverId: 70 });
    expect(await db.cards.where("uuid").equals(created).count()).toBe(0);
  });

  it("finds a row by uuid in a table without a uuid index", async () => {
    const { engine, db } = world.tab();
    await db.pipelines.put({ ...toLocalRow({ id: 80, uuid, name: "col" }), dirty: 1 });
    engine.registerOutboxResource({ name: "pipelines", table: "pipelines", handler: async () => ({}) });
    await engine.enqueueAction({ ...update(uuid), entity: "pipelines" });
    await engine.queueRun();
    expect((await db.pipelines.toArray())[0]).toMatchObject({ dirty: 0 });
  });
});
