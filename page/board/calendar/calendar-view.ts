// The calendar's own filters in the address with the prefix "calendar_", its
// search held by the page, and a record per environment in session storage
// that comes back when the calendar opens with none of its parameters in the
// address. Writes replace the history entry.
import { parseAsArrayOf, parseAsString, useQueryStates } from "nuqs";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { PerDayQuery } from "../../cards";
import { useAsRef } from "../../core/hooks";
import type { CardFilters } from "../../grid";
import { filterMemoryKey, readFilterMemory, writeFilterMemory } from "../header/view-tabs";
import { viewParamsOf, viewStateFrom } from "../header/view-query";

export const CALENDAR_PREFIX = "calendar_";

const list = parseAsArrayOf(parseAsString).withDefault([]);
const day = parseAsString.withDefault("");
export const calendarParsers = {
  calendar_responsible: list,
  calendar_priority: list,
  calendar_tags: list,
  calendar_status: list,
  calendar_created_by: list,
  calendar_from: day,
  calendar_to: day,
  calendar_created_from: day,
  calendar_created_to: day,
  calendar_conclusion_from: day,
  calendar_conclusion_to: day,
};
export type CalendarParams = { [K in keyof typeof calendarParsers]: K extends `${string}_${"from" | "to"}` ? string : string[] };

const SEARCH = "calendar_search";
// the stored record names the date type too; the calendar only places cards by due date
const TYPE: [string, string] = ["calendar_type", "due_date"];
// the creator filter is the address's only: it is not part of the stored record
const UNSTORED = new Set(["calendar_created_by"]);

/** The address parameters as a filter record, the due range included. */
export function calendarFiltersOf(p: CalendarParams): CardFilters {
  return {
    responsible: p.calendar_responsible,
    priority: p.calendar_priority,
    tags: p.calendar_tags,
    status: p.calendar_status,
    created_by: p.calendar_created_by,
    duedate_from: p.calendar_from || null,
    duedate_to: p.calendar_to || null,
    created_from: p.calendar_created_from || null,
    created_to: p.calendar_created_to || null,
    conclusion_from: p.calendar_conclusion_from || null,
    conclusion_to: p.calendar_conclusion_to || null,
  };
}

/** A filter record as the address parameters it is written to (empty ones cleared). */
export function calendarParamsOf(f: CardFilters): Record<keyof typeof calendarParsers, string[] | string | null> {
  const values = (v: string[]) => (v.length ? v : null);
  return {
    calendar_responsible: values(f.responsible),
    calendar_priority: values(f.priority),
    calendar_tags: values(f.tags),
    calendar_status: values(f.status),
    calendar_created_by: values(f.created_by),
    calendar_from: f.duedate_from || null,
    calendar_to: f.duedate_to || null,
    calendar_created_from: f.created_from || null,
    calendar_created_to: f.created_to || null,
    calendar_conclusion_from: f.conclusion_from || null,
    calendar_conclusion_to: f.conclusion_to || null,
  };
}

export interface PerDayParams {
  from?: string;
  to?: string;
  filters: NonNullable<PerDayQuery["filters"]>;
}

/**
 * What the per-day request asks: the lists, and each date range only when its
 * start is set. Without any start the shown range bounds the due dates.
 */
export function perDayParams(f: CardFilters, shown: { from: string; to: string } | null): PerDayParams {
  const filters: PerDayParams["filters"] = { responsible: f.responsible, priority: f.priority, status: f.status, tags: f.tags, created_by: f.created_by };
  if (f.created_from) Object.assign(filters, { created_from: f.created_from, created_to: f.created_to });
  if (f.conclusion_from) Object.assign(filters, { conclusion_from: f.conclusion_from, conclusion_to: f.conclusion_to });
  if (f.duedate_from) return { from: f.duedate_from, ...(f.duedate_to ? { to: f.duedate_to } : {}), filters };
  if (!f.created_from && !f.conclusion_from && shown) return { from: shown.from, to: shown.to, filters };
  return { filters };
}

const addressParams = (search: string): [string, string][] => [...new URLSearchParams(search).entries()].filter(([k]) => k.startsWith(CALENDAR_PREFIX));

export function useCalendarView(environmentUuid: string) {
  const [state, setParams] = useQueryStates(calendarParsers, { history: "replace" });
  const key = filterMemoryKey(CALENDAR_PREFIX, environmentUuid);
  // the record comes back once, when the address brings none of the calendar's parameters
  const [stored] = useState(() => (addressParams(window.location.search).length > 0 ? [] : readFilterMemory(sessionStorage, key)));
  const [search, setSearchText] = useState(() => stored.find(([name]) => name === SEARCH)?.[1] ?? "");
  useEffect(() => {
    const filters = stored.filter(([name]) => name.startsWith(CALENDAR_PREFIX) && name !== SEARCH && !UNSTORED.has(name));
    if (filters.length > 0) void setParams(viewStateFrom(calendarParsers, filters) as never);
  }, [stored, setParams]);

  const skipStore = useRef(false);
  const record = useMemo((): [string, string][] => {
    const own = viewParamsOf(state).filter(([name]) => !UNSTORED.has(name));
    return [...(search ? [[SEARCH, search] as [string, string]] : []), TYPE, ...own];
  }, [state, search]);
  const latest = useAsRef(record);
  useEffect(() => {
    if (skipStore.current) {
      skipStore.current = false;
      return;
    }
    writeFilterMemory(sessionStorage, key, record);
  }, [record, key]);
  useEffect(
    () => () => {
      if (!skipStore.current) writeFilterMemory(sessionStorage, key, latest.current);
    },
    [key, latest],
  );

  const filters = useMemo(() => calendarFiltersOf(state as CalendarParams), [state]);
  const setSearch = useCallback((text: string) => setSearchText(text.trim()), []);
  const setFilters = useCallback((next: Partial<Record<keyof typeof calendarParsers, string[] | string>>) => {
    const out: Record<string, string[] | string | null> = {};
    for (const [name, value] of Object.entries(next)) out[name] = Array.isArray(value) ? (value.length ? value : null) : value || null;
    void setParams(out as never);
  }, [setParams]);
  const restore = useCallback((f: CardFilters) => void setParams(calendarParamsOf(f) as never), [setParams]);
  const clear = useCallback(() => {
    void setParams(Object.fromEntries(Object.keys(calendarParsers).map((k) => [k, null])) as never);
  }, [setParams]);
  const reset = useCallback(() => {
    setSearchText("");
    clear();
    sessionStorage.removeItem(key);
    skipStore.current = true;
  }, [clear, key]);

  const p = state as CalendarParams;
  const hasActiveFilters =
    search !== "" ||
    [p.calendar_responsible, p.calendar_priority, p.calendar_tags, p.calendar_status, p.calendar_created_by].some((v) => v.length > 0) ||
    p.calendar_from !== "" ||
    p.calendar_created_from !== "" ||
    p.calendar_conclusion_from !== "";
  return { state: p, filters, search, setSearch, setFilters, restore, clear, reset, hasActiveFilters };
}
