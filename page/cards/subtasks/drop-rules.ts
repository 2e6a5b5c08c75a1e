// Whether a dropped subtask may take its new place: a sorted list keeps its
// sort's order, and under the priority sort a row stays within its group.
import { normalisePriority } from "./priority";
import type { SubtaskSort } from "./subtask-queries";

export type DropDecision =
  | { kind: "sorted" }
  | { kind: "priority-group" }
  | { kind: "unchanged" }
  | { kind: "move"; index: number; previous: string | null; next: string | null };

export interface DropInput {
  sort: SubtaskSort;
  canEdit: boolean;
  /** Row keys in the order before the drag and after it. */
  before: readonly string[];
  after: readonly string[];
  moved: string;
  priorityOf: (key: string) => string | null | undefined;
}

const prioritySorted = (sort: SubtaskSort) => sort.order !== null && sort.field === "priority";

export function decideDrop({ sort, canEdit, before, after, moved, priorityOf }: DropInput): DropDecision {
  if (!canEdit || (sort.order !== null && sort.field !== "priority")) return { kind: "sorted" };
  const index = after.indexOf(moved);
  const previous = index > 0 ? after[index - 1]! : null;
  const next = index >= 0 && index < after.length - 1 ? after[index + 1]! : null;
  if (prioritySorted(sort) && (previous !== null || next !== null)) {
    // no priority counts as a priority of its own
    const own = normalisePriority(priorityOf(moved)) ?? "";
    const same = (key: string | null) => key !== null && (normalisePriority(priorityOf(key)) ?? "") === own;
    if (!same(previous) && !same(next)) return { kind: "priority-group" };
  }
  if (index === before.indexOf(moved)) return { kind: "unchanged" };
  return { kind: "move", index, previous, next };
}

/** While dragging under the priority sort, a row does not pass over one of another priority. */
export function mayHover(sort: SubtaskSort, moved: string | null | undefined, over: string | null | undefined): boolean {
  if (!prioritySorted(sort)) return true;
  if (moved === undefined || over === undefined) return true;
  return (normalisePriority(moved) ?? "") === (normalisePriority(over) ?? "");
}
