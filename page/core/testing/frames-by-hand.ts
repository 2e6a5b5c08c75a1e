import { afterEach, beforeEach, vi } from "vitest";

/**
 * The page's frames and idle moments, run by hand: each test of the file
 * starts with fresh modules, fake timers and empty queues of the callbacks
 * asked for; calling one runs that frame or idle moment.
 */
export function framesAndIdlesByHand(): { frames: FrameRequestCallback[]; idles: IdleRequestCallback[] } {
  const frames: FrameRequestCallback[] = [];
  const idles: IdleRequestCallback[] = [];
  beforeEach(() => {
    vi.resetModules();
    vi.useFakeTimers();
    vi.stubGlobal("requestAnimationFrame", (run: FrameRequestCallback) => frames.push(run));
    vi.stubGlobal("requestIdleCallback", (run: IdleRequestCallback) => idles.push(run));
  });
  afterEach(() => {
    frames.length = 0;
    idles.length = 0;
    vi.restoreAllMocks();
    vi.unstubAllGlobals();
    vi.useRealTimers();
  });
  return { frames, idles };
}
