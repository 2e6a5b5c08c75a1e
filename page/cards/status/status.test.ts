import { afterEach, describe, expect, it, vi } from "vitest";
import { MinuteClock } from "./minute-tick";
import { isPendingItemsError, pendingItemsOf } from "./pending-items";
import { pushToMultiMap, takeFromMultiMap } from "./pending-queue";
import { cardStatusOf, isTemporaryCardId, transitionTo } from "./status-transitions";

afterEach(() => vi.useRealTimers());

describe("status transitions", () => {
  const now = new Date(2026, 2, 10, 10, 15, 30);
  it.each([
    ["pending", { dateConclusion: null, progress: null }, "task_reopened_successfully"],
    ["in_progress", { dateConclusion: null, progress: "2026-03-10 10:15:30" }, "task_in_progress_successfully"],
    ["completed", { dateConclusion: "2026-03-10 10:15:30", progress: null }, "task_completed_successfully"],
  ] as const)("%s writes %j", (state, values, key) => {
    const next = transitionTo(state, now);
    expect({ dateConclusion: next.dateConclusion, progress: next.progress }).toEqual(values);
    expect(next.success[0]).toBe(key);
    expect(cardStatusOf(next.dateConclusion, next.progress)).toBe(state);
  });

  it("choosing in progress again sends a new time", () => {
    expect(transitionTo("in_progress", new Date(2026, 2, 10, 11, 0)).progress).toBe("2026-03-10 11:00:00");
  });

  it("the conclusion wins over the progress", () => {
    expect(cardStatusOf("2026-03-10 10:00:00", "2026-03-09 10:00:00")).toBe("completed");
  });

  it.each([
    [1718200000000.123, true],
    ["1718200000000.5", true],
    [42, false],
    ["42", false],
    ["0b7c6a52-3f1e-4d2a-9c8b-7a6f5e4d3c2b", false],
    [Number.NaN, false],
    [null, false],
  ])("%j is a card being created: %s", (id, temporary) => {
    expect(isTemporaryCardId(id)).toBe(temporary);
  });
});

describe("the queue of changes for cards being created", () => {
  it("keeps each card's changes in the order asked and hands them over once", () => {
    pushToMultiMap(1.5, { type: "status", nextStatus: "2026-03-10 10:00:00", nextProgress: null });
    pushToMultiMap("2.5", { type: "delete", destroy: false });
    pushToMultiMap(1.5, { type: "dueDate", dueDate: "2026-03-12 09:00:00" });
    expect(takeFromMultiMap("1.5")).toEqual([
      { type: "status", nextStatus: "2026-03-10 10:00:00", nextProgress: null },
      { type: "dueDate", dueDate: "2026-03-12 09:00:00" },
    ]);
    expect(takeFromMultiMap(1.5)).toEqual([]);
    expect(takeFromMultiMap(2.5)).toEqual([{ type: "delete", destroy: false }]);
  });
});

describe("the minute clock", () => {
  it("calls a subscriber added at 10:15:30.000 first at 10:16:00.050, then every minute, on one timer", () => {
    vi.useFakeTimers({ now: new Date(2026, 2, 10, 10, 15, 30, 0) });
    const clock = new MinuteClock();
    const calls: number[] = [];
    const a = clock.subscribe(() => calls.push(Date.now()));
    const b = clock.subscribe(() => undefined);
    expect(vi.getTimerCount()).toBe(1);
    vi.advanceTimersByTime(30_049);
    expect(calls).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(calls).toEqual([new Date(2026, 2, 10, 10, 16, 0, 50).getTime()]);
    expect(clock.lastTick()).toBe(calls[0]);
    vi.advanceTimersByTime(60_000);
    expect(calls[1]).toBe(new Date(2026, 2, 10, 10, 17, 0, 50).getTime());
    a();
    b();
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe("the refusal for open items", () => {
  const body = {
    error: "pending_items",
    pending: { subtasks: { data: [{ id: 3, title: "Desenhar", priority: "Alta", responsibles: [{ name: "Ana" }], depth: 0 }], total: 1, page: 1, per_page: 20, has_more: false } },
  };
  it("is recognised on a service error and bare, and a missing group is empty", () => {
    expect(isPendingItemsError({ response: { status: 422, data: body } })).toBe(true);
    expect(isPendingItemsError(body)).toBe(true);
    expect(isPendingItemsError({ response: { status: 422, data: { message: "x" } } })).toBe(false);
    const pending = pendingItemsOf({ response: { data: body } });
    expect(pending.subtasks.data[0]).toMatchObject({ id: 3, responsibles: [{ name: "Ana" }] });
    expect(pending.checklists).toEqual({ data: [], total: 0, page: 1, per_page: 20, has_more: false });
  });
});
