// Helpers over a column's cached page set ({pages, pageParams}).
import type { ColumnCardPage } from "./board-types";

export interface PagedCards<T> {
  pages: Array<Omit<ColumnCardPage, "cards"> & { cards: T[] }>;
  pageParams: unknown[];
}

/** The value is a page set: it has a `pages` list. */
export function isInfiniteData<T = unknown>(value: unknown): value is PagedCards<T> {
  return typeof value === "object" && value !== null && Array.isArray((value as { pages?: unknown }).pages);
}

/** Every card of every page, in order. */
export function flattenPagedCards<T>(data: PagedCards<T> | null | undefined): T[] {
  return data ? data.pages.flatMap((page) => page.cards ?? []) : [];
}

/** Applies `fn` to every card; pages in which nothing changed are kept as they are; no change at all gives undefined. */
export function mapPagedCardItems<T>(data: PagedCards<T> | null | undefined, fn: (card: T) => T): PagedCards<T> | undefined {
  if (!data) return undefined;
  let changed = false;
  const pages = data.pages.map((page) => {
    let pageChanged = false;
    const cards = (page.cards ?? []).map((card) => {
      const next = fn(card);
      if (next !== card) pageChanged = true;
      return next;
    });
    if (!pageChanged) return page;
    changed = true;
    return { ...page, cards };
  });
  return changed ? { ...data, pages } : undefined;
}

/**
 * Applies `fn` to the flattened list. A different list is spread over the
 * existing pages (each keeps its number of cards, the last takes the rest)
 * and every page's total moves by the difference in length, never below 0.
 * An empty page set or an unchanged list gives undefined.
 */
export function mapPagedCards<T>(data: PagedCards<T> | null | undefined, fn: (cards: T[]) => T[]): PagedCards<T> | undefined {
  if (!data || data.pages.length === 0) return undefined;
  const all = flattenPagedCards(data);
  const next = fn(all);
  if (next === all || (next.length === all.length && next.every((card, i) => card === all[i]))) return undefined;
  const delta = next.length - all.length;
  let at = 0;
  const pages = data.pages.map((page, i) => {
    const take = i === data.pages.length - 1 ? next.length - at : (page.cards ?? []).length;
    const cards = next.slice(at, at + take);
    at += take;
    return { ...page, cards, total: Math.max(0, (page.total ?? 0) + delta) };
  });
  return { ...data, pages };
}
