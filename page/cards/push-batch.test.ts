import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { oncePerFrames, pushBatch, type BatchSchedule } from "./push-batch";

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

describe("bursts once per so many frames", () => {
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  // the fake clock draws a frame every 16 ms
  it.each([
    { frames: 1, held: 10, applied: 20 },
    { frames: 2, held: 20, applied: 40 },
    { frames: 3, held: 40, applied: 56 },
  ])(
    "over $frames frame(s): the first burst after the waiting messages, what comes after it once that many frames passed, a lone push after a quiet moment at once",
    ({ frames, held, applied }) => {
      vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame", "performance", "Date"] });
      const bursts: number[][] = [];
      const batch = pushBatch<number>((items) => bursts.push(items), oncePerFrames(frames));
      batch.push(1);
      vi.advanceTimersByTime(0);
      expect(bursts).toEqual([[1]]);
      batch.push(2);
      vi.advanceTimersByTime(1);
      batch.push(3);
      vi.advanceTimersByTime(held);
      expect(bursts).toEqual([[1]]);
      vi.advanceTimersByTime(applied - held);
      expect(bursts).toEqual([[1], [2, 3]]);
      vi.advanceTimersByTime(100);
      batch.push(4);
      vi.advanceTimersByTime(0);
      expect(bursts).toEqual([[1], [2, 3], [4]]);
    },
  );

  it("does not wait past its limit on a page that draws no frames", () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    vi.stubGlobal("requestAnimationFrame", () => 0);
    const bursts: number[][] = [];
    const batch = pushBatch<number>((items) => bursts.push(items), oncePerFrames(2));
    batch.push(1);
    vi.advanceTimersByTime(0);
    batch.push(2);
    vi.advanceTimersByTime(99);
    expect(bursts).toEqual([[1]]);
    vi.advanceTimersByTime(1);
    expect(bursts).toEqual([[1], [2]]);
  });
});
