import { QueryClient } from "@tanstack/react-query";
import { act, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useMinuteTick } from "./minute-tick";
import { cancelQueryGroups, invalidateQueryGroups, snapshotQueryGroups } from "./query-groups";
import { composeRefs } from "./refs";
import { normalizeUrl } from "./urls";

describe("normalizeUrl", () => {
  it.each<[string, string | undefined]>([
    ["example.com/path", "https://example.com/path"],
    ["  HTTPS://Example.com/A  ", "HTTPS://Example.com/A"],
    ["javascript:alert(1)", undefined],
    ["ftp://files.example.com", undefined],
    ["/relative/path", undefined],
    ["", undefined],
    ["mailto:ana@example.com", "mailto:ana@example.com"],
    ["tel:+5511999999999", "tel:+5511999999999"],
    ["localhost:8080/x", "https://localhost:8080/x"],
    ["exa\tmple.com\n", "https://example.com"],
    ["http://", undefined],
  ])("%j gives %j", (text, result) => {
    expect(normalizeUrl(text)).toBe(result);
  });
});

describe("useMinuteTick", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date("2026-05-12T10:00:30.000Z"));
  });
  afterEach(() => vi.useRealTimers());

  it("renders again 50 ms after the minute ends, then every minute", () => {
    const renders: number[] = [];
    function Clock() {
      renders.push(useMinuteTick());
      return null;
    }
    const view = render(<Clock />);
    expect(renders).toEqual([0]);
    act(() => vi.advanceTimersByTime(30_049));
    expect(renders).toHaveLength(1);
    act(() => vi.advanceTimersByTime(1));
    expect(renders.at(-1)).toBe(Date.parse("2026-05-12T10:01:00.050Z"));
    act(() => vi.advanceTimersByTime(60_000));
    expect(renders.at(-1)).toBe(Date.parse("2026-05-12T10:02:00.050Z"));
    view.unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe("query groups", () => {
  function client() {
    const queries = new QueryClient();
    queries.setQueryData(["cardData", 1], "a");
    queries.setQueryData(["cardData", 2], "b");
    queries.setQueryData(["environment-board", 1], "c");
    return queries;
  }

  it("snapshots only the entries of known groups", () => {
    expect(snapshotQueryGroups(client(), ["cardData", "nonsense"])).toEqual([
      [["cardData", 1], "a"],
      [["cardData", 2], "b"],
    ]);
  });

  it("invalidates every entry of the groups and cancels without failing", async () => {
    const queries = client();
    await invalidateQueryGroups(queries, ["cardData", "environmentBoard"], "none");
    expect(queries.getQueryState(["cardData", 1])?.isInvalidated).toBe(true);
    expect(queries.getQueryState(["environment-board", 1])?.isInvalidated).toBe(true);
    await expect(cancelQueryGroups(queries, ["cardData"])).resolves.toBeUndefined();
  });
});

describe("composeRefs", () => {
  it("sets object and callback references, and returns a clean-up when a callback does", () => {
    const objectRef = { current: null as string | null };
    const cleanup = vi.fn();
    const seen: Array<string | null> = [];
    const composed = composeRefs<string>(objectRef, (value) => {
      seen.push(value);
      return cleanup;
    });
    const undo = composed("node");
    expect(objectRef.current).toBe("node");
    expect(seen).toEqual(["node"]);
    expect(typeof undo).toBe("function");
    (undo as () => void)();
    expect(cleanup).toHaveBeenCalled();
    expect(objectRef.current).toBeNull();
  });
});
