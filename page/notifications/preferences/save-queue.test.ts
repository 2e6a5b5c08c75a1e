import { describe, expect, it, vi } from "vitest";
import { applyManualDndOverride, setManualDndOverride } from "./manual-dnd";
import { KeyedSaveQueue } from "./save-queue";

function deferred() {
  let resolve!: () => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<void>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

describe("KeyedSaveQueue", () => {
  it("three quick changes give two saves, the second with the newest value; keys run apart", async () => {
    const calls: [string, number][] = [];
    const pending: ReturnType<typeof deferred>[] = [];
    const queue = new KeyedSaveQueue<number>((key, value) => {
      calls.push([key, value]);
      const d = deferred();
      pending.push(d);
      return d.promise;
    }, vi.fn());
    queue.push("main", 1);
    queue.push("main", 2);
    queue.push("main", 3);
    queue.push("dnd", 9);
    expect(calls).toEqual([["main", 1], ["dnd", 9]]);
    pending[0]!.resolve();
    await vi.waitFor(() => expect(calls).toEqual([["main", 1], ["dnd", 9], ["main", 3]]));
    pending[2]!.resolve();
    pending[1]!.resolve();
    await Promise.resolve();
    expect(calls).toHaveLength(3);
  });

  it("a failed save reports and stops, unless a newer payload waits", async () => {
    const failures: string[] = [];
    const results = [deferred(), deferred()];
    let n = 0;
    const save = vi.fn(() => results[n++]!.promise);
    const queue = new KeyedSaveQueue<number>(save, (key) => failures.push(key));
    queue.push("main", 1);
    queue.push("main", 2);
    results[0]!.reject(new Error("500"));
    await vi.waitFor(() => expect(save).toHaveBeenCalledTimes(2));
    expect(failures).toEqual(["main"]);
    results[1]!.reject(new Error("500"));
    await vi.waitFor(() => expect(failures).toEqual(["main", "main"]));
    expect(save).toHaveBeenCalledTimes(2);
  });
});

describe("manual do-not-disturb override", () => {
  it.each([
    ["an old echo within 5 s keeps the user's choice", true, false, 2_000, true],
    ["the same echo after 6 s applies", true, false, 6_000, false],
    ["an echo that agrees passes", true, true, 1_000, true],
  ])("%s", (_name, chosen, echo, later, expected) => {
    setManualDndOverride(chosen, 1_000_000);
    expect(applyManualDndOverride(echo, 1_000_000 + later)).toBe(expected);
  });
});
