import { parseAsString, parseAsStringLiteral, useQueryStates } from "nuqs";
import { useCallback, useEffect } from "react";
import type { TrashConfirmKind, TrashListParams } from "../../trash";
import { highlightTerm } from "../../grid";
import { ITEM_TYPE_OF_LIST, TRASH_LIST_TYPES, type TrashItemType, type TrashListType } from "../../trash";

export interface TrashTab {
  type: TrashListType;
  itemType: TrashItemType;
  kind: TrashConfirmKind;
  labelKey: string;
  label: string;
}

export const TRASH_TABS: readonly TrashTab[] = [
  { type: "cards", itemType: ITEM_TYPE_OF_LIST.cards, kind: "item", labelKey: "trash_tab_itens", label: "Itens" },
  { type: "pipelines", itemType: ITEM_TYPE_OF_LIST.pipelines, kind: "column", labelKey: "trash_tab_pipelines", label: "Colunas" },
  { type: "environments", itemType: ITEM_TYPE_OF_LIST.environments, kind: "environment", labelKey: "trash_tab_environments", label: "Ambientes" },
  { type: "notes", itemType: ITEM_TYPE_OF_LIST.notes, kind: "note", labelKey: "trash_tab_notes", label: "Notas" },
];

export const DEFAULT_ORDER = "desc";
export const DEFAULT_SORT = "deleted_at";

export interface TabFilters {
  search: string;
  order: string;
  sortBy: string;
  responsible: string;
  from: string;
  to: string;
}

/** Rows a list asks for at a time. */
export const TRASH_PAGE_SIZE = 20;

/** The filters of a tab with no address of its own: what a press on the trash's link opens. */
export const DEFAULT_FILTERS: TabFilters = { search: "", order: DEFAULT_ORDER, sortBy: DEFAULT_SORT, responsible: "", from: "", to: "" };

/** A tab's list query, from its filters with the search already debounced. */
export function trashListParams(filters: TabFilters, searched: string): TrashListParams {
  return {
    per_page: TRASH_PAGE_SIZE,
    search: highlightTerm(searched),
    from: filters.from,
    to: filters.to,
    order: filters.order,
    sortBy: filters.sortBy,
    responsible: filters.responsible,
  };
}

const FIELDS = ["search", "order", "sort_by", "responsible", "from", "to"] as const;
type Field = (typeof FIELDS)[number];

const paramName = (type: TrashListType, field: Field) => `trash_${type}_${field}`;

// every tab keeps its own search, sort and filters; the responsible filter is the cards tab's only
const parsers = {
  trash_tab: parseAsStringLiteral(TRASH_LIST_TYPES),
  ...Object.fromEntries(
    TRASH_LIST_TYPES.flatMap((type) =>
      FIELDS.filter((field) => field !== "responsible" || type === "cards").map((field) => {
        const fallback = field === "order" ? DEFAULT_ORDER : field === "sort_by" ? DEFAULT_SORT : "";
        return [paramName(type, field), parseAsString.withDefault(fallback)];
      }),
    ),
  ),
} as const;

/**
 * The trash page's view, held in the address (every change replaces the
 * history entry), so a reload or a shared address opens the same view.
 */
export function useTrashAddress() {
  const [state, setState] = useQueryStates(parsers, { history: "replace" });
  const tab: TrashListType = state.trash_tab ?? "cards";

  useEffect(() => {
    if (state.trash_tab === null) void setState({ trash_tab: "cards" });
  }, [state.trash_tab, setState]);

  const read = (type: TrashListType, field: Field) => String((state as Record<string, unknown>)[paramName(type, field)] ?? "");
  const filters: TabFilters = {
    search: read(tab, "search"),
    order: read(tab, "order"),
    sortBy: read(tab, "sort_by"),
    responsible: tab === "cards" ? read(tab, "responsible") : "",
    from: read(tab, "from"),
    to: read(tab, "to"),
  };

  /** Writes the shown tab's fields; a value equal to the current one writes nothing, an emptied text leaves the address. */
  const setFilters = useCallback(
    (changes: Partial<TabFilters>) => {
      const next: Record<string, string | null> = {};
      const names: Record<keyof TabFilters, Field> = { search: "search", order: "order", sortBy: "sort_by", responsible: "responsible", from: "from", to: "to" };
      for (const [key, value] of Object.entries(changes) as [keyof TabFilters, string][]) {
        if (key === "responsible" && tab !== "cards") continue;
        const name = paramName(tab, names[key]);
        const current = String((state as Record<string, unknown>)[name] ?? "");
        if (value === current) continue;
        next[name] = value;
      }
      if (Object.keys(next).length > 0) void setState(next as never);
    },
    [tab, state, setState],
  );

  const setTab = useCallback((next: TrashListType) => void setState({ trash_tab: next }), [setState]);
  return { tab, filters, setFilters, setTab };
}

/** Whether "Redefinir" has anything to clear. */
export function filtersChanged(filters: TabFilters, responsibleShown: boolean): boolean {
  return (
    filters.search !== "" ||
    filters.from !== "" ||
    filters.to !== "" ||
    (responsibleShown && filters.responsible !== "") ||
    filters.order !== DEFAULT_ORDER ||
    filters.sortBy !== DEFAULT_SORT
  );
}
