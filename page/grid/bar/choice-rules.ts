// How a click in a filter list changes its chosen values.
import { NO_TAGS } from "../filters/card-filters";

export const NO_RESPONSIBLE = "none";

/** A multi-select choice: "no_tags" stands alone among tags; all options chosen can mean all (empty). */
export function toggleChoice(key: string, value: string, chosen: readonly string[], allValues: readonly string[], allAsEmpty = false): string[] {
  if (chosen.includes(value)) return chosen.filter((v) => v !== value);
  if (key === "tags") return value === NO_TAGS ? [NO_TAGS] : [...chosen.filter((v) => v !== NO_TAGS), value];
  const next = [...chosen, value];
  return allAsEmpty && allValues.every((v) => next.includes(v)) ? [] : next;
}

/** A people choice: "none" (no responsible) stands alone. */
export function togglePerson(value: string, chosen: readonly string[]): string[] {
  if (value === NO_RESPONSIBLE) return chosen.includes(NO_RESPONSIBLE) ? [] : [NO_RESPONSIBLE];
  const people = chosen.filter((v) => v !== NO_RESPONSIBLE);
  return people.includes(value) ? people.filter((v) => v !== value) : [...people, value];
}

/** Whether a list reads as all: nothing or everything chosen. */
export const readsAsAll = (chosen: readonly string[], allValues: readonly string[]) => chosen.length === 0 || allValues.every((v) => chosen.includes(v));

/** The reset shows while anything of the view is set, a hidden column included. */
export function showsReset(section: { onResetFilters?: unknown; hasActiveFilters?: boolean; sort?: { hasActiveSort?: boolean }; search?: { committedValue: string }; columnVisibility?: { visibility: Record<string, boolean> } }): boolean {
  if (!section.onResetFilters) return false;
  return Boolean(
    section.hasActiveFilters ||
      section.sort?.hasActiveSort ||
      (section.search?.committedValue ?? "") !== "" ||
      Object.values(section.columnVisibility?.visibility ?? {}).some((visible) => visible === false),
  );
}
