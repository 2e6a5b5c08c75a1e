import { act, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

// The page's frames, idle moments and finished downloads, run by hand.
const frames: FrameRequestCallback[] = [];
const idles: IdleRequestCallback[] = [];
const observers = new Set<() => void>();

class FakeResourceObserver {
  constructor(private readonly onEntries: () => void) {}
  observe() {
    observers.add(this.onEntries);
  }
  disconnect() {
    observers.delete(this.onEntries);
  }
}

const downloadFinishes = () => act(() => observers.forEach((notify) => notify()));

beforeEach(() => {
  vi.resetModules();
  vi.useFakeTimers();
  vi.stubGlobal("requestAnimationFrame", (run: FrameRequestCallback) => frames.push(run));
  vi.stubGlobal("requestIdleCallback", (run: IdleRequestCallback) => idles.push(run));
  vi.stubGlobal("PerformanceObserver", FakeResourceObserver);
});
afterEach(() => {
  frames.length = 0;
  idles.length = 0;
  observers.clear();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

async function renderProbe() {
  const { useFirstIdle } = await import("./first-idle");
  function Probe() {
    return <p>{useFirstIdle() ? "idle" : "waiting"}</p>;
  }
  render(<Probe />);
  act(() => frames.shift()!(0));
}

describe("the page's first idle moment", () => {
  it("waits for the first screen's downloads to go quiet before it asks for an idle moment", async () => {
    await renderProbe();
    // the screen's next wave is on the way while the main thread waits for it
    await act(() => vi.advanceTimersByTimeAsync(900));
    downloadFinishes();
    await act(() => vi.advanceTimersByTimeAsync(900));
    expect(idles).toHaveLength(0);
    await act(() => vi.advanceTimersByTimeAsync(200));
    expect(idles).toHaveLength(1);
    expect(screen.getByText("waiting")).toBeTruthy();
    act(() => idles.shift()!({ didTimeout: false, timeRemaining: () => 10 }));
    expect(screen.getByText("idle")).toBeTruthy();
    expect(observers.size).toBe(0);
  });

  it("comes on a page whose downloads never go quiet, once the longest wait is up", async () => {
    await renderProbe();
    for (let i = 0; i < 25; i++) {
      await act(() => vi.advanceTimersByTimeAsync(400));
      downloadFinishes();
    }
    expect(idles).toHaveLength(1);
  });

  it("waits offline for the network to be back", async () => {
    vi.spyOn(navigator, "onLine", "get").mockReturnValue(false);
    await renderProbe();
    await act(() => vi.advanceTimersByTimeAsync(1_100));
    expect(idles).toHaveLength(0);
    vi.spyOn(navigator, "onLine", "get").mockReturnValue(true);
    await act(async () => {
      window.dispatchEvent(new Event("online"));
    });
    expect(idles).toHaveLength(1);
  });
});
