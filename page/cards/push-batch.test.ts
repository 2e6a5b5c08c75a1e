import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { afterWaitingMessages, pushBatch } from "./push-batch";

describe("a burst of pushed events after the waiting messages", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("hands what came before its task over together, in order, and starts a new burst after it", () => {
    const bursts: number[][] = [];
    const batch = pushBatch<number>((items) => bursts.push(items), afterWaitingMessages);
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
    const batch = pushBatch<number>((items) => bursts.push(items), afterWaitingMessages);
    batch.push(1);
    batch.flush();
    vi.advanceTimersByTime(0);
    expect(bursts).toEqual([[1]]);
  });
});
