import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, render, screen } from "@testing-library/react";

// The page's frames and idle moments, run by hand.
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
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

async function frameWithHost() {
  const { FrameDialogs, registerFrameDialog } = await import("./frame-dialogs");
  const { runFrameAction } = await import("./frame-actions");
  registerFrameDialog("probe", () => <p>host</p>);
  render(<FrameDialogs />);
  return { runFrameAction };
}

describe("the frame's dialog hosts", () => {
  it("mount at the first idle moment after the frame has painted", async () => {
    await frameWithHost();
    expect(screen.queryByText("host")).toBeNull();
    act(() => frames.shift()!(0));
    act(() => vi.runAllTimers());
    expect(screen.queryByText("host")).toBeNull();
    act(() => idles.shift()!({ didTimeout: false, timeRemaining: () => 10 }));
    expect(screen.getByText("host")).toBeTruthy();
  });

  it("mount at once for a frame command asked before then", async () => {
    const { runFrameAction } = await frameWithHost();
    act(() => {
      expect(runFrameAction("toggle-search")).toBe(true);
    });
    expect(screen.getByText("host")).toBeTruthy();
  });
});
