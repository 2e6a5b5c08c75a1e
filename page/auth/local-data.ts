import { clear } from "idb-keyval";
import { localDb, uploadTaskStore } from "../core/db";

function emptyStorage(area: () => Storage): void {
  try {
    area().clear();
  } catch {
    // Storage disabled: nothing was kept there.
  }
}

/**
 * Removes what the next person on this browser must not see or send: the
 * storages, the local tables (domain rows, the outbox, the sync cursor and the
 * persisted query cache) and the upload queue.
 */
export async function clearLocalData(): Promise<void> {
  emptyStorage(() => window.localStorage);
  emptyStorage(() => window.sessionStorage);
  const results = await Promise.allSettled([
    localDb.transaction("rw", localDb.tables, () => Promise.all(localDb.tables.map((table) => table.clear()))),
    clear(uploadTaskStore()),
  ]);
  for (const result of results) {
    if (result.status === "rejected") {
      const reason: unknown = result.reason;
      console.warn("[auth] limpeza local incompleta:", reason instanceof Error ? reason.message : String(reason));
    }
  }
}
