// The personal calendar's filters and search in the page address, and the
// request they make over the shown range. An equal-to-default value leaves the
// address; writes, the creator and the status default follow the inbox.
import { parseAsArrayOf, parseAsString, parseAsStringLiteral } from "nuqs";
import { highlightTerm, NO_TAGS } from "../../grid";
import { DEFAULT_STATUS } from "../inbox/inbox-filters";

const list = parseAsArrayOf(parseAsString).withDefault([]);
const text = parseAsString.withDefault("");
export const calendarParsers = {
  cal_created_by: text,
  cal_priority: list,
  cal_expired: parseAsStringLiteral(["all", "yes", "no"] as const).withDefault("all"),
  cal_status: parseAsArrayOf(parseAsString).withDefault(DEFAULT_STATUS),
  cal_private: text,
  cal_search: text,
  cal_environment: list,
  cal_tags: list,
};

export type CalendarFilters = {
  [K in keyof typeof calendarParsers]: K extends "cal_priority" | "cal_status" | "cal_environment" | "cal_tags" ? string[] : string;
};

export const CALENDAR_NAMES = Object.keys(calendarParsers);
export const isCalendarParam = (name: string) => name.startsWith("cal_");
export const calendarStorageKey = (companyId: number, userId: number) => `view-filters:mytasks_calendar_v2_${companyId}_${userId}`;

const sameList = (a: readonly string[], b: readonly string[]) => [...a].sort().join(",") === [...b].sort().join(",");

export function hasActiveCalendarFilters(s: CalendarFilters): boolean {
  return (
    s.cal_created_by !== "" ||
    s.cal_priority.length > 0 ||
    s.cal_expired !== "all" ||
    !sameList(s.cal_status, DEFAULT_STATUS) ||
    s.cal_private !== "" ||
    s.cal_environment.length > 0 ||
    s.cal_search !== "" ||
    s.cal_tags.length > 0
  );
}

export type CalendarRequest = {
  start_date: string;
  end_date: string;
  responsible: number;
  created_by?: string;
  priority?: string;
  expired?: string;
  status?: string;
  private_tasks?: string;
  search?: string;
  environment_id?: string;
  tags?: string;
  no_tags?: 1;
};

/**
 * The request over a range: absent values are left out, the search is its
 * highlight term, and the labels travel as the inbox sends them (the service
 * applies them as it does for the list).
 */
export function calendarRequest(s: CalendarFilters, ids: { userId: number; createdBy: string }, range: { start_date: string; end_date: string }): CalendarRequest {
  const tags = s.cal_tags.filter((tag) => tag !== NO_TAGS);
  const search = highlightTerm(s.cal_search);
  return {
    ...range,
    responsible: ids.userId,
    ...(ids.createdBy ? { created_by: ids.createdBy } : {}),
    ...(s.cal_priority.length > 0 ? { priority: s.cal_priority.join(",") } : {}),
    ...(s.cal_expired !== "all" ? { expired: s.cal_expired } : {}),
    ...(s.cal_status.length > 0 ? { status: s.cal_status.join(",") } : {}),
    ...(s.cal_private ? { private_tasks: s.cal_private } : {}),
    ...(search ? { search } : {}),
    ...(s.cal_environment.length > 0 ? { environment_id: s.cal_environment.join(",") } : {}),
    ...(tags.length > 0 ? { tags: tags.join(",") } : {}),
    ...(s.cal_tags.includes(NO_TAGS) ? { no_tags: 1 as const } : {}),
  };
}

/** Every parameter back to its default. */
export const calendarResetWrite = (): Record<string, null> => Object.fromEntries(CALENDAR_NAMES.map((name) => [name, null]));

/** The day the calendar opens on: the start of the period last shown, when it reads as a day. */
export function storedStart(value: unknown): Date | undefined {
  if (typeof value !== "string" || !/^\d{4}-\d{2}-\d{2}$/.test(value)) return undefined;
  const day = new Date(`${value}T00:00:00`);
  return Number.isNaN(day.getTime()) ? undefined : day;
}
