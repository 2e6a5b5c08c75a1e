// The inbox's rows: pages joined, a card listed once, a search of several
// words matched on the page.
import { foldForSearch, searchMatcher, tokenizeSearch } from "../../grid";
import type { InboxEntry, InboxPage } from "./inbox-api";

export interface InboxRow {
  id: number;
  uuid: string;
  card: Record<string, unknown>;
  title: string;
  due_date: string | null;
  priority: string | null;
  path: string;
  date_conclusion: string | null;
  progress: string | null;
  user_id: number | null;
  private: number;
  responsable: Record<string, unknown>[];
  defaultEnvironmentId: number | null;
  envColor: string;
  envPhoto: string;
  roleEnvironment: string | null;
  is_overdue: boolean;
}

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const textOrNull = (value: unknown) => (typeof value === "string" && value !== "" ? value : null);

export function toInboxRow(entry: InboxEntry): InboxRow {
  const card = entry.card;
  const pivots = entry.card_pivots_filtered.length > 0 ? entry.card_pivots_filtered : Array.isArray(card.card_pivots) ? card.card_pivots.filter(isObject) : [];
  const pivot = pivots[0];
  const environment = isObject(pivot?.environment) ? pivot.environment : undefined;
  const pivotEnvironment = pivot ? Number(pivot.environment_id ?? environment?.id) : NaN;
  const responsible = card.responsable;
  return {
    id: entry.card_id,
    uuid: typeof card.uuid === "string" ? card.uuid : "",
    card,
    title: typeof card.title === "string" ? card.title : "",
    due_date: entry.due_date ?? textOrNull(card.due_date),
    priority: textOrNull(card.priority) ?? entry.priority,
    path: entry.path,
    date_conclusion: entry.date_conclusion ?? textOrNull(card.date_conclusion),
    progress: entry.progress ?? textOrNull(card.progress),
    user_id: entry.user_id,
    private: typeof card.private === "number" ? card.private : entry.private,
    responsable: Array.isArray(responsible) ? responsible.filter(isObject) : isObject(responsible) ? [responsible] : [],
    defaultEnvironmentId: entry.default_environment ?? (Number.isFinite(pivotEnvironment) ? pivotEnvironment : null),
    envColor: typeof environment?.color === "string" ? environment.color : "",
    envPhoto: typeof environment?.photo === "string" ? environment.photo : "",
    roleEnvironment: entry.role_environment,
    is_overdue: entry.is_overdue || card.is_overdue === true,
  };
}

const idOf = (value: unknown): number | null => {
  const id = Number(value);
  return value !== null && value !== undefined && value !== "" && Number.isInteger(id) && id > 0 ? id : null;
};

/**
 * The environment whose members may be made responsible for the task: its
 * home placement (the one in its default environment, else one marked as
 * home, else the first), else the card's own, else the environment on screen.
 */
export function peopleEnvironmentOf(row: Pick<InboxRow, "card" | "defaultEnvironmentId">, current: number | null): number | null {
  const pivots = Array.isArray(row.card.card_pivots) ? row.card.card_pivots.filter(isObject) : [];
  const placed = (pivot: Record<string, unknown>) => idOf(pivot.environment_id) ?? (isObject(pivot.environment) ? idOf(pivot.environment.id) : null);
  const home =
    pivots.find((pivot) => row.defaultEnvironmentId !== null && placed(pivot) === row.defaultEnvironmentId) ??
    pivots.find((pivot) => Boolean(pivot.default_environment)) ??
    pivots[0];
  return (home ? placed(home) : null) ?? idOf(row.card.default_environment) ?? idOf(row.card.environment_id) ?? row.defaultEnvironmentId ?? current;
}

// Entries are the query cache's own objects: each title is folded once, not at every change of the list.
const foldedTitles = new WeakMap<InboxEntry, string>();
function foldedTitle(entry: InboxEntry): string {
  let folded = foldedTitles.get(entry);
  if (folded === undefined) {
    folded = foldForSearch(typeof entry.card.title === "string" ? entry.card.title : "");
    foldedTitles.set(entry, folded);
  }
  return folded;
}

// A row depends on its entry alone: kept per entry, a change of the list builds only the rows of new entries.
const builtRows = new WeakMap<InboxEntry, InboxRow>();
function rowOf(entry: InboxEntry): InboxRow {
  let row = builtRows.get(entry);
  if (row === undefined) {
    row = toInboxRow(entry);
    builtRows.set(entry, row);
  }
  return row;
}

/** Every page's entries in order, each card once (the first wins), narrowed by a search of two or more words. */
export function inboxRows(pages: readonly InboxPage[], search: string): InboxRow[] {
  const words = tokenizeSearch(search);
  const narrow = words.length >= 2;
  const matches = searchMatcher(words);
  const seen = new Set<number>();
  const rows: InboxRow[] = [];
  for (const page of pages) {
    for (const entry of page.data) {
      if (seen.has(entry.card_id)) continue;
      seen.add(entry.card_id);
      if (narrow && !matches(foldedTitle(entry))) continue;
      rows.push(rowOf(entry));
    }
  }
  return rows;
}
