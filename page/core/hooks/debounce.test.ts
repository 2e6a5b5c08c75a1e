import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useDebounce } from "./debounce";

afterEach(() => vi.useRealTimers());

describe("useDebounce", () => {
  it("hands on only the text that stayed for the whole delay", () => {
    vi.useFakeTimers();
    const seen: string[] = [];
    const { rerender } = renderHook(({ text }) => {
      const settled = useDebounce(text, 400);
      if (seen.at(-1) !== settled) seen.push(settled);
      return settled;
    }, { initialProps: { text: "" } });
    for (const text of ["a", "ab", "abc"]) {
      rerender({ text });
      act(() => vi.advanceTimersByTime(100));
    }
    expect(seen).toEqual([""]);
    act(() => vi.advanceTimersByTime(400));
    expect(seen).toEqual(["", "abc"]);
  });
});
