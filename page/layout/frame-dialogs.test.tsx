import { describe, expect, it, vi } from "vitest";
import { framesAndIdlesByHand } from "../core/testing/frames-by-hand";
import { act, render, screen } from "@testing-library/react";

const { frames, idles } = framesAndIdlesByHand();

async function frameWithHost() {
  const { FrameDialogs, registerFrameDialog } = await import("./frame-dialogs");
  const { registerFrameAction, runFrameAction } = await import("./frame-actions");
  registerFrameDialog("probe", () => <p>host</p>);
  const frame = render(<FrameDialogs />);
  return { registerFrameAction, runFrameAction, frame };
}

// the frame, then the quiet of the first screen's downloads
const frameAndQuiet = async () => {
  act(() => frames.shift()!(0));
  await act(() => vi.runAllTimersAsync());
};

const firstIdle = async () => {
  await frameAndQuiet();
  act(() => idles.shift()!({ didTimeout: false, timeRemaining: () => 10 }));
};

describe("the frame's dialog hosts", () => {
  it("mount at the first idle moment after the frame has painted", async () => {
    await frameWithHost();
    expect(screen.queryByText("host")).toBeNull();
    await frameAndQuiet();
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

  it("run a command asked while its host's module still loads once the host registers it, and not after the frame is gone", async () => {
    const { registerFrameAction, runFrameAction, frame } = await frameWithHost();
    await firstIdle();
    expect(screen.getByText("host")).toBeTruthy();
    const open = vi.fn();
    expect(runFrameAction("create-environment")).toBe(true);
    expect(open).not.toHaveBeenCalled();
    registerFrameAction("create-environment", open)();
    expect(open).toHaveBeenCalledTimes(1);
    // asked again, then the frame leaves before the host has loaded
    expect(runFrameAction("create-environment")).toBe(true);
    frame.unmount();
    registerFrameAction("create-environment", open);
    expect(open).toHaveBeenCalledTimes(1);
    expect(runFrameAction("toggle-search")).toBe(false);
  });
});
