// What a bulk action shows on a table's rows before its job has answered, and
// the column's filters a whole-column action is sent with.
import { format } from "date-fns";
import type { BulkChange, ColumnScopeFilters } from "../bulk";
import type { BoardView } from "../data/board-types";
import type { ListRow } from "./list-row";

type Obj = Record<string, unknown>;

const personId = (entry: Obj): number => Number((entry.user as Obj | undefined)?.id ?? entry.user_id ?? entry.id);
const labelId = (entry: Obj): number => Number((entry.label_card as Obj | undefined)?.id ?? entry.label_card_id ?? entry.id);

/** The row as the change leaves it; null when the row leaves the table (deleted or moved away). */
export function rowAfterChange(row: ListRow, change: BulkChange): ListRow | null {
  switch (change.kind) {
    case "delete":
    case "move":
      return null;
    case "status":
      return { ...row, dateConclusion: change.date_conclusion, progress: change.progress };
    case "priority":
      return { ...row, priority: change.priority };
    case "due_date":
      return { ...row, dueDate: change.due_date };
    case "responsables": {
      const given = new Set(change.userIds);
      const kept = row.responsable.filter((entry) => !(change.mode === "remove" && given.has(personId(entry))));
      const held = new Set(kept.map(personId));
      const added = change.mode === "merge" ? change.userIds.filter((id) => !held.has(id)).map((id) => ({ user_id: id, user: { id } })) : [];
      return { ...row, responsable: [...kept, ...added] };
    }
    case "labels": {
      const given = new Set(change.labels.map((l) => l.id));
      const kept = row.label_cards_active.filter((entry) => !(change.mode === "remove" && given.has(labelId(entry))));
      const held = new Set(kept.map(labelId));
      const added =
        change.mode === "merge"
          ? change.labels.filter((l) => !held.has(l.id)).map((l) => ({ label_card_id: l.id, label_card: { id: l.id, name: l.name, color: l.color } }))
          : [];
      return { ...row, label_cards_active: [...kept, ...added] };
    }
  }
}

/**
 * Which rows a change shows on at once. In the whole-column scope only the
 * status is shown (on every loaded row); the other actions wait for the job,
 * since the column holds cards the table has not loaded.
 */
export const shownAtOnce = (change: BulkChange, wholeColumn: boolean): boolean => !wholeColumn || change.kind === "status";

const ids = (v: unknown): number[] => (Array.isArray(v) ? v.map(Number).filter((n) => Number.isInteger(n) && n > 0) : []);
const texts = (v: unknown): string[] => (Array.isArray(v) ? v.map(String).filter((s) => s !== "") : []);
const day = (v: unknown): string | null => (v instanceof Date ? format(v, "yyyy-MM-dd") : typeof v === "string" && v !== "" ? v : null);

/** The list's search and filters, as a whole-column action sends them. */
export function columnScopeFilters(searchText: string, view: BoardView): ColumnScopeFilters {
  const f = (view.filters ?? {}) as Obj;
  return {
    search: searchText,
    responsible: ids(f.responsible),
    priority: texts(f.priority),
    tags: ids(f.tags),
    duedate_from: day(view.from),
    duedate_to: day(view.to),
    created_from: day(f.created_from),
    created_to: day(f.created_to),
    conclusion_from: day(f.conclusion_from),
    conclusion_to: day(f.conclusion_to),
  };
}
