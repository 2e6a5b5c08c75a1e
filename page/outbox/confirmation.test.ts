// @vitest-environment node
import "fake-indexeddb/auto";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { OutboxWorld, httpError, until } from "./testkit/harness";
import { NeedsConfirmation, needsConfirmation } from "./errors";
import type { OutboxEvent, PendingAction } from "./types";

let world: OutboxWorld;
beforeEach(() => {
  world = new OutboxWorld();
});
afterEach(() => world.dispose());

const question = { message: "Há subtarefas com prazo posterior.", data: { subtasks: [{ id: 7 }] } };

describe("a refusal that asks the user", () => {
  it("ends the action without failing its chain, hands the question to its callers in every tab and tells the listeners", async () => {
    const sender = world.tab();
    const waiting = world.tab();
    const sent: string[] = [];
    sender.engine.registerOutboxResource({
      name: "cards",
      handler: async (a: PendingAction) => {
        sent.push(String(a.payload.op));
        if (a.payload.op === "due-date") throw new NeedsConfirmation(httpError(409, question));
        return { ok: true };
      },
    });
    const heard: OutboxEvent["tipo"][] = [];
    sender.engine.onQueueEvent((e) => heard.push(e.tipo));

    const asked = await sender.engine.enqueueAction({ entity: "cards", entityId: "c1", type: "update", payload: { op: "due-date" } });
    const after = await sender.engine.enqueueAction({ entity: "cards", entityId: "c1", type: "update", payload: { op: "update" } });
    const here = sender.engine.waitForAction(asked.id).catch((e: unknown) => e);
    const there = waiting.engine.waitForAction(asked.id).catch((e: unknown) => e);
    await sender.engine.queueRun();
    await until(async () => (await sender.engine.listOpenActions()).length === 0, "chain drained");

    expect(sent).toEqual(["due-date", "update"]);
    const rows = await sender.engine.listAllActions();
    expect(rows.map((a) => [a.id, a.status])).toEqual([
      [asked.id, "done"],
      [after.id, "done"],
    ]);
    for (const error of [await here, await there]) {
      expect(needsConfirmation(error)).toBe(true);
      expect(error).toMatchObject({ response: { status: 409, data: question } });
    }
    expect(heard).toEqual(["confirmacao", "sucesso"]);
  });
});
