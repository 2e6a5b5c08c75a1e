// The rows a table shows: the column's rows (once per id, and for a search
// of two or more words only those whose title holds every word), with the
// rows made on this page that the column does not hold yet, and the rows a
// running bulk action changed kept as it left them.
import { matchesSearch } from "../kanban/board-view";
import type { ListRow } from "./list-row";

export const RECENT_CREATE_KEEP_MS = 10_000;
/** How long a bulk action's rows keep their local values against column data at most. */
export const BULK_ROW_LOCK_MS = 15_000;

export interface LocalRows {
  /** Rows whose creation has not been answered yet. */
  creating: ListRow[];
  /** Rows created here, with when the service answered. */
  recent: Map<number, { row: ListRow; at: number }>;
  /** Rows a running bulk action changed (null: taken off the table), with when. */
  locked: Map<number, { row: ListRow | null; at: number }>;
}

export const emptyLocalRows = (): LocalRows => ({ creating: [], recent: new Map(), locked: new Map() });

/** Forgets created rows and row locks older than their keep times; answers whether anything went. */
export function forgetOldRows(local: LocalRows, now: number): boolean {
  let changed = false;
  for (const [map, keep] of [
    [local.recent, RECENT_CREATE_KEEP_MS],
    [local.locked, BULK_ROW_LOCK_MS],
  ] as const) {
    for (const [id, entry] of map) {
      if (now - entry.at > keep) {
        map.delete(id);
        changed = true;
      }
    }
  }
  return changed;
}

/** When the oldest created row or lock runs out; null when there is none. */
export function nextExpiry(local: LocalRows): number | null {
  const ends = [...[...local.recent.values()].map((e) => e.at + RECENT_CREATE_KEEP_MS), ...[...local.locked.values()].map((e) => e.at + BULK_ROW_LOCK_MS)];
  return ends.length === 0 ? null : Math.min(...ends);
}

export function mergeRows(columnRows: readonly ListRow[], local: LocalRows, searchText: string): ListRow[] {
  const seen = new Set<number>();
  const rows: ListRow[] = [];
  for (const row of columnRows) {
    if (seen.has(row.id)) continue;
    seen.add(row.id);
    rows.push(row);
  }
  const uuids = new Set(rows.map((r) => r.uuid).filter(Boolean));
  const ids = new Set(rows.map((r) => r.id));
  const held = (r: ListRow) => ids.has(r.id) || (r.uuid !== "" && uuids.has(r.uuid));
  const extra = [...local.creating.filter((r) => !held(r)), ...[...local.recent.values()].map((e) => e.row).filter((r) => !held(r))];
  const shown = local.locked.size === 0 ? [...rows, ...extra] : [...rows, ...extra].flatMap((r) => (local.locked.has(r.id) ? (local.locked.get(r.id)!.row ?? []) : r));
  return shown.filter((r) => matchesSearch(r.title, searchText));
}
