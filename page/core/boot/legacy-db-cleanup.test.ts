import { afterEach, describe, expect, it } from "vitest";
import { LEGACY_CLEANED_KEY, cleanLegacyDatabases } from "./legacy-db-cleanup";

type Outcome = "success" | "error" | "blocked";

function fakeFactory(outcome: Outcome) {
  const asked: string[] = [];
  const factory = {
    deleteDatabase(name: string) {
      asked.push(name);
      const request = { error: null } as unknown as IDBOpenDBRequest;
      queueMicrotask(() => {
        const handler = outcome === "success" ? request.onsuccess : outcome === "error" ? request.onerror : request.onblocked;
        (handler as ((event: Event) => void) | null)?.(new Event(outcome));
      });
      return request;
    },
  } as unknown as IDBFactory;
  return { factory, asked };
}

afterEach(() => localStorage.clear());

describe("legacy database clean-up", () => {
  it.each<[Outcome, string | null]>([
    ["success", "1"],
    ["error", null],
    ["blocked", null],
  ])("a deletion ending in %s leaves the flag %s", async (outcome, flag) => {
    const { factory, asked } = fakeFactory(outcome);
    await cleanLegacyDatabases(factory);
    expect(asked).toEqual(["keyval-store"]);
    expect(localStorage.getItem(LEGACY_CLEANED_KEY)).toBe(flag);
  });

  it("asks nothing once the flag is stored", async () => {
    localStorage.setItem(LEGACY_CLEANED_KEY, "1");
    const { factory, asked } = fakeFactory("success");
    await cleanLegacyDatabases(factory);
    expect(asked).toEqual([]);
  });
});
