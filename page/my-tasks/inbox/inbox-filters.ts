// The inbox's filters, search and sort in the page address, and the request
// they make. An equal-to-default value leaves the address.
import { parseAsArrayOf, parseAsString, parseAsStringLiteral } from "nuqs";
import { highlightTerm, NO_TAGS } from "../../grid";
import type { InboxParams } from "./inbox-api";

export const DEFAULT_STATUS = ["pending", "in_progress"];

const list = parseAsArrayOf(parseAsString).withDefault([]);
const text = parseAsString.withDefault("");
export const inboxParsers = {
  inbox_orderby: text,
  inbox_order: text,
  inbox_status: parseAsArrayOf(parseAsString).withDefault(DEFAULT_STATUS),
  inbox_created_by: text,
  inbox_private: text,
  due_date_from: text,
  due_date_to: text,
  upcoming: text,
  expired: parseAsStringLiteral(["all", "yes", "no"] as const).withDefault("all"),
  inbox_priority: list,
  inbox_created_from: text,
  inbox_created_to: text,
  inbox_conclusion_from: text,
  inbox_conclusion_to: text,
  inbox_search: text,
  inbox_environment: list,
  inbox_tags: list,
};

export type InboxState = {
  [K in keyof typeof inboxParsers]: K extends "inbox_status" | "inbox_priority" | "inbox_environment" | "inbox_tags" ? string[] : string;
};

/** Whether a parameter of the address belongs to the inbox. */
export const isInboxParam = (name: string) => name.startsWith("inbox_") || name.startsWith("due_date_") || name === "upcoming" || name === "expired";

export const storageKey = (companyId: number, userId: number) => `view-filters:mytasks_list_v2_${companyId}_${userId}`;

const sameList = (a: readonly string[], b: readonly string[]) => [...a].sort().join(",") === [...b].sort().join(",");

export function hasActiveInboxFilters(s: InboxState): boolean {
  return (
    !sameList(s.inbox_status, DEFAULT_STATUS) ||
    s.expired !== "all" ||
    [s.inbox_created_by, s.inbox_private, s.due_date_from, s.due_date_to, s.upcoming, s.inbox_created_from, s.inbox_created_to, s.inbox_conclusion_from, s.inbox_conclusion_to, s.inbox_search, s.inbox_orderby, s.inbox_order].some((v) => v !== "") ||
    s.inbox_priority.length > 0 ||
    s.inbox_tags.length > 0 ||
    s.inbox_environment.length > 0
  );
}

/** The request of one page, parameters in the service's order; a set of the page's own choices. */
export function inboxRequest(s: InboxState, ids: { userId: number; companyId: number; createdBy: string }, page: number): InboxParams {
  const tags = s.inbox_tags.filter((tag) => tag !== NO_TAGS);
  const params: InboxParams = {
    user_id: ids.userId,
    enterprise_id: ids.companyId,
    page,
    search: highlightTerm(s.inbox_search),
    order: s.inbox_orderby,
    column: s.inbox_order,
    completed: "all",
    filter_by: "all",
    environment_id: s.inbox_environment.join(","),
    responsible: "",
    due_date_from: s.due_date_from,
    due_date_to: s.due_date_to,
    ...(s.upcoming ? { upcoming: s.upcoming } : {}),
    ...(s.expired !== "all" ? { expired: s.expired } : {}),
    priority: s.inbox_priority.join(","),
    created_from: s.inbox_created_from,
    created_to: s.inbox_created_to,
    conclusion_from: s.inbox_conclusion_from,
    conclusion_to: s.inbox_conclusion_to,
    status: s.inbox_status.join(","),
    ...(ids.createdBy ? { created_by: ids.createdBy } : {}),
    ...(s.inbox_private ? { private_tasks: s.inbox_private } : {}),
    ...(tags.length > 0 ? { tags: tags.join(",") } : {}),
    ...(s.inbox_tags.includes(NO_TAGS) ? { no_tags: 1 } : {}),
  };
  return params;
}

/** The address write of a filter change: empty values leave the address, so an emptied status list is the default again. */
export function filterWrite(next: Readonly<Record<string, string | string[] | undefined>>): Record<string, string | string[] | null> {
  const out: Record<string, string | string[] | null> = {};
  for (const [name, value] of Object.entries(next)) {
    if (Array.isArray(value)) out[name] = value.length > 0 ? value : null;
    else out[name] = value === "" || ((name === "expired" || name === "cal_expired") && value === "all") ? null : (value ?? null);
  }
  return out;
}

/** Every parameter back to its default. */
export const resetWrite = (): Record<string, null> => Object.fromEntries(Object.keys(inboxParsers).map((name) => [name, null]));

/**
 * Which creator the service is sent: a card creator's id as it is, else the
 * id of the company member with that uuid or id, else the value unchanged.
 */
export function resolveCreator(value: string, creators: readonly { id: number }[], members: readonly { id: number; uuid?: string }[]): string {
  if (value === "") return "";
  if (creators.some((creator) => String(creator.id) === value)) return value;
  const member = members.find((candidate) => candidate.uuid === value || String(candidate.id) === value);
  return member ? String(member.id) : value;
}

/** The list signature that decides when old rows give way to the placeholder. */
export function inboxSignature(s: InboxState, createdBy: string): string {
  return JSON.stringify([
    highlightTerm(s.inbox_search),
    s.inbox_order,
    s.inbox_orderby,
    s.inbox_environment,
    s.inbox_status,
    createdBy,
    s.inbox_private,
    s.due_date_from,
    s.due_date_to,
    s.upcoming,
    s.expired === "all" ? "" : s.expired,
    s.inbox_priority,
    s.inbox_created_from,
    s.inbox_created_to,
    s.inbox_conclusion_from,
    s.inbox_conclusion_to,
    s.inbox_tags,
  ]);
}
