import { clear, delMany, entries } from "idb-keyval";
import { localDb, uploadTaskStore, type PendingStatus, type StoredUploadTask } from "../core/db";
import { queryClient } from "../core/query";

function emptyStorage(area: () => Storage): void {
  try {
    area().clear();
  } catch {
    // Storage disabled: nothing was kept there.
  }
}

/** The outbox's row as the sign-out steps see it: whose it is and whether it is still to be sent. */
interface OwnedAction {
  id: string;
  status: PendingStatus;
  userId?: string;
  sendingTab?: string;
}

const actions = () => localDb.table<OwnedAction, string>("pendingActions");
const unsent = (row: OwnedAction) => row.status === "pending" || row.status === "sending";

function warnIncomplete(results: PromiseSettledResult<unknown>[]): void {
  for (const result of results) {
    if (result.status === "rejected") {
      const reason: unknown = result.reason;
      console.warn("[auth] limpeza local incompleta:", reason instanceof Error ? reason.message : String(reason));
    }
  }
}

/** Upload tasks of other users than `keep` (all of them when `keep` is null). */
async function dropUploadTasks(keep: string | null): Promise<void> {
  if (keep === null) return clear(uploadTaskStore());
  const stored = await entries<IDBValidKey, StoredUploadTask>(uploadTaskStore());
  await delMany(
    stored.filter(([, task]) => task?.userId !== keep).map(([key]) => key),
    uploadTaskStore(),
  );
}

/**
 * Removes what the next person on this browser must not see or send: the
 * storages, the local tables (domain rows, the outbox, the sync cursors and
 * the persisted query cache) and the upload queue. With `keepUnsentOf` (an
 * expired session) that user's unsent actions and upload tasks stay, put back
 * to pending, for when the same user signs in again; nothing else does.
 */
export async function clearLocalData(keepUnsentOf: string | null = null): Promise<void> {
  emptyStorage(() => window.localStorage);
  emptyStorage(() => window.sessionStorage);
  const results = await Promise.allSettled([
    localDb.transaction("rw", localDb.tables, async () => {
      const kept =
        keepUnsentOf === null ? [] : (await actions().toArray()).filter((row) => row.userId === keepUnsentOf && unsent(row));
      await Promise.all(localDb.tables.map((table) => table.clear()));
      // a send cut off by the expiry never got its answer: it goes again
      await actions().bulkPut(kept.map(({ sendingTab: _tab, ...row }) => ({ ...row, status: "pending" as const })));
    }),
    dropUploadTasks(keepUnsentOf),
  ]);
  warnIncomplete(results);
}

/** After a session ended: the query cache first, then the local data as `clearLocalData` says. */
export async function clearSessionData(keepUnsentOf: string | null): Promise<void> {
  queryClient.clear();
  await clearLocalData(keepUnsentOf);
}

/** On a sign-in: what another user left unsent (after an expired session) is dropped, with their cursors. */
export async function discardOtherUsersData(userId: string): Promise<void> {
  const results = await Promise.allSettled([
    localDb.transaction("rw", [actions(), localDb.syncState], async () => {
      await actions().filter((row) => row.userId !== userId).delete();
      await localDb.syncState.filter((row) => row.userId !== undefined && row.userId !== userId).delete();
    }),
    dropUploadTasks(userId),
  ]);
  warnIncomplete(results);
}

/** How many of the user's changes are not yet confirmed by the service. */
export async function countUnsentActions(userId: string): Promise<number> {
  try {
    return await actions()
      .where("status")
      .anyOf("pending", "sending")
      .filter((row) => row.userId === undefined || row.userId === userId)
      .count();
  } catch {
    return 0;
  }
}
