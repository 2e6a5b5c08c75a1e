// The board's view in the address (search, sort, filters), with a copy per
// environment in session storage so that coming back to an environment puts
// its filters back. Writes replace the history entry.
import { parseAsArrayOf, parseAsString, parseAsStringLiteral, useQueryStates } from "nuqs";
import { useCallback, useEffect, useMemo, useRef } from "react";
import { filterMemoryKey, readFilterMemory, writeFilterMemory } from "../header/view-tabs";
import { viewParamsOf, viewStateFrom } from "../header/view-query";
import type { CardFilters } from "../../grid";

export const BOARD_PREFIX = "board_";

const list = parseAsArrayOf(parseAsString).withDefault([]);
export const boardViewParsers = {
  board_search: parseAsString.withDefault(""),
  board_order: parseAsStringLiteral(["asc", "desc"] as const).withDefault("asc"),
  board_sort_by: parseAsStringLiteral(["sort", "created_at"] as const).withDefault("sort"),
  board_responsible: list,
  board_priority: list,
  board_status: list,
  board_tags: list,
  board_created_by: list,
  board_from: parseAsString,
  board_to: parseAsString,
  board_created_from: parseAsString,
  board_created_to: parseAsString,
  board_conclusion_from: parseAsString,
  board_conclusion_to: parseAsString,
};

export type BoardSortKey = "custom" | "desc_created" | "asc_created";

export const SORT_OPTIONS: { key: BoardSortKey; order: "asc" | "desc"; sortBy: "sort" | "created_at" }[] = [
  { key: "custom", order: "asc", sortBy: "sort" },
  { key: "desc_created", order: "desc", sortBy: "created_at" },
  { key: "asc_created", order: "asc", sortBy: "created_at" },
];

/** The board is sorted whenever its order or sort field is not the custom one. */
export const isSortedView = (order: string, sortBy: string) => order !== "asc" || sortBy !== "sort";

export function sortKeyOf(order: string, sortBy: string): BoardSortKey {
  return SORT_OPTIONS.find((o) => o.order === order && o.sortBy === sortBy)?.key ?? "custom";
}

/** The one word the service searches for: the longest, with runs of a repeated character folded. */
export function serviceSearchTerm(text: string): string {
  const words = text.trim().split(/\s+/).filter(Boolean);
  let longest = "";
  for (const w of words) if (w.length > longest.length) longest = w;
  return longest.replace(/(.)\1{2,}/g, "$1").replace(/(.)\1+$/, "$1");
}

const fold = (s: string) => s.toLowerCase().replace(/(.)\1+/g, "$1");

const searchWords = (text: string) => text.trim().split(/\s+/).filter(Boolean);
const holdsEvery = (title: string, words: string[]) => {
  const t = fold(title);
  return words.every((w) => t.includes(fold(w)));
};

/** With two or more words, a card shows only when its title holds every one. */
export function matchesSearch(title: string, text: string): boolean {
  const words = searchWords(text);
  return words.length < 2 || holdsEvery(title, words);
}

/** The entries whose title matches the search; the very list given when the search hides none. */
export function entriesMatchingSearch<T extends { card?: { title?: unknown } }>(entries: T[], text: string): T[] {
  const words = searchWords(text);
  return words.length < 2 ? entries : entries.filter((e) => holdsEvery(String(e.card?.title ?? ""), words));
}

/** The address's board parameters as they are in the query string. */
function boardParams(search: string): [string, string][] {
  return [...new URLSearchParams(search).entries()].filter(([k]) => k.startsWith(BOARD_PREFIX));
}

// The same memory the view tabs keep, so a trip through the tabs and a change of environment agree.
const memoryKey = (environmentUuid: string) => filterMemoryKey(BOARD_PREFIX, environmentUuid);

export function rememberBoardFilters(environmentUuid: string, params: [string, string][]): void {
  writeFilterMemory(sessionStorage, memoryKey(environmentUuid), params);
}

export function recalledBoardFilters(environmentUuid: string): [string, string][] {
  return readFilterMemory(sessionStorage, memoryKey(environmentUuid)).filter(([name]) => name.startsWith(BOARD_PREFIX));
}

export function forgetBoardFilters(environmentUuid: string): void {
  try {
    sessionStorage.removeItem(memoryKey(environmentUuid));
  } catch {
    // nothing kept
  }
}

export interface BoardViewFilters {
  responsible: string[];
  priority: string[];
  status: string[];
  tags: string[];
  created_by: string[];
  created_from: string | null;
  created_to: string | null;
  conclusion_from: string | null;
  conclusion_to: string | null;
}

export function useBoardView(environmentUuid: string | undefined) {
  const [params, setParams] = useQueryStates(boardViewParsers, { history: "replace" });
  const view = useMemo(() => {
    const filters: BoardViewFilters = {
      responsible: params.board_responsible,
      priority: params.board_priority,
      status: params.board_status,
      tags: params.board_tags,
      created_by: params.board_created_by,
      created_from: params.board_created_from,
      created_to: params.board_created_to,
      conclusion_from: params.board_conclusion_from,
      conclusion_to: params.board_conclusion_to,
    };
    const from = params.board_from;
    return {
      searchText: params.board_search,
      search: serviceSearchTerm(params.board_search),
      order: params.board_order,
      sortBy: params.board_sort_by,
      sorted: isSortedView(params.board_order, params.board_sort_by),
      filters,
      from,
      to: from ? (params.board_to ?? from) : null,
    };
  }, [params]);

  const setSearch = useCallback((text: string) => void setParams({ board_search: text.trim() === "" ? null : text }), [setParams]);
  // the sort's two halves as the filter bar writes them; the custom order is the default
  const setOrder = useCallback((order: string) => void setParams({ board_order: order === "desc" ? "desc" : null }), [setParams]);
  const setSortBy = useCallback((sortBy: string) => void setParams({ board_sort_by: sortBy === "created_at" ? "created_at" : null }), [setParams]);

  const clearFilters = useCallback(() => {
    void setParams({
      board_search: null,
      board_responsible: null,
      board_priority: null,
      board_status: null,
      board_tags: null,
      board_created_by: null,
      board_from: null,
      board_to: null,
      board_created_from: null,
      board_created_to: null,
      board_conclusion_from: null,
      board_conclusion_to: null,
    });
  }, [setParams]);

  const resetFilters = useCallback(() => {
    clearFilters();
    void setParams({ board_order: null, board_sort_by: null });
    if (environmentUuid) forgetBoardFilters(environmentUuid);
  }, [clearFilters, setParams, environmentUuid]);

  useEnvironmentFilterMemory(environmentUuid, params, setParams, clearFilters);

  /** Writes filters into the address: an empty list or text leaves its parameter out. */
  const setFilters = useCallback(
    (next: Partial<BoardViewFilters & { from: string | null; to: string | null }>) => {
      const out: Record<string, string[] | string | null> = {};
      for (const [name, value] of Object.entries(next)) {
        out[`${BOARD_PREFIX}${name}`] = Array.isArray(value) ? (value.length ? value : null) : value ? value : null;
      }
      void setParams(out as never);
    },
    [setParams],
  );

  // filters saved on the service come back into the address as the board's own
  const restoreFilters = useCallback(
    (f: CardFilters) =>
      setFilters({
        responsible: f.responsible,
        priority: f.priority,
        status: f.status,
        tags: f.tags,
        created_by: f.created_by,
        from: f.duedate_from,
        to: f.duedate_to,
        created_from: f.created_from,
        created_to: f.created_to,
        conclusion_from: f.conclusion_from,
        conclusion_to: f.conclusion_to,
      }),
    [setFilters],
  );

  const f = view.filters;
  const hasActiveFilters = [f.responsible, f.priority, f.status, f.tags, f.created_by].some((list) => list.length > 0)
    || [view.from, f.created_from, f.created_to, f.conclusion_from, f.conclusion_to].some(Boolean);

  return { view, setSearch, setOrder, setSortBy, setFilters, restoreFilters, clearFilters, resetFilters, hasActiveFilters };
}

/**
 * Keeps each environment's board parameters: saved when the board leaves an
 * environment, put back when it enters one whose address holds none.
 */
const SORT_PARAMS: ReadonlySet<string> = new Set(["board_order", "board_sort_by"]);
const BOARD_DEFAULTS = { board_order: "asc", board_sort_by: "sort" };

function useEnvironmentFilterMemory(
  environmentUuid: string | undefined,
  params: Record<string, unknown>,
  setParams: (next: never) => unknown,
  clearFilters: () => void,
) {
  const current = useRef<string | undefined>(undefined);
  useEffect(() => {
    if (!environmentUuid) return;
    const previous = current.current;
    if (previous === environmentUuid) return;
    current.current = environmentUuid;
    const held = boardParams(window.location.search);
    if (previous) {
      // the address still holds the previous environment's parameters
      const recalled = recalledBoardFilters(environmentUuid);
      if (recalled.length > 0) void setParams(viewStateFrom(boardViewParsers, recalled, SORT_PARAMS) as never);
      else clearFilters();
      return;
    }
    if (held.length > 0) return;
    const recalled = recalledBoardFilters(environmentUuid);
    if (recalled.length > 0) void setParams(viewStateFrom(boardViewParsers, recalled) as never);
  }, [environmentUuid, clearFilters, setParams]);

  // The board's parameters as the board last showed them, from its state (the
  // address is written a moment later): by the time the board unmounts, the
  // address may already be another tab's, without them.
  const shown = useRef<[string, string][]>([]);
  useEffect(() => {
    shown.current = viewParamsOf(params, BOARD_DEFAULTS);
  }, [params]);

  useEffect(() => {
    if (!environmentUuid) return;
    const save = () => rememberBoardFilters(environmentUuid, shown.current);
    window.addEventListener("pagehide", save);
    return () => {
      window.removeEventListener("pagehide", save);
      save();
    };
  }, [environmentUuid]);
}
