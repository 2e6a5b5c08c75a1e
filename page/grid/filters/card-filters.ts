// The one filter record every card view narrows its cards with, and the rules
// that compare, unite and send it.

export interface CardFilters {
  /** User ids; "none" stands for cards without a responsible person. */
  responsible: string[];
  priority: string[];
  /** Label ids; "no_tags" stands for cards without any label. */
  tags: string[];
  status: string[];
  created_by: string[];
  duedate_from: string | null;
  duedate_to: string | null;
  created_from: string | null;
  created_to: string | null;
  conclusion_from: string | null;
  conclusion_to: string | null;
}

/** The key of a view in saved filters, always handled in this order. */
export const VIEW_KEYS = ["kanban", "list", "calendar", "grafic"] as const;
export type ViewKey = (typeof VIEW_KEYS)[number];

export const LIST_FIELDS = ["responsible", "priority", "status", "tags", "created_by"] as const;
export const BOUND_FIELDS = ["duedate_from", "duedate_to", "created_from", "created_to", "conclusion_from", "conclusion_to"] as const;
export type ListField = (typeof LIST_FIELDS)[number];
export type BoundField = (typeof BOUND_FIELDS)[number];

export const NO_TAGS = "no_tags";

export const emptyFilters: CardFilters = Object.freeze({
  responsible: [],
  priority: [],
  tags: [],
  status: [],
  created_by: [],
  duedate_from: null,
  duedate_to: null,
  created_from: null,
  created_to: null,
  conclusion_from: null,
  conclusion_to: null,
}) as CardFilters;

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const text = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);

function readList(value: unknown): string[] {
  if (value === null || value === undefined || value === "") return [];
  if (Array.isArray(value)) return value.map(String);
  if (isObject(value) && Array.isArray(value.values)) return value.values.map(String);
  return [String(value)];
}

/** A range read from its nested object (first of `nested` names) and then from the flat fields. */
function readRange(raw: Record<string, unknown>, nested: string[], flatFrom: string, flatTo: string): [string | null, string | null] {
  const holder = nested.map((name) => raw[name]).find(isObject);
  return [text(holder?.from) ?? text(raw[flatFrom]), text(holder?.to) ?? text(raw[flatTo])];
}

/** Any value (service answer, stored object) as a filter record, or null when it is not an object. */
export function normalizeCardFilters(value: unknown): CardFilters | null {
  if (!isObject(value)) return null;
  const [duedate_from, duedate_to] = readRange(value, ["duedate", "due_date"], "duedate_from", "duedate_to");
  const [created_from, created_to] = readRange(value, ["createdat", "created", "created_at"], "created_from", "created_to");
  const [conclusion_from, conclusion_to] = readRange(value, ["conclusion"], "conclusion_from", "conclusion_to");
  return {
    responsible: readList(value.responsible),
    priority: readList(value.priority),
    tags: readList(value.tags),
    status: readList(value.status),
    created_by: readList(value.created_by),
    duedate_from,
    duedate_to,
    created_from,
    created_to,
    conclusion_from,
    conclusion_to,
  };
}

export function isEmptyFilters(filters: CardFilters | null | undefined): boolean {
  if (!filters) return true;
  return LIST_FIELDS.every((field) => filters[field].length === 0) && BOUND_FIELDS.every((field) => !filters[field]);
}

/** A text equal for records that hold the same filter, whatever their list order. */
export function filterSignature(filters: CardFilters | null | undefined): string {
  if (!filters || isEmptyFilters(filters)) return "__EMPTY__";
  const sorted = (list: string[]) => [...list].sort();
  return JSON.stringify({
    r: sorted(filters.responsible),
    p: sorted(filters.priority),
    s: sorted(filters.status),
    t: sorted(filters.tags),
    cb: sorted(filters.created_by),
    df: filters.duedate_from ?? "",
    dt: filters.duedate_to ?? "",
    cf: filters.created_from ?? "",
    ct: filters.created_to ?? "",
    cnf: filters.conclusion_from ?? "",
    cnt: filters.conclusion_to ?? "",
  });
}

/** Earlier values first in their order, then the later values not yet present. */
function uniteLists(first: readonly string[], second: readonly string[]): string[] {
  if (first.length === 0) return [...second];
  if (second.length === 0) return [...first];
  const out = [...first];
  for (const value of second) if (!out.includes(value)) out.push(value);
  return out;
}

/** A user record as views may hold it: `created_by` sometimes a single id. */
export type UserFilters = Omit<CardFilters, "created_by"> & { created_by: string[] | string | null };

/** What a view sends: the user's lists widened by the main filter's, the user's bounds filled in by the main ones. */
export function mergeWithMainFilter(user: UserFilters, main: CardFilters | null | undefined): CardFilters {
  const own: CardFilters = { ...user, created_by: readList(user.created_by) };
  if (!main) return own;
  const out: CardFilters = { ...emptyFilters };
  for (const field of LIST_FIELDS) out[field] = uniteLists(own[field], main[field]);
  for (const field of BOUND_FIELDS) out[field] = text(own[field]) ?? text(main[field]);
  return out;
}

/** The record saved for everyone: lists united in order, a later record's bound overriding an earlier one. */
export function unionFilters(records: readonly CardFilters[]): CardFilters {
  const out: CardFilters = { ...emptyFilters };
  for (const record of records) {
    for (const field of LIST_FIELDS) out[field] = uniteLists(out[field], record[field]);
    for (const field of BOUND_FIELDS) if (record[field] !== null) out[field] = record[field];
  }
  return out;
}

/** Tags split into the ids that travel and the flag of the "no_tags" pseudo-tag. */
function splitTags(tags: readonly string[]): { tags: string[]; noTags: boolean } {
  return { tags: tags.filter((tag) => tag !== NO_TAGS), noTags: tags.includes(NO_TAGS) };
}

/**
 * The nested form, under `filters`: lists and set bounds only, the client writing
 * `filters[field][]` per element; "no_tags" leaves the tags for `no_tags` = 1.
 */
export function nestedFilterParams(filters: Partial<CardFilters>): Record<string, unknown> {
  const nested: Record<string, unknown> = {};
  for (const field of LIST_FIELDS) {
    const list = filters[field];
    if (!list) continue;
    if (field === "tags") {
      const split = splitTags(list);
      if (split.tags.length > 0) nested.tags = split.tags;
      if (split.noTags) nested.no_tags = 1;
    } else if (list.length > 0) {
      nested[field] = [...list];
    }
  }
  for (const field of BOUND_FIELDS) {
    const bound = text(filters[field]);
    if (bound !== null) nested[field] = bound;
  }
  return { filters: nested };
}

/**
 * The flat form: each list one comma-joined parameter, each set bound one
 * parameter, named as the request names them (`names` maps a field to its parameter).
 */
export function flatFilterParams(
  filters: Partial<CardFilters>,
  names: Partial<Record<ListField | BoundField, string>> = {},
): Record<string, string | number> {
  const out: Record<string, string | number> = {};
  for (const field of LIST_FIELDS) {
    const list = filters[field];
    if (!list) continue;
    const values = field === "tags" ? splitTags(list).tags : list;
    if (values.length > 0) out[names[field] ?? field] = values.join(",");
    if (field === "tags" && list.includes(NO_TAGS)) out.no_tags = 1;
  }
  for (const field of BOUND_FIELDS) {
    const bound = text(filters[field]);
    if (bound !== null) out[names[field] ?? field] = bound;
  }
  return out;
}
