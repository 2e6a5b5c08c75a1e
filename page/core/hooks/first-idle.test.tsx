import { act, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { framesAndIdlesByHand } from "../testing/frames-by-hand";

const { frames, idles } = framesAndIdlesByHand();

async function renderProbe() {
  const { useFirstIdle } = await import("./first-idle");
  function Probe() {
    return <p>{useFirstIdle() ? "idle" : "waiting"}</p>;
  }
  render(<Probe />);
  act(() => frames.shift()!(0));
}

describe("the page's first idle moment", () => {
  it("comes at the first idle moment after the first screen's frame", async () => {
    await renderProbe();
    await act(() => vi.runAllTimersAsync());
    expect(screen.getByText("waiting")).toBeTruthy();
    act(() => idles.shift()!({ didTimeout: false, timeRemaining: () => 10 }));
    expect(screen.getByText("idle")).toBeTruthy();
  });

  it("waits offline for the network to be back", async () => {
    vi.spyOn(navigator, "onLine", "get").mockReturnValue(false);
    await renderProbe();
    await act(() => vi.runAllTimersAsync());
    expect(idles).toHaveLength(0);
    vi.spyOn(navigator, "onLine", "get").mockReturnValue(true);
    await act(async () => {
      window.dispatchEvent(new Event("online"));
    });
    expect(idles).toHaveLength(1);
  });
});
