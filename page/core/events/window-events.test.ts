import { describe, expect, it, vi } from "vitest";
import { dispatchWindowEvent, onWindowEvent } from "./window-events";

describe("window events", () => {
  it("hands each listener the detail until it unsubscribes", () => {
    const first = vi.fn();
    const second = vi.fn();
    const stopFirst = onWindowEvent("vorn:env-columns-updated", first);
    const stopSecond = onWindowEvent("vorn:env-columns-updated", second);

    dispatchWindowEvent("vorn:env-columns-updated", { environmentId: 7 });
    stopFirst();
    dispatchWindowEvent("vorn:env-columns-updated", { environmentId: 8 });
    stopSecond();
    dispatchWindowEvent("vorn:env-columns-updated", { environmentId: 9 });

    expect(first.mock.calls).toEqual([[{ environmentId: 7 }]]);
    expect(second.mock.calls).toEqual([[{ environmentId: 7 }], [{ environmentId: 8 }]]);
  });

  it("keeps to its own name and target", () => {
    const onWindow = vi.fn();
    const onTarget = vi.fn();
    const target = new EventTarget();
    const stops = [onWindowEvent("layout-changed", onWindow), onWindowEvent("layout-changed", onTarget, target)];

    dispatchWindowEvent("visibility-changed");
    dispatchWindowEvent("layout-changed", undefined, target);
    // the name as the browser sees it, for code outside the page that raises it
    window.dispatchEvent(new Event("layout-changed"));
    for (const stop of stops) stop();

    expect(onWindow).toHaveBeenCalledTimes(1);
    expect(onTarget).toHaveBeenCalledTimes(1);
  });
});
