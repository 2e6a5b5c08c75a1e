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

export type PanelTab = "filters" | "sort" | "view";

export interface PanelTabState {
  tab: PanelTab;
  available: boolean;
  active: boolean;
}

/**
 * The three tabs of the one filters panel: a tab with nothing to show is
 * unavailable, and each says whether its part of the view is set.
 */
export function panelTabs(section: {
  filters?: readonly unknown[];
  environmentDefaultFilter?: unknown;
  sort?: { hasActiveSort?: boolean };
  hasActiveFilters?: boolean;
  columnVisibility?: { columns: readonly unknown[]; visibility: Record<string, boolean> };
}): PanelTabState[] {
  const hidden = Object.values(section.columnVisibility?.visibility ?? {}).some((visible) => visible === false);
  return [
    { tab: "filters", available: (section.filters?.length ?? 0) > 0 || Boolean(section.environmentDefaultFilter), active: Boolean(section.hasActiveFilters) },
    { tab: "sort", available: Boolean(section.sort), active: Boolean(section.sort?.hasActiveSort) },
    { tab: "view", available: (section.columnVisibility?.columns.length ?? 0) >= 2, active: hidden },
  ];
}

/** The tab the panel opens on: the first available of filters, sort and view. */
export const firstPanelTab = (tabs: readonly PanelTabState[]): PanelTab => tabs.find((tab) => tab.available)?.tab ?? "filters";

export const ALL_ENTRY = "__all__";

/**
 * The people list of a multi-user filter under a search: the all entry, the
 * people and "Sem responsável", ranked by how well each matches (higher first,
 * ties in list order); what does not match is left out.
 */
export function rankPeople<T extends { value: string; label: string }>(query: string, all: T, people: readonly T[], none: T): T[] {
  const q = query.trim().toLowerCase();
  const score = (entry: T, empty: number, starts: number, contains: number) => {
    const text = entry.label.toLowerCase();
    if (q === "") return empty;
    if (text.startsWith(q)) return starts;
    return text.includes(q) ? contains : 0;
  };
  const ranked = [
    { entry: all, rank: score(all, 3, 3, 2) },
    ...[...people].sort((a, b) => a.label.localeCompare(b.label)).map((entry) => ({ entry, rank: score(entry, 2, 2, 1) })),
    { entry: none, rank: score(none, 1, 2, 1) },
  ];
  return ranked.filter((item) => item.rank > 0).sort((a, b) => b.rank - a.rank).map((item) => item.entry);
}
