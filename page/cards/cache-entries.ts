// What each card family holds in the query cache, one shape per family: the
// board answer (columns with their first page of entries), a column's pages,
// and a card's details. The walkers below rewrite one family's data and
// answer the same object when nothing in it changed.
import type { Card, CardDetails } from "./card-record";

/** One card placed in a column: the placement's fields, the card under `card`. */
export interface CardEntry {
  card_pivot_id?: number | string | null;
  card_id?: number | string | null;
  pipeline_id?: number | string | null;
  card?: Card;
  [field: string]: unknown;
}

/** The first page of a board column's entries, as the board answer carries it. */
export interface BoardColumnPage {
  data: CardEntry[];
  total?: number;
  [field: string]: unknown;
}

export interface BoardColumn {
  id?: number | string | null;
  cards?: BoardColumnPage;
  [field: string]: unknown;
}

/** The `environment-board` family. */
export interface BoardData {
  pipelines: BoardColumn[];
  [field: string]: unknown;
}

export interface ColumnListPage {
  cards: CardEntry[];
  total?: number;
  [field: string]: unknown;
}

/** The column list families (`pipeline-cards-by-column`, `pipelines-cards`): a column's loaded pages. */
export interface ColumnListData {
  pages: ColumnListPage[];
  pageParams: unknown[];
}

/** The details family (`cardDataV2`). */
export type DetailsData = CardDetails;

const text = (v: unknown): string | undefined => {
  if (v === undefined || v === null) return undefined;
  const t = String(v).trim();
  return t === "" || t === "undefined" || t === "null" ? undefined : t;
};

export const idText = text;

/** The card's id in an entry: the placement's `card_id`, else its card's. */
export const entryCardId = (entry: CardEntry): string | undefined => text(entry.card_id ?? entry.card?.id);

/** Rewrites a list, answering the same list when no item changed. */
export function mapList<T>(list: readonly T[], fn: (item: T) => T): T[] {
  let changed = false;
  const out = list.map((item) => {
    const next = fn(item);
    if (next !== item) changed = true;
    return next;
  });
  return changed ? out : (list as T[]);
}

/** Maps the columns of a board. */
export function mapBoardColumns(data: BoardData | undefined, fn: (column: BoardColumn) => BoardColumn): BoardData | undefined {
  if (!data?.pipelines) return data;
  const next = mapList(data.pipelines, fn);
  return next === data.pipelines ? data : { ...data, pipelines: next };
}

/** A board column with other entries; its page's total moves by `totalDelta`, never below 0. */
export function withColumnEntries(column: BoardColumn, entries: CardEntry[], totalDelta = 0): BoardColumn {
  const page = column.cards ?? { data: [] };
  if (totalDelta === 0) return { ...column, cards: { ...page, data: entries } };
  return { ...column, cards: { ...page, data: entries, total: Math.max(0, (page.total ?? 0) + totalDelta) } };
}

/** Rewrites the entries of every column of a board. */
export function mapBoardEntries(data: BoardData | undefined, fn: (entries: CardEntry[], column: BoardColumn) => CardEntry[]): BoardData | undefined {
  return mapBoardColumns(data, (column) => {
    const entries = column.cards?.data;
    if (!entries) return column;
    const next = fn(entries, column);
    return next === entries ? column : withColumnEntries(column, next, next.length - entries.length);
  });
}

/** Rewrites the entries of every loaded page of a column list, each page by itself; a page's total moves by its change in length. */
export function mapListPages(data: ColumnListData | undefined, fn: (entries: CardEntry[]) => CardEntry[]): ColumnListData | undefined {
  if (!data?.pages) return data;
  const pages = mapList(data.pages, (page) => {
    const next = fn(page.cards);
    if (next === page.cards) return page;
    const delta = next.length - page.cards.length;
    return delta === 0 ? { ...page, cards: next } : { ...page, cards: next, total: Math.max(0, (page.total ?? 0) + delta) };
  });
  return pages === data.pages ? data : { ...data, pages };
}

/**
 * Rewrites a column list's pages from one new list of entries: every page
 * keeps its length except the last, which takes what is left, and each
 * page's total moves by the change in length. `rewrite` answers undefined
 * for no change.
 */
export function redistribute(data: ColumnListData | undefined, rewrite: (all: CardEntry[]) => CardEntry[] | undefined): ColumnListData | undefined {
  if (!data?.pages) return data;
  const all = data.pages.flatMap((p) => p.cards);
  const list = rewrite(all);
  if (!list) return data;
  const totalDelta = list.length - all.length;
  let at = 0;
  const pages = data.pages.map((p, i) => {
    const take = i === data.pages.length - 1 ? list.length - at : p.cards.length;
    const cards = list.slice(at, at + take);
    at += take;
    return { ...p, cards, total: Math.max(0, (p.total ?? 0) + totalDelta) };
  });
  return { ...data, pages };
}

/** Every entry of a board, column by column. */
export const boardEntries = (data: BoardData | undefined): CardEntry[] => (data?.pipelines ?? []).flatMap((c) => c.cards?.data ?? []);

/** Every entry of a column list, page by page. */
export const listEntries = (data: ColumnListData | undefined): CardEntry[] => (data?.pages ?? []).flatMap((p) => p.cards);
