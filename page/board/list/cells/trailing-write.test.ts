import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useTrailingWrite } from "./trailing-write";

describe("useTrailingWrite", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("sends only the last of quick choices, after the delay", () => {
    const sent: string[] = [];
    const { result } = renderHook(() => useTrailingWrite(300));
    act(() => {
      result.current(() => sent.push("alta"));
      result.current(() => sent.push("baixa"));
    });
    vi.advanceTimersByTime(299);
    expect(sent).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(sent).toEqual(["baixa"]);
  });

  it("a cell unmounted while its write waits sends it at once, told it is gone", () => {
    const sent: boolean[] = [];
    const { result, unmount } = renderHook(() => useTrailingWrite(300));
    act(() => result.current((mounted) => sent.push(mounted)));
    unmount();
    expect(sent).toEqual([false]);
    vi.advanceTimersByTime(1000);
    expect(sent).toEqual([false]);
  });

  it("nothing is sent at unmount once the write went", () => {
    const sent: boolean[] = [];
    const { result, unmount } = renderHook(() => useTrailingWrite(300));
    act(() => result.current((mounted) => sent.push(mounted)));
    vi.advanceTimersByTime(300);
    unmount();
    expect(sent).toEqual([true]);
  });
});
