// The list's view in the address (search, sort, filters) with the prefix
// "listkanban_", and a copy per environment in session storage so that coming
// back to an environment puts its filters back. Writes replace the history entry.
import { parseAsArrayOf, parseAsString, parseAsStringLiteral, useQueryStates } from "nuqs";
import { useCallback, useEffect, useMemo, useRef } from "react";
import { filterMemoryKey, readFilterMemory, writeFilterMemory } from "../header/view-tabs";
import { viewParamsOf, viewStateFrom } from "../header/view-query";
import type { BoardView } from "../data/board-types";
import { isSortedView, serviceSearchTerm } from "../kanban/board-view";

export const LIST_PREFIX = "listkanban_";

const list = parseAsArrayOf(parseAsString).withDefault([]);
const day = parseAsString.withDefault("");
export const listViewParsers = {
  listkanban_search: parseAsString.withDefault(""),
  listkanban_order: parseAsStringLiteral(["asc", "desc"] as const).withDefault("asc"),
  listkanban_sort_by: parseAsStringLiteral(["sort", "created_at"] as const).withDefault("sort"),
  listkanban_responsible: list,
  listkanban_priority: list,
  listkanban_tags: list,
  listkanban_status: list,
  listkanban_created_by: list,
  listkanban_from: day,
  listkanban_to: day,
  listkanban_created_from: day,
  listkanban_created_to: day,
  listkanban_conclusion_from: day,
  listkanban_conclusion_to: day,
};

/** What the list shows: the typed search, what the service is asked, and the filters. */
export interface ListView {
  searchText: string;
  order: "asc" | "desc";
  sortBy: "sort" | "created_at";
  sorted: boolean;
  responsible: string[];
  priority: string[];
  /** The board view the list's board answer and column pages are asked with. */
  boardView: BoardView;
}

const YMD = /^\d{4}-\d{2}-\d{2}$/;
/** A "yyyy-MM-dd" bound as a local date; anything else gives no bound. */
export function dayOf(text: string): Date | null {
  if (!YMD.test(text)) return null;
  const [y, m, d] = text.split("-").map(Number) as [number, number, number];
  const date = new Date(y, m - 1, d);
  return date.getMonth() === m - 1 ? date : null;
}

export function toListView(params: Record<keyof typeof listViewParsers, unknown>): ListView {
  const p = params as {
    listkanban_search: string;
    listkanban_order: "asc" | "desc";
    listkanban_sort_by: "sort" | "created_at";
    listkanban_responsible: string[];
    listkanban_priority: string[];
    listkanban_tags: string[];
    listkanban_status: string[];
    listkanban_created_by: string[];
    listkanban_from: string;
    listkanban_to: string;
    listkanban_created_from: string;
    listkanban_created_to: string;
    listkanban_conclusion_from: string;
    listkanban_conclusion_to: string;
  };
  const filters: Record<string, unknown> = {
    responsible: p.listkanban_responsible,
    priority: p.listkanban_priority,
    tags: p.listkanban_tags,
    status: p.listkanban_status,
    created_by: p.listkanban_created_by,
    created_from: p.listkanban_created_from || null,
    created_to: p.listkanban_created_to || null,
    conclusion_from: p.listkanban_conclusion_from || null,
    conclusion_to: p.listkanban_conclusion_to || null,
  };
  const from = dayOf(p.listkanban_from);
  return {
    searchText: p.listkanban_search,
    order: p.listkanban_order,
    sortBy: p.listkanban_sort_by,
    sorted: isSortedView(p.listkanban_order, p.listkanban_sort_by),
    responsible: p.listkanban_responsible,
    priority: p.listkanban_priority,
    boardView: {
      search: serviceSearchTerm(p.listkanban_search),
      order: p.listkanban_order,
      sortBy: p.listkanban_sort_by,
      filters,
      from,
      to: dayOf(p.listkanban_to) ?? from,
    },
  };
}

/** The parameters as the address writes them: defaults left out, lists joined by commas. */
/** The list's parameters as pairs; the default order and sort field are left out. */
export const listParamsOf = (state: Record<string, unknown>): [string, string][] =>
  viewParamsOf(state, { listkanban_order: "asc", listkanban_sort_by: "sort" });

const params = (search: string): [string, string][] => [...new URLSearchParams(search).entries()].filter(([k]) => k.startsWith(LIST_PREFIX));
const memoryKey = (environmentUuid: string) => filterMemoryKey(LIST_PREFIX, environmentUuid);
const recalled = (environmentUuid: string) => readFilterMemory(sessionStorage, memoryKey(environmentUuid)).filter(([k]) => k.startsWith(LIST_PREFIX));

export function useListView(environmentUuid: string | undefined) {
  const [state, setParams] = useQueryStates(listViewParsers, { history: "replace" });
  const view = useMemo(() => toListView(state), [state]);
  const skipStore = useRef(false);
  // the list's parameters as the list last showed them: by the time it unmounts, the address may be another tab's
  const shown = useRef<[string, string][]>([]);

  const setSearch = useCallback((text: string) => void setParams({ listkanban_search: text.trim() === "" ? null : text }), [setParams]);
  const reset = useCallback(() => {
    const cleared = Object.fromEntries(Object.keys(listViewParsers).map((k) => [k, null]));
    void setParams(cleared as never);
    if (environmentUuid) sessionStorage.removeItem(memoryKey(environmentUuid));
    skipStore.current = true;
  }, [setParams, environmentUuid]);

  // entering an environment whose address holds none of the list's parameters puts its stored ones back
  const entered = useRef<string | undefined>(undefined);
  useEffect(() => {
    if (!environmentUuid || entered.current === environmentUuid) return;
    const previous = entered.current;
    entered.current = environmentUuid;
    if (previous) writeFilterMemory(sessionStorage, memoryKey(previous), shown.current);
    if (previous === undefined && params(window.location.search).length > 0) return;
    const stored = recalled(environmentUuid);
    if (stored.length > 0 || previous !== undefined) {
      // another environment without a record keeps the creator filter, order and sort field
      const kept = previous !== undefined && stored.length === 0 ? params(window.location.search).filter(([k]) => KEPT_ON_SWITCH.has(k)) : stored;
      void setParams(viewStateFrom(listViewParsers, kept) as never);
    }
  }, [environmentUuid, setParams]);

  useEffect(() => {
    // from the state itself: the address is written a moment after it changes
    shown.current = listParamsOf(state);
    if (!environmentUuid || entered.current !== environmentUuid) return;
    if (skipStore.current) {
      skipStore.current = false;
      return;
    }
    writeFilterMemory(sessionStorage, memoryKey(environmentUuid), shown.current);
  }, [state, environmentUuid]);

  useEffect(() => {
    if (!environmentUuid) return;
    return () => {
      if (skipStore.current) return;
      writeFilterMemory(sessionStorage, memoryKey(environmentUuid), shown.current);
    };
  }, [environmentUuid]);

  // filters saved on the service come back into the address as the list's own
  const restoreFilters = useCallback(
    (f: { responsible: string[]; priority: string[]; tags: string[]; status: string[]; created_by: string[]; duedate_from: string | null; duedate_to: string | null; created_from: string | null; created_to: string | null; conclusion_from: string | null; conclusion_to: string | null }) => {
      const list = (values: string[]) => (values.length ? values : null);
      void setParams({
        listkanban_responsible: list(f.responsible),
        listkanban_priority: list(f.priority),
        listkanban_tags: list(f.tags),
        listkanban_status: list(f.status),
        listkanban_created_by: list(f.created_by),
        listkanban_from: f.duedate_from,
        listkanban_to: f.duedate_to,
        listkanban_created_from: f.created_from,
        listkanban_created_to: f.created_to,
        listkanban_conclusion_from: f.conclusion_from,
        listkanban_conclusion_to: f.conclusion_to,
      });
    },
    [setParams],
  );

  /** Writes filters into the address: an empty list or text leaves its parameter out. */
  const setFilters = useCallback(
    (next: Partial<Record<"responsible" | "priority" | "tags" | "status" | "created_by", string[]> & Record<"from" | "to" | "created_from" | "created_to" | "conclusion_from" | "conclusion_to", string>>) => {
      const out: Record<string, string[] | string | null> = {};
      for (const [name, value] of Object.entries(next)) out[`${LIST_PREFIX}${name}`] = Array.isArray(value) ? (value.length ? value : null) : value ? value : null;
      void setParams(out as never);
    },
    [setParams],
  );
  // the sort's two halves as the filter bar writes them; the custom order is the default
  const setOrder = useCallback((order: string) => void setParams({ listkanban_order: order === "desc" ? "desc" : null }), [setParams]);
  const setSortBy = useCallback((sortBy: string) => void setParams({ listkanban_sort_by: sortBy === "created_at" ? "created_at" : null }), [setParams]);

  const hasActiveFilters = view.responsible.length > 0 || view.priority.length > 0 || state.listkanban_tags.length > 0 || state.listkanban_status.length > 0
    || state.listkanban_created_by.length > 0 || state.listkanban_from !== "" || state.listkanban_created_from !== "" || state.listkanban_conclusion_from !== "";
  return { view, state, setSearch, setOrder, setSortBy, setFilters, reset, restoreFilters, hasActiveFilters };
}

const KEPT_ON_SWITCH = new Set(["listkanban_created_by", "listkanban_order", "listkanban_sort_by"]);
