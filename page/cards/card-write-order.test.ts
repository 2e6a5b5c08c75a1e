// @vitest-environment node
import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it } from "vitest";
import type { PendingAction } from "../outbox";
import { CardWrites, type CardWriteDeps } from "./card-write";

describe("card writes made one after the other", () => {
  it("are queued in the order they were made, though the first waits longer on the caches", async () => {
    const queuedOps: unknown[] = [];
    let release!: () => void;
    const slowCancel = new Promise<void>((resolve) => (release = resolve));
    let cancels = 0;
    const deps: CardWriteDeps = {
      client: new QueryClient(),
      caches: {
        // the first write's held reads take long to cancel
        cancelCardQueries: () => (cancels++ === 0 ? slowCancel : Promise.resolve()),
        patchCardInCaches: () => undefined,
        announceCard: () => undefined,
      },
      queue: {
        traceWrite: async () => ({ target: { cardId: 1, cardUuid: null }, row: null, previous: {} }),
        enqueueWrite: async (_card: unknown, send: { toPosition?: unknown }) => {
          queuedOps.push(send.toPosition);
          return { id: `a${queuedOps.length}`, seq: queuedOps.length, chainKey: "cards:x" } as PendingAction;
        },
        answerOf: () => new Promise(() => undefined),
      },
      rows: { putBackRow: async () => undefined },
    } as unknown as CardWriteDeps;
    const writes = new CardWrites(deps);
    const move = (card: number, at: number) => writes.write({ card: { id: card }, send: { op: "move", cardId: card, toPipelineId: 6, toPosition: at } });

    const first = move(1, 0);
    const second = move(2, 1);
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(queuedOps).toEqual([]);
    release();
    await Promise.all([first, second]);
    expect(queuedOps).toEqual([0, 1]);
  });

  it("go on after a write that could not be queued", async () => {
    let calls = 0;
    const deps = {
      client: new QueryClient(),
      caches: { cancelCardQueries: async () => undefined, patchCardInCaches: () => undefined, announceCard: () => undefined },
      queue: {
        traceWrite: async () => ({ target: { cardId: 1, cardUuid: null }, row: null, previous: {} }),
        enqueueWrite: async () => {
          if (calls++ === 0) throw new Error("local database closed");
          return { id: "a2", seq: 2, chainKey: "cards:x" } as PendingAction;
        },
        answerOf: () => new Promise(() => undefined),
      },
      rows: { putBackRow: async () => undefined },
    } as unknown as CardWriteDeps;
    const writes = new CardWrites(deps);
    await expect(writes.write({ card: { id: 1 }, send: { op: "status", cardId: 1 } })).rejects.toThrow("local database closed");
    await expect(writes.write({ card: { id: 1 }, send: { op: "status", cardId: 1 } })).resolves.toMatchObject({ action: { id: "a2" } });
  });
});
