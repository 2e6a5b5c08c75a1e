import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

type Registry = typeof import("./first-screen-modules");

// each case starts from a page load of its own: the held modules are the module's own state
async function freshRegistry(): Promise<Registry> {
  vi.resetModules();
  return import("./first-screen-modules");
}

function deferred() {
  let resolve!: () => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<void>((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
}

/** Whether `promise` has settled once the pending callbacks have run. */
async function settled(promise: Promise<unknown>): Promise<boolean> {
  let done = false;
  void promise.then(() => (done = true));
  await vi.advanceTimersByTimeAsync(0);
  return done;
}

describe("the first screen's modules", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("settles at once when nothing was asked for", async () => {
    const { firstScreenModules } = await freshRegistry();
    expect(await settled(firstScreenModules())).toBe(true);
  });

  it("waits for every module asked for, and a failed one holds nothing", async () => {
    const { firstScreenModules, holdFirstRenderFor } = await freshRegistry();
    const frame = deferred();
    const view = deferred();
    holdFirstRenderFor(frame.promise);
    holdFirstRenderFor(view.promise);
    const wait = firstScreenModules();
    expect(await settled(wait)).toBe(false);
    frame.resolve();
    expect(await settled(wait)).toBe(false);
    view.reject(new Error("offline"));
    expect(await settled(wait)).toBe(true);
  });

  it("stops waiting for a stalled module once the wait is up", async () => {
    const { firstScreenModules, holdFirstRenderFor, FIRST_SCREEN_MODULES_WAIT_MS } = await freshRegistry();
    holdFirstRenderFor(new Promise(() => undefined));
    const wait = firstScreenModules();
    await vi.advanceTimersByTimeAsync(FIRST_SCREEN_MODULES_WAIT_MS - 1);
    expect(await settled(wait)).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(await settled(wait)).toBe(true);
  });
});
