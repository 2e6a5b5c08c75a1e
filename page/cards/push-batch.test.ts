import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { oncePerFrame, pushBatch, type BatchSchedule } from "./push-batch";

const nextTask: BatchSchedule = (flush) => void setTimeout(flush, 0);

describe("a burst of pushed events, one per scheduled run", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("hands what came before its task over together, in order, and starts a new burst after it", () => {
    const bursts: number[][] = [];
    const batch = pushBatch<number>((items) => bursts.push(items), nextTask);
    batch.push(1);
    batch.push(2);
    expect(bursts).toEqual([]);
    vi.advanceTimersByTime(0);
    batch.push(3);
    vi.advanceTimersByTime(0);
    expect(bursts).toEqual([[1, 2], [3]]);
  });

  it("a flush asked for first leaves nothing for its task", () => {
    const bursts: number[][] = [];
    const batch = pushBatch<number>((items) => bursts.push(items), nextTask);
    batch.push(1);
    batch.flush();
    vi.advanceTimersByTime(0);
    expect(bursts).toEqual([[1]]);
  });

  it("hands at most the given number per run, the rest in the runs after it, in order", () => {
    const bursts: number[][] = [];
    const batch = pushBatch<number>((items) => bursts.push(items), nextTask, 2);
    for (const item of [1, 2, 3, 4, 5]) batch.push(item);
    vi.runOnlyPendingTimers();
    expect(bursts).toEqual([[1, 2]]);
    batch.push(6);
    vi.runAllTimers();
    expect(bursts).toEqual([[1, 2], [3, 4], [5, 6]]);
    batch.push(7);
    batch.push(8);
    batch.push(9);
    batch.flush();
    expect(bursts.at(-1)).toEqual([7, 8, 9]);
  });
});

describe("bursts once per frame", () => {
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it("applies the first burst after the waiting messages, and what comes after it in the task after the next frame", () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame", "performance", "Date"] });
    const bursts: number[][] = [];
    const batch = pushBatch<number>((items) => bursts.push(items), oncePerFrame());
    batch.push(1);
    vi.advanceTimersByTime(0);
    expect(bursts).toEqual([[1]]);
    batch.push(2);
    vi.advanceTimersByTime(1);
    batch.push(3);
    vi.advanceTimersByTime(1);
    expect(bursts).toEqual([[1]]);
    vi.advanceTimersByTime(20);
    expect(bursts).toEqual([[1], [2, 3]]);
  });

  it("does not wait past its limit on a page that draws no frames", () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    vi.stubGlobal("requestAnimationFrame", () => 0);
    const bursts: number[][] = [];
    const batch = pushBatch<number>((items) => bursts.push(items), oncePerFrame());
    batch.push(1);
    vi.advanceTimersByTime(0);
    batch.push(2);
    vi.advanceTimersByTime(99);
    expect(bursts).toEqual([[1]]);
    vi.advanceTimersByTime(1);
    expect(bursts).toEqual([[1], [2]]);
  });
});
