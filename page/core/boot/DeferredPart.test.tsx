import { act, cleanup, render, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DeferredPart } from "./DeferredPart";
import { lazyNamed } from "./lazy-named";
import { ScreenFailureBoundary } from "./ScreenFailureBoundary";

afterEach(cleanup);

describe("a part mounted in the background", () => {
  it("draws nothing when its module fails to load, keeps the screen, and loads it again at its next mount", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const load = vi
      .fn<() => Promise<{ Dialog: () => ReactNode }>>()
      .mockRejectedValueOnce(new TypeError("Failed to fetch dynamically imported module: http://x/assets/Dialog.js"))
      .mockResolvedValue({ Dialog: () => <p>dialog</p> });
    const Dialog = lazyNamed(load, "Dialog");
    const page = (withPart: boolean) => (
      <ScreenFailureBoundary>
        <p>screen</p>
        {withPart && (
          <DeferredPart>
            <Dialog />
          </DeferredPart>
        )}
      </ScreenFailureBoundary>
    );

    const { rerender } = render(page(true));
    await act(async () => undefined);
    expect(screen.getByText("screen")).toBeTruthy();
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.queryByText("dialog")).toBeNull();
    // a failed part is not asked for again while it stays mounted
    expect(load).toHaveBeenCalledTimes(1);

    rerender(page(false));
    rerender(page(true));
    expect(await screen.findByText("dialog")).toBeTruthy();
    expect(load).toHaveBeenCalledTimes(2);
  });
});
