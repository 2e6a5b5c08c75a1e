import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { downloadsSettled, type DownloadWatch } from "./downloads-settled";

/** A watch whose downloads the test finishes by hand, and that says whether it is still subscribed. */
function fakeWatch() {
  let listener: (() => void) | null = null;
  const watch: DownloadWatch = (onDownload) => {
    listener = onDownload;
    return () => (listener = null);
  };
  return { watch, finish: () => listener?.(), subscribed: () => listener !== null };
}

async function settledAfter(steps: (finish: () => void) => Promise<void>, quietMs = 500, longestMs = 5_000) {
  const fake = fakeWatch();
  let settled = false;
  void downloadsSettled(quietMs, longestMs, fake.watch).then(() => (settled = true));
  await steps(fake.finish);
  return { settled: () => settled, subscribed: fake.subscribed };
}

describe("downloads settled", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("settles once no download has finished for the quiet time, and stops watching", async () => {
    const run = await settledAfter(async (finish) => {
      await vi.advanceTimersByTimeAsync(400);
      finish();
      await vi.advanceTimersByTimeAsync(400);
    });
    expect(run.settled()).toBe(false);
    await vi.advanceTimersByTimeAsync(100);
    expect(run.settled()).toBe(true);
    expect(run.subscribed()).toBe(false);
  });

  it("settles at the longest wait while downloads keep finishing", async () => {
    const run = await settledAfter(async (finish) => {
      for (let i = 0; i < 49; i++) {
        await vi.advanceTimersByTimeAsync(100);
        finish();
      }
    });
    expect(run.settled()).toBe(false);
    await vi.advanceTimersByTimeAsync(100);
    expect(run.settled()).toBe(true);
    expect(run.subscribed()).toBe(false);
  });
});
