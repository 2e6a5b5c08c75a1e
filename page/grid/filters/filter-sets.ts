// The environment's saved filters per view, read from whichever shape the
// service answers: a set keyed by view, one entry, or (default filters) a bare record.
import { normalizeCardFilters, VIEW_KEYS, type CardFilters, type ViewKey } from "./card-filters";

export interface FilterAuthor {
  id: number;
  name: string;
}

export interface DefaultFilterEntry {
  filter: CardFilters | null;
  updated_at: string | null;
  updated_by: FilterAuthor | null;
}
export type DefaultFilterSet = Record<ViewKey, DefaultFilterEntry>;

export interface SessionFilterEntry {
  filters: CardFilters | null;
  updated_at: string | null;
}
export type SessionFilterSet = Record<ViewKey, SessionFilterEntry>;

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const textOrNull = (value: unknown) => (typeof value === "string" && value !== "" ? value : null);

function authorOf(value: unknown): FilterAuthor | null {
  if (!isObject(value)) return null;
  const id = Number(value.id);
  return Number.isFinite(id) ? { id, name: typeof value.name === "string" ? value.name : "" } : null;
}

const emptyDefaultEntry = (): DefaultFilterEntry => ({ filter: null, updated_at: null, updated_by: null });
const emptySessionEntry = (): SessionFilterEntry => ({ filters: null, updated_at: null });

function defaultEntryOf(value: unknown): DefaultFilterEntry {
  if (!isObject(value)) return emptyDefaultEntry();
  return { filter: normalizeCardFilters(value.filter), updated_at: textOrNull(value.updated_at), updated_by: authorOf(value.updated_by) };
}

function sessionEntryOf(value: unknown): SessionFilterEntry {
  if (!isObject(value)) return emptySessionEntry();
  return { filters: normalizeCardFilters(value.filters), updated_at: textOrNull(value.updated_at) };
}

function setOf<E>(value: unknown, empty: () => E, entryOf: (raw: unknown) => E, entryField: string, bare: ((raw: Record<string, unknown>) => E | null) | null): Record<ViewKey, E> {
  const set = Object.fromEntries(VIEW_KEYS.map((view) => [view, empty()])) as Record<ViewKey, E>;
  if (!isObject(value)) return set;
  if (VIEW_KEYS.some((view) => view in value)) {
    for (const view of VIEW_KEYS) if (view in value) set[view] = entryOf(value[view]);
  } else if (entryField in value) {
    set.kanban = entryOf(value);
  } else if (bare) {
    set.kanban = bare(value) ?? set.kanban;
  }
  return set;
}

export function normalizeDefaultFilterSet(value: unknown): DefaultFilterSet {
  return setOf(value, emptyDefaultEntry, defaultEntryOf, "filter", (raw) => {
    const filter = normalizeCardFilters(raw);
    return filter ? { filter, updated_at: null, updated_by: null } : null;
  });
}

export function normalizeSessionFilterSet(value: unknown): SessionFilterSet {
  return setOf(value, emptySessionEntry, sessionEntryOf, "filters", null);
}
