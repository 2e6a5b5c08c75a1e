// Values the list has chosen but the column data does not show yet. They are
// page-wide so that a value survives its table being drawn anew, and each
// goes once the data agrees, the write fails or (due dates) a minute after the
// service confirmed it.
import { useSyncExternalStore } from "react";

export const DUE_DATE_KEEP_MS = 60_000;

type Listener = () => void;

export class PendingValues<V> {
  private values = new Map<string, V>();
  private listeners = new Set<Listener>();
  private version = 0;

  get(key: string): V | undefined {
    return this.values.get(key);
  }
  set(key: string, value: V): void {
    this.values.set(key, value);
    this.changed();
  }
  delete(key: string): void {
    if (this.values.delete(key)) this.changed();
  }
  subscribe = (listener: Listener) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };
  snapshot = () => this.version;
  private changed() {
    this.version++;
    for (const l of this.listeners) l();
  }
}

export const pendingPriorities = new PendingValues<string>();
export const pendingDescriptions = new PendingValues<string>();
/** A due date chosen for a row: the text ("yyyy-MM-dd HH:mm:ss", or null when cleared) and when the service confirmed it (0 = not yet). */
export const pendingDueDates = new PendingValues<{ value: string | null; confirmedAt: number }>();

export const rowKeyOf = (row: { uuid: string; id: number }) => row.uuid || String(row.id);

/** The shown value of a text map: the pending one until the row's own value agrees (the cell then drops it). */
export function shownText(map: PendingValues<string>, key: string, rowValue: string): string {
  return map.get(key) ?? rowValue;
}

/** The pending due date of a row, when there is one that has not aged out. */
export function pendingDueDate(key: string, now = Date.now()): { value: string | null } | undefined {
  const entry = pendingDueDates.get(key);
  if (!entry) return undefined;
  if (entry.confirmedAt > 0 && now - entry.confirmedAt > DUE_DATE_KEEP_MS) {
    pendingDueDates.delete(key);
    return undefined;
  }
  return entry;
}

export function usePendingValues(map: PendingValues<unknown>): number {
  return useSyncExternalStore(map.subscribe, map.snapshot);
}
