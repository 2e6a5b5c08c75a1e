// The rows a table shows: the column's rows (once per id, and for a search
// of two or more words only those whose title holds every word), with the
// rows made on this page that the column does not hold yet.
import { matchesSearch } from "../kanban/board-view";
import type { ListRow } from "./list-row";

export const RECENT_CREATE_KEEP_MS = 10_000;

export interface LocalRows {
  /** Rows whose creation has not been answered yet. */
  creating: ListRow[];
  /** Rows created here, with when the service answered. */
  recent: Map<number, { row: ListRow; at: number }>;
}

/** Forgets created rows older than the keep time; answers whether anything went. */
export function forgetOldRows(local: LocalRows, now: number): boolean {
  let changed = false;
  for (const [id, entry] of local.recent) {
    if (now - entry.at > RECENT_CREATE_KEEP_MS) {
      local.recent.delete(id);
      changed = true;
    }
  }
  return changed;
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
  return [...rows, ...extra].filter((r) => matchesSearch(r.title, searchText));
}
