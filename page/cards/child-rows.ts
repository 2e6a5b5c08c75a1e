// The cached pages of a card's children (subtasks or checklist items) and the
// changes the tabs make to them before the service answers. Pure functions
// over TanStack's infinite-query data.
import type { InfiniteData } from "@tanstack/react-query";
import { serverIdOf, type Card } from "./card-record";

/** A child row; one made on this page keeps its `__clientId` after it gets the service's id. */
export type ChildRow = Card & { __clientId?: string };

export interface ChildPage {
  data: ChildRow[];
  nextPage?: number;
  total: number;
}

export type ChildPages = InfiniteData<ChildPage, number>;

export type ChildScreen = "pending" | "finish";

/** "temp-", the milliseconds, "-" and six base-36 characters. */
export function temporaryRowId(now: number = Date.now(), random: () => number = Math.random): string {
  const digits = random().toString(36).slice(2, 8).padEnd(6, "0");
  return `temp-${now}-${digits}`;
}

export const isTemporaryRow = (row: { id?: unknown; uuid?: unknown }) =>
  String(row.id ?? "").startsWith("temp-") || !row.uuid || String(row.uuid).startsWith("temp-");

// The client ids of rows made on this page, by their service id: a copy
// fetched from the service later keeps the row's identity on screen, so its
// field is not drawn anew under the person typing into it.
const clientIds = new Map<string, string>();

// The other way round: a create's answer lands before its row is drawn again
// with the service's id, and a field left in between finds the id here.
const serviceIds = new Map<string, number>();

/** The row's service id, also once its create is answered but before the row is drawn with it. */
export const serviceIdOfRow = (row: ChildRow): number | undefined =>
  serverIdOf(row.id) ?? (row.__clientId === undefined ? undefined : serviceIds.get(row.__clientId));

/** The row's identity on screen: its client id while it has one (or had one on this page), else its id. */
export const rowKeyOf = (row: ChildRow): string => row.__clientId ?? clientIds.get(String(row.id ?? "")) ?? String(row.id ?? "");

export const rowMatches = (row: ChildRow, key: string | number): boolean =>
  String(row.id) === String(key) || rowKeyOf(row) === String(key);

const rewritePages = (data: ChildPages, map: (page: ChildPage, index: number) => ChildPage): ChildPages => ({
  ...data,
  pages: data.pages.map(map),
});

/** A new row first on the first page (top) or last on the last page (bottom); every page's `total` grows by one. */
export function insertRow(data: ChildPages | undefined, row: ChildRow, where: "top" | "bottom"): ChildPages {
  if (!data || data.pages.length === 0) return { pages: [{ data: [row], total: 1 }], pageParams: [1] };
  const last = data.pages.length - 1;
  return rewritePages(data, (page, index) => {
    const total = page.total + 1;
    if (where === "top" && index === 0) return { ...page, data: [row, ...page.data], total };
    if (where === "bottom" && index === last) return { ...page, data: [...page.data, row], total };
    return { ...page, total };
  });
}

/** The service's ids for a row made here; a copy of the same card fetched meanwhile goes (and `total` with it). */
export function adoptServiceIds(data: ChildPages | undefined, clientId: string, id: number, uuid: string | undefined): ChildPages | undefined {
  clientIds.set(String(id), clientId);
  serviceIds.set(clientId, id);
  if (!data) return data;
  let seen = false;
  let dropped = 0;
  const pages = data.pages.map((page) => {
    const rows: ChildRow[] = [];
    for (const row of page.data) {
      const mine = row.__clientId === clientId;
      const same = mine || String(row.id) === String(id);
      if (same && seen) {
        dropped += 1;
        continue;
      }
      if (same) seen = true;
      rows.push(mine ? { ...row, id, ...(uuid ? { uuid } : {}) } : row);
    }
    return { ...page, data: rows };
  });
  return { ...data, pages: pages.map((page) => ({ ...page, total: Math.max(0, page.total - dropped) })) };
}

/** Without the row; every page's `total` shrinks when it was there. */
export function removeRow(data: ChildPages | undefined, key: string | number): ChildPages | undefined {
  if (!data) return data;
  const had = data.pages.some((page) => page.data.some((row) => rowMatches(row, key)));
  if (!had) return data;
  return rewritePages(data, (page) => ({ ...page, data: page.data.filter((row) => !rowMatches(row, key)), total: Math.max(0, page.total - 1) }));
}

export function patchRow(data: ChildPages | undefined, key: string | number, patch: Partial<ChildRow>): ChildPages | undefined {
  if (!data) return data;
  return rewritePages(data, (page) => ({ ...page, data: page.data.map((row) => (rowMatches(row, key) ? { ...row, ...patch } : row)) }));
}

/** Every page's rows, each card once, then those of the screen: open ones on "pending", done ones on "finish". */
export function shownRows(data: ChildPages | undefined, screen: ChildScreen): ChildRow[] {
  const seen = new Set<string>();
  const rows: ChildRow[] = [];
  for (const page of data?.pages ?? []) {
    for (const row of page.data) {
      const id = String(row.id);
      if (seen.has(id)) continue;
      seen.add(id);
      const done = Boolean(row.date_conclusion);
      if ((screen === "finish") === done) rows.push(row);
    }
  }
  return rows;
}

/** The row moved to `index` of the flattened rows, every row's `sort` its position, cut back into pages of the old sizes. */
export function moveRow(data: ChildPages | undefined, key: string | number, index: number): ChildPages | undefined {
  if (!data) return data;
  const flat = data.pages.flatMap((page) => page.data);
  const from = flat.findIndex((row) => rowMatches(row, key));
  if (from < 0) return data;
  const [row] = flat.splice(from, 1);
  flat.splice(Math.max(0, Math.min(index, flat.length)), 0, row!);
  const sorted = flat.map((r, sort) => ({ ...r, sort }));
  let at = 0;
  return rewritePages(data, (page) => {
    const rows = sorted.slice(at, at + page.data.length);
    at += page.data.length;
    return { ...page, data: rows };
  });
}

const beingCreated = (row: ChildRow) => row.__clientId !== undefined && String(row.id ?? "").startsWith("temp-");

/**
 * A fetched page with the rows this page is still creating kept where they
 * were (those ahead of every service row first, the others last): the service
 * does not have them yet, and a list fetched meanwhile would drop a row the
 * person is typing into. A copy of the card fetched after its create went out
 * is dropped once the create answers (`adoptServiceIds`).
 */
export function keepRowsBeingCreated(fetched: ChildPage, cached: ChildPage | undefined): ChildPage {
  const rows = cached?.data ?? [];
  if (!rows.some(beingCreated)) return fetched;
  const firstService = rows.findIndex((row) => !beingCreated(row));
  const ahead = rows.filter((row, index) => beingCreated(row) && (firstService < 0 || index < firstService));
  const after = rows.filter((row, index) => beingCreated(row) && firstService >= 0 && index > firstService);
  return { ...fetched, data: [...ahead, ...fetched.data, ...after], total: fetched.total + ahead.length + after.length };
}

/** Reads a child-list answer into a page. */
export function pageOf(answer: { data: ChildRow[]; next_page_url?: string | null; current_page?: number | null }, total: number | null | undefined): ChildPage {
  const current = answer.current_page ?? 1;
  return { data: answer.data, total: total ?? 0, ...(answer.next_page_url ? { nextPage: current + 1 } : {}) };
}

/** Whether a subtask or checklist title field has the focus (lists on screen then wait). */
export const typingChildTitle = (): boolean =>
  typeof document !== "undefined" && (document.activeElement?.id ?? "").startsWith("subtask-input-");
