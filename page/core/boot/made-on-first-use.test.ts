import { describe, expect, it, vi } from "vitest";
import { madeOnFirstUse } from "./made-on-first-use";

describe("madeOnFirstUse", () => {
  it("makes nothing until asked, then hands out the one value it made", () => {
    const make = vi.fn(() => ({ made: true }));
    const value = madeOnFirstUse(make);
    expect(make).not.toHaveBeenCalled();
    const first = value();
    expect(value()).toBe(first);
    expect(make).toHaveBeenCalledTimes(1);
  });
});
