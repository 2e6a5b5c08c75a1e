import "fake-indexeddb/auto";
import { QueryClient, type Query } from "@tanstack/react-query";
import { persistQueryClientRestore, persistQueryClientSave } from "@tanstack/react-query-persist-client";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { localDb } from "../db";
import {
  PERSIST_BUSTER,
  PERSIST_KEY,
  PERSIST_MAX_AGE_MS,
  clearPersistedQueryCache,
  persistOptions,
  queryPersister,
  shouldPersistQuery,
} from "./persistence";

function query(queryKey: unknown[], status: "success" | "error" | "pending" = "success") {
  return { queryKey, state: { status } } as unknown as Pick<Query, "queryKey" | "state">;
}

describe("shouldPersistQuery", () => {
  it.each([
    ["chat", ["chats", 1]],
    ["message", ["chat-messages", 3]],
    ["notification", ["notifications"]],
    ["note", ["notes", 2]],
    ["carddata", ["cardDataV2", 9]],
    ["checklist", ["checklist", 9]],
    ["subtask", ["subtasks", 9]],
    ["comment", ["card-comments", 9]],
    ["attachment", ["attachments", 9]],
    ["pipeline-cards", ["pipeline-cards-by-column", 4]],
    ["pipelines-cards", ["pipelines-cards", 4]],
    ["environment-board", ["environment-board", 4]],
    ["form-stage", ["form-stage", "1", "11111111-2222-4333-8444-555555555555"]],
    ["the review summary of a stage", ["form-stage-preview", "11111111-2222-4333-8444-555555555555"]],
    ["note in a parameter", ["search", { text: "Notebook" }]],
    ["the back office's data", ["admin", "clients", { page: 1 }]],
    ["a file's preview with its upload token", ["spreadsheet-preview", "a.csv", 10, 1700000000000, null, null]],
  ])("excludes %s", (_word, key) => {
    expect(shouldPersistQuery(query(key))).toBe(false);
  });

  it.each([[["enterprises"]], [["lang"]], [["theme"]], [["folders", 12]], [["enterprise-admins"]], [["search", "admin"]], [["spreadsheet-jobs", 3]]])("keeps %j", (key) => {
    expect(shouldPersistQuery(query(key))).toBe(true);
  });

  it.each(["error", "pending"] as const)("never writes a query in %s", (status) => {
    expect(shouldPersistQuery(query(["enterprises"], status))).toBe(false);
  });
});

describe("the persisted snapshot", () => {
  beforeEach(async () => {
    await localDb.queryCache.clear();
    vi.useRealTimers();
  });

  async function storeSnapshot(timestamp: number | undefined, buster = PERSIST_BUSTER) {
    const client = new QueryClient();
    client.setQueryData(["enterprises"], [{ id: 1, name: "Demo" }]);
    await persistQueryClientSave({ queryClient: client, persister: queryPersister, buster, dehydrateOptions: persistOptions.dehydrateOptions });
    // The throttled writer runs at once for the first write; wait for the row.
    await vi.waitFor(async () => expect(await localDb.queryCache.get(PERSIST_KEY)).toBeDefined());
    const row = await localDb.queryCache.get(PERSIST_KEY);
    const snapshot = JSON.parse(row?.value as string) as { timestamp?: number };
    if (timestamp === undefined) delete snapshot.timestamp;
    else snapshot.timestamp = timestamp;
    await localDb.queryCache.put({ key: PERSIST_KEY, value: JSON.stringify(snapshot) });
  }

  async function restore() {
    const client = new QueryClient();
    await persistQueryClientRestore({
      queryClient: client,
      persister: queryPersister,
      maxAge: PERSIST_MAX_AGE_MS,
      buster: PERSIST_BUSTER,
    }).catch(() => undefined);
    return { data: client.getQueryData(["enterprises"]), row: await localDb.queryCache.get(PERSIST_KEY) };
  }

  it("writes the snapshot as JSON text with the buster and the selected queries only", async () => {
    const client = new QueryClient();
    client.setQueryData(["enterprises"], [{ id: 1 }]);
    client.setQueryData(["chats", 1], [{ id: 2 }]);
    await persistQueryClientSave({ queryClient: client, persister: queryPersister, buster: PERSIST_BUSTER, dehydrateOptions: persistOptions.dehydrateOptions });
    await vi.waitFor(async () => expect(await localDb.queryCache.get(PERSIST_KEY)).toBeDefined());
    const row = await localDb.queryCache.get(PERSIST_KEY);
    expect(typeof row?.value).toBe("string");
    const snapshot = JSON.parse(row?.value as string);
    expect(snapshot.buster).toBe("v2");
    expect(snapshot.clientState.queries.map((q: { queryKey: unknown }) => q.queryKey)).toEqual([["enterprises"]]);
  });

  it.each([
    { name: "23 hours old: restored", age: 23 * 3_600_000, restored: true },
    { name: "24 hours and 1 ms old: deleted", age: PERSIST_MAX_AGE_MS + 1, restored: false },
  ])("$name", async ({ age, restored }) => {
    await storeSnapshot(Date.now() - age);
    const { data, row } = await restore();
    if (restored) {
      expect(data).toEqual([{ id: 1, name: "Demo" }]);
      expect(row).toBeDefined();
    } else {
      expect(data).toBeUndefined();
      expect(row).toBeUndefined();
    }
  });

  it.each([
    { name: "another buster", setup: () => storeSnapshot(Date.now(), "v1") },
    { name: "no time of writing", setup: () => storeSnapshot(undefined) },
    { name: "text that cannot be parsed", setup: () => localDb.queryCache.put({ key: PERSIST_KEY, value: "{not json" }) },
  ])("a snapshot with $name is deleted and nothing restored", async ({ setup }) => {
    await setup();
    const { data, row } = await restore();
    expect(data).toBeUndefined();
    expect(row).toBeUndefined();
  });

  it("clearPersistedQueryCache empties the table", async () => {
    await storeSnapshot(Date.now());
    await clearPersistedQueryCache();
    expect(await localDb.queryCache.count()).toBe(0);
  });
});
