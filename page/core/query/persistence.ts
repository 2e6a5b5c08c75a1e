import { createAsyncStoragePersister } from "@tanstack/query-async-storage-persister";
import type { Query } from "@tanstack/react-query";
import type { PersistQueryClientOptions } from "@tanstack/react-query-persist-client";
import { localDb, localWritesAllowed } from "../db";

export const PERSIST_KEY = "vorn-rq-cache";
export const PERSIST_BUSTER = "v2";
export const PERSIST_MAX_AGE_MS = 86_400_000;
export const PERSIST_THROTTLE_MS = 1_000;

/** Families whose data is live, large or private enough to never survive a reload. */
export const UNPERSISTED_KEY_WORDS = [
  "chat",
  "message",
  "notification",
  "note",
  "carddata",
  "checklist",
  "subtask",
  "comment",
  "attachment",
  "pipeline-cards",
  "pipelines-cards",
  "environment-board",
  // a form's stage carries its captcha settings: kept in memory only
  "form-stage",
] as const;

/** First elements of keys whose data stays in memory only: the staff back office, and file previews (their upload tokens expire). */
export const UNPERSISTED_KEY_ROOTS = ["admin", "spreadsheet-preview"] as const;

export function shouldPersistQuery(query: Pick<Query, "queryKey" | "state">): boolean {
  if (query.state.status !== "success") return false;
  if ((UNPERSISTED_KEY_ROOTS as readonly unknown[]).includes(query.queryKey[0])) return false;
  const text = JSON.stringify(query.queryKey).toLowerCase();
  return !UNPERSISTED_KEY_WORDS.some((word) => text.includes(word));
}

/** The snapshot row of the local database; every failure leaves the page on its in-memory cache. */
export const snapshotStorage = {
  async getItem(key: string): Promise<string | null> {
    try {
      const row = await localDb.queryCache.get(key);
      return typeof row?.value === "string" ? row.value : null;
    } catch {
      return null;
    }
  },
  async setItem(key: string, value: string): Promise<void> {
    // checked inside the write: a throttled snapshot landing after sign-out's clear writes nothing
    await localDb.transaction("rw", localDb.queryCache, async () => {
      if (localWritesAllowed()) await localDb.queryCache.put({ key, value });
    });
  },
  async removeItem(key: string): Promise<void> {
    try {
      await localDb.queryCache.delete(key);
    } catch {
      // Nothing to remove when the database is unavailable.
    }
  },
};

export const queryPersister = createAsyncStoragePersister({
  storage: snapshotStorage,
  key: PERSIST_KEY,
  throttleTime: PERSIST_THROTTLE_MS,
});

export const persistOptions: Omit<PersistQueryClientOptions, "queryClient"> = {
  persister: queryPersister,
  maxAge: PERSIST_MAX_AGE_MS,
  buster: PERSIST_BUSTER,
  dehydrateOptions: {
    shouldDehydrateQuery: shouldPersistQuery,
    // Paused mutations are never run again after a reload.
    shouldDehydrateMutation: () => false,
  },
};

/** Empties the snapshot table (sign-out); a failure is swallowed. */
export async function clearPersistedQueryCache(): Promise<void> {
  try {
    await localDb.queryCache.clear();
  } catch {
    // The next start finds no usable snapshot anyway once the session is gone.
  }
}
