import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it } from "vitest";
import { purgeOnCompanySwitch, restoreQuerySnapshot } from "./cache-helpers";

const KEPT = [["enterprises"], ["enterprises", 12], ["user"], ["lang"]];
const DROPPED = [["folders", 12], ["role", 12], [7, "x"]];

function filled() {
  const client = new QueryClient();
  for (const key of [...KEPT, ...DROPPED]) client.setQueryData(key, "data");
  return client;
}

function cachedKeys(client: QueryClient) {
  return client
    .getQueryCache()
    .getAll()
    .map((query) => query.queryKey);
}

describe("company switch", () => {
  it("from company A to company B keeps only the company-independent families", () => {
    const client = filled();
    purgeOnCompanySwitch(client, "a", "b");
    expect(cachedKeys(client)).toEqual(KEPT);
  });

  it.each([
    ["the first choice after sign-in", null, "a"],
    ["clearing the choice", "a", null],
    ["choosing the same company again", "a", "a"],
  ])("%s removes nothing", (_name, previous, next) => {
    const client = filled();
    purgeOnCompanySwitch(client, previous, next);
    expect(cachedKeys(client)).toHaveLength(KEPT.length + DROPPED.length);
  });
});

describe("restoreQuerySnapshot", () => {
  it("puts saved data back and leaves entries whose saved data is empty", () => {
    const client = new QueryClient();
    client.setQueryData(["cardData", 1], "changed");
    client.setQueryData(["cardData", 2], "changed too");
    restoreQuerySnapshot(client, [
      [["cardData", 1], "original"],
      [["cardData", 2], undefined],
    ]);
    expect(client.getQueryData(["cardData", 1])).toBe("original");
    expect(client.getQueryData(["cardData", 2])).toBe("changed too");
  });
});
