// The board state mirrors the board answer's visible columns: page
// information and the list of entries as shown. An answer replaces a column's
// list only when what the tiles show differs, so an equal refetch keeps every
// tile as it is.
import { PUSHED_TO_END } from "../../cards";
import { tileSignature, type BoardCardEntry } from "../tile";
import { asObj, DEFAULT_PAGE, idText, placementId, type BoardEntry, type BoardState, type ColumnState, type Obj, type PageInfo } from "./board-entry";

// The board answer's page size (until the board data module exports it).
const BOARD_PAGE_SIZE_FALLBACK = 8;

/** The key a column is known by on this page: the temporary id it was created under, else its id. */
export function columnKeyOf(column: Obj): string {
  return idText(column.client_key) ?? idText(column.column_key) ?? idText(column.id) ?? "";
}

/** The entries of a column in the board answer (a page or a plain list). */
export function answerEntries(column: Obj): BoardEntry[] {
  if (Array.isArray(column.cards)) return column.cards as BoardEntry[];
  const page = asObj(column.cards);
  return Array.isArray(page?.data) ? (page.data as BoardEntry[]) : [];
}

const num = (v: unknown): number | undefined => (typeof v === "number" && Number.isFinite(v) ? v : undefined);

/** Page information of a column answer; the page already held is never gone back on. */
export function pageInfoOf(column: Obj, held?: PageInfo): PageInfo {
  const page = asObj(column.cards);
  const total = num(page?.total) ?? num(column.cards_count) ?? num(column.total_cards) ?? answerEntries(column).length;
  const current = Math.max(num(page?.current_page) ?? num(column.current_page) ?? 1, held?.current_page ?? 1);
  const last = num(page?.last_page) ?? num(column.last_page) ?? Math.max(1, Math.ceil(total / BOARD_PAGE_SIZE_FALLBACK));
  if (page && ("has_more" in page || "next_cursor" in page)) {
    return { current_page: current, last_page: last, total, has_more: page.has_more === true, next_cursor: idText(page.next_cursor) ?? null };
  }
  return { current_page: current, last_page: last, total, has_more: current < last, next_cursor: null };
}

const samePage = (a: PageInfo, b: PageInfo) =>
  a.current_page === b.current_page && a.last_page === b.last_page && a.total === b.total && a.has_more === b.has_more && a.next_cursor === b.next_cursor;

const emptyValue = (v: unknown) => v === undefined || v === null || v === "" || (Array.isArray(v) && v.length === 0);

/** A custom field the answer left empty keeps the value (and colour) the board already showed. */
function keepFieldValues(next: BoardEntry, held: BoardEntry): BoardEntry {
  const nextInputs = next.card?.inputs;
  const heldInputs = held.card?.inputs;
  if (!Array.isArray(nextInputs) || !Array.isArray(heldInputs)) return next;
  let changed = false;
  const inputs = nextInputs.map((input) => {
    const i = asObj(input);
    if (!i || !emptyValue(i.value)) return input;
    const old = heldInputs.map(asObj).find((h) => h && h.name === i.name && h.type === i.type && !emptyValue(h.value));
    if (!old) return input;
    changed = true;
    return { ...i, value: old.value, ...(old.color !== undefined ? { color: old.color } : {}) };
  });
  return changed ? { ...next, card: { ...next.card, inputs } } : next;
}

const idsOf = (list: unknown, field: string) =>
  Array.isArray(list)
    ? list
        .map((x) => idText(asObj(x)?.[field] ?? asObj(asObj(x)?.user)?.id ?? asObj(x)?.id))
        .sort()
        .join(",")
    : "";

/**
 * What a tile shows of an entry, as one comparable text: the tile's own
 * signature (cover, counters, description … included, so an answer that only
 * brings a cover replaces a list read from the local database) and the state
 * the board itself reads.
 */
function shownFingerprint(entry: BoardEntry): string {
  const c = entry.card ?? {};
  const inputs = Array.isArray(c.inputs) ? c.inputs.map((i) => `${String(asObj(i)?.name)}=${JSON.stringify(asObj(i)?.value ?? null)}`).join("|") : "";
  return [
    placementId(entry),
    idText(entry.card_id ?? c.id),
    c.status,
    c.updated_at,
    c.progress,
    c.date_conclusion,
    c.title,
    c.priority,
    idsOf(c.responsable, "user_id"),
    inputs,
    idsOf(c.label_cards_active, "label_id"),
    tileSignature(entry as BoardCardEntry),
  ]
    .map((v) => String(v ?? ""))
    .join("\u0001");
}

const sameEntries = (a: BoardEntry[], b: BoardEntry[]) => a.length === b.length && a.every((e, i) => e === b[i]);

export function sameShownList(a: BoardEntry[], b: BoardEntry[]): boolean {
  return a.length === b.length && a.every((e, i) => e === b[i] || shownFingerprint(e) === shownFingerprint(b[i]!));
}

/**
 * The cards a column loaded past the answer's first page: the held ones after
 * the place of the page's last card (the last one the column also holds), not
 * listed in the page. With no card in common there is nowhere to place them.
 */
function loadedPastAnswer(held: BoardEntry[], page: BoardEntry[]): BoardEntry[] {
  const listed = new Set(page.map(placementId));
  const heldAt = new Map(held.map((e, i) => [placementId(e), i]));
  for (let i = page.length - 1; i >= 0; i--) {
    const at = heldAt.get(placementId(page[i]!));
    if (at !== undefined) return held.slice(at + 1).filter((e) => !listed.has(placementId(e)));
  }
  return [];
}

/**
 * A first page that stops short, with the cards the column loaded past it. Cards pushed to the column's end
 * ride after that page in the answer (the page put them there): the loaded cards come before them, and each
 * stands where the column holds it, the ones it does not hold yet at the end.
 */
function withLoadedPast(held: BoardEntry[], page: BoardEntry[]): BoardEntry[] {
  let end = page.length;
  while (end > 0 && page[end - 1]![PUSHED_TO_END] === true) end--;
  const head = end === page.length ? page : page.slice(0, end);
  const past = loadedPastAnswer(held, head);
  if (end === page.length) return [...head, ...past];
  const placed = new Set(past.map(placementId));
  return [...head, ...past, ...page.slice(end).filter((e) => !placed.has(placementId(e)))];
}

export interface ReconcileOptions {
  /** Columns that took a card from another environment: later answers only add what they lack. */
  appendOnly?: ReadonlySet<string>;
  /** The held lists are of the answer's own view: cards loaded past its first page stay after it. */
  keepLoadedPast?: boolean;
}

/**
 * The board state after a board answer: visible columns only, each column's
 * page information and entries; placements already shown in another column
 * stay where the board has them.
 */
export function reconcileBoard(state: BoardState, columns: Obj[], options: ReconcileOptions = {}): BoardState {
  let changed = Object.keys(state).length !== columns.length;
  const next: BoardState = {};
  // where each held placement stands, built only once a column's answer differs from what it holds
  let heldAt: Map<string, string> | undefined;
  const whereHeld = (id: string) => {
    if (!heldAt) {
      heldAt = new Map();
      for (const [key, column] of Object.entries(state)) for (const e of column.cards) heldAt.set(placementId(e), key);
    }
    return heldAt.get(id);
  };
  for (const column of columns) {
    const key = columnKeyOf(column);
    const held: ColumnState | undefined = state[key];
    const page = pageInfoOf(column, held?.page);
    // the very entries the column holds (the cache a pushed card went into shares them): nothing to compare
    if (held && sameEntries(held.cards, answerEntries(column))) {
      if (samePage(held.page, page)) next[key] = held;
      else {
        changed = true;
        next[key] = { cards: held.cards, page };
      }
      continue;
    }
    const heldById = new Map((held?.cards ?? []).map((e) => [placementId(e), e]));
    const seen = new Set<string>();
    const fromAnswer: BoardEntry[] = [];
    for (const raw of answerEntries(column)) {
      const id = placementId(raw);
      const where = whereHeld(id);
      if ((where !== undefined && where !== key) || seen.has(id)) continue;
      seen.add(id);
      const before = heldById.get(id);
      fromAnswer.push(before ? keepFieldValues(raw, before) : raw);
    }
    let cards = fromAnswer;
    if (held && options.appendOnly?.has(key)) cards = [...held.cards, ...fromAnswer.filter((e) => !heldById.has(placementId(e)))];
    else if (held && options.keepLoadedPast && page.has_more) cards = withLoadedPast(held.cards, fromAnswer);
    const keepCards = held !== undefined && sameShownList(held.cards, cards);
    const keepPage = held !== undefined && samePage(held.page, page);
    if (keepCards && keepPage) next[key] = held;
    else {
      changed = true;
      next[key] = { cards: keepCards ? held.cards : cards, page: keepPage ? held.page : page };
    }
  }
  return changed ? next : state;
}

/**
 * The board's columns follow the visible columns at once, even while a fetch
 * runs: columns no longer visible drop out, new ones start empty on page 1
 * (their column query fills them); the lists of the others stay.
 */
export function shapeBoard(state: BoardState, columns: Obj[]): BoardState {
  const keys = columns.map(columnKeyOf);
  if (keys.length === Object.keys(state).length && keys.every((k) => state[k] !== undefined)) return state;
  const next: BoardState = {};
  for (const key of keys) next[key] = state[key] ?? { cards: [], page: { ...DEFAULT_PAGE } };
  return next;
}

/** A column's list becomes exactly the cards its column query has loaded. */
export function withColumnCards(state: BoardState, key: string, cards: BoardEntry[]): BoardState {
  const held = state[key];
  if (!held || sameShownList(held.cards, cards)) return state;
  return { ...state, [key]: { ...held, cards } };
}

/**
 * Whether a column may ask for its next page. Between its query answering and
 * the board state taking those cards in, the column draws an empty body that
 * does not overflow, which would read as "room for more" and ask for page 2
 * unasked; until the state holds them the answer to that is no.
 */
export const mayLoadNextPage = (hasNextPage: boolean, loadedCount: number, heldCount: number): boolean =>
  hasNextPage && !(loadedCount > 0 && heldCount === 0);

/** Changes a column's total by a step, never below 0. */
export function bumpTotal(state: BoardState, key: string, step: number): BoardState {
  const held = state[key];
  if (!held) return state;
  const total = Math.max(0, held.page.total + step);
  return { ...state, [key]: { ...held, page: { ...held.page, total } } };
}

export const emptyColumn = (): ColumnState => ({ cards: [], page: { ...DEFAULT_PAGE } });
