// How far the outbox has come, recomputed whenever its table changes (in this
// tab or another): what is there, what is settled, and the oldest refusal.
import { useEffect, useState } from "react";
import { liveQuery } from "dexie";
import { localDb, type LocalDatabase } from "../../core/db";
import type { PendingAction } from "../../outbox";

export interface OutboxSummary {
  total: number;
  resolved: number;
  blocking: PendingAction | null;
}

export const EMPTY_SUMMARY: OutboxSummary = { total: 0, resolved: 0, blocking: null };

export function summarise(rows: readonly PendingAction[]): OutboxSummary {
  let resolved = 0;
  let blocking: PendingAction | null = null;
  for (const row of rows) {
    if (row.status === "done" || row.status === "canceled") resolved++;
    if (row.status === "failed" && (!blocking || row.seq < blocking.seq)) blocking = row;
  }
  return { total: rows.length, resolved, blocking };
}

export function useOutboxSummary(db: LocalDatabase = localDb): OutboxSummary {
  const [summary, setSummary] = useState<OutboxSummary>(EMPTY_SUMMARY);
  useEffect(() => {
    const subscription = liveQuery(() => db.table<PendingAction, string>("pendingActions").toArray()).subscribe({
      next: (rows) => setSummary(summarise(rows)),
      error: () => setSummary(EMPTY_SUMMARY),
    });
    return () => subscription.unsubscribe();
  }, [db]);
  return summary;
}
