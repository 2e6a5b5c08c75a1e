// `vornDb` on the window, for people and end-to-end tests looking into the
// local database and the outbox; only with local storage "vorn:debug" = "1".
import type { QueryClient } from "@tanstack/react-query";
import { localDb, localRowCounts, tablesOfScope } from "../core/db";
import type { OutboxEngine } from "./engine";
import type { SyncEngine } from "./sync";

declare global {
  interface Window {
    vornDb?: Record<string, unknown>;
  }
}

export const DEBUG_FLAG_KEY = "vorn:debug";

function debugEnabled(): boolean {
  try {
    return window.localStorage.getItem(DEBUG_FLAG_KEY) === "1";
  } catch {
    return false;
  }
}

export interface DebugHandleParts {
  outbox: OutboxEngine;
  sync: SyncEngine;
  queryClient?: QueryClient;
  /** Features' own entries (board readers, card and column queues, seed log). */
  extras?: Record<string, unknown>;
}

export function installDebugHandle({ outbox, sync, queryClient, extras }: DebugHandleParts): void {
  if (!debugEnabled()) return;
  window.vornDb = {
    stats: () => localRowCounts(),
    db: localDb,
    async peek(table: string, count = 5) {
      try {
        return await localDb.table(table).limit(count).toArray();
      } catch (error) {
        return { erro: String(error) };
      }
    },
    async pending() {
      const out: Record<string, unknown[]> = {};
      for (const spec of tablesOfScope("domain")) {
        const rows = await localDb.table(spec.name).toArray();
        out[spec.name] = rows.filter((r: { dirty?: number; deleted?: number }) => r.dirty === 1 || r.deleted === 1);
      }
      return out;
    },
    queue: () => outbox.listAllActions(),
    queueRun: () => outbox.queueRun(),
    queueClean: () => outbox.queueClean(),
    queueDiscardFailed: () => outbox.queueDiscardFailed(),
    queueApi: {
      enqueueAction: outbox.enqueueAction.bind(outbox),
      registerActionHandler: outbox.registerActionHandler.bind(outbox),
      registerOutboxResource: outbox.registerOutboxResource.bind(outbox),
      onQueueEvent: outbox.onQueueEvent.bind(outbox),
      waitForAction: outbox.waitForAction.bind(outbox),
      listOpenActions: outbox.listOpenActions.bind(outbox),
      observeServerSeq: outbox.serverSeq.observe.bind(outbox.serverSeq),
    },
    sync: () => sync.sync(),
    syncCursor: () => sync.syncCursor(),
    qc: queryClient,
    clock: () => outbox.serverSeq.clock(),
    ...extras,
  };
}
