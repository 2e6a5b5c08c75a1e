// The keys of the board and column caches, and the search for every cached
// key of an environment's view (used by the card move and the list view).
import type { QueryClient, QueryKey } from "@tanstack/react-query";
import { BOARD_FAMILY } from "../../cards";
import { BOARD_PAGE_SIZE, type BoardView, type CardFilters } from "./board-types";

export const COLUMN_FAMILY = "pipeline-cards-by-column";

/** A view of one environment. */
export type EnvironmentView = BoardView & { environmentId: number | string };

/** A due-date bound as key text: a date as ISO text, text as given, nothing as null. */
export function boundText(value: Date | string | null | undefined): string | null {
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? null : value.toISOString();
  return typeof value === "string" && value !== "" ? value : null;
}

/** The order and sort field as the keys hold them: absent order is "desc", absent sort field "sort". */
export const keyOrder = (view: BoardView) => view.order ?? "desc";
export const keySort = (view: BoardView) => view.sortBy ?? "sort";

export function boardQueryKey(environmentId: number | string, view: BoardView = {}, page = 1, perPage = BOARD_PAGE_SIZE): QueryKey {
  return [
    BOARD_FAMILY,
    environmentId,
    page,
    perPage,
    view.search ?? "",
    keyOrder(view),
    keySort(view),
    view.filters ?? null,
    boundText(view.from),
    boundText(view.to),
  ];
}

export function columnQueryKey(
  environmentId: number | string | null | undefined,
  columnId: number | string,
  view: BoardView = {},
  perPage = BOARD_PAGE_SIZE,
): QueryKey {
  return [
    COLUMN_FAMILY,
    environmentId ?? "",
    columnId,
    view.search ?? "",
    keyOrder(view),
    keySort(view),
    view.filters ?? {},
    { from: boundText(view.from), to: boundText(view.to) },
    perPage,
  ];
}

/** The view parts two keys must share to show the same cards. */
interface KeyView {
  environmentId: unknown;
  search: unknown;
  order: unknown;
  sort: unknown;
  filters: unknown;
  from: unknown;
  to: unknown;
}

const asRecord = (v: unknown): CardFilters => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as CardFilters) : {});
const listOf = (v: unknown) => JSON.stringify(Array.isArray(v) ? v : v === undefined || v === null || v === "" ? [] : [v]);
const isoOf = (v: unknown) => (v instanceof Date || typeof v === "string" ? boundText(v) : null);

function sameView(a: KeyView, b: KeyView): boolean {
  if (String(a.environmentId) !== String(b.environmentId)) return false;
  if ((a.search ?? "") !== (b.search ?? "")) return false;
  if ((a.order ?? "desc") !== (b.order ?? "desc") || (a.sort ?? "sort") !== (b.sort ?? "sort")) return false;
  const fa = asRecord(a.filters);
  const fb = asRecord(b.filters);
  // other filter keys are not compared
  for (const name of ["responsible", "priority", "tags"]) if (listOf(fa[name]) !== listOf(fb[name])) return false;
  return isoOf(a.from) === isoOf(b.from) && isoOf(a.to) === isoOf(b.to);
}

const viewOfRef = (view: EnvironmentView): KeyView => ({
  environmentId: view.environmentId,
  search: view.search ?? "",
  order: view.order,
  sort: view.sortBy,
  filters: view.filters,
  from: view.from ?? null,
  to: view.to ?? null,
});

function uniqueKeys(keys: QueryKey[]): QueryKey[] {
  const seen = new Set<string>();
  return keys.filter((key) => {
    const text = JSON.stringify(key);
    if (seen.has(text)) return false;
    seen.add(text);
    return true;
  });
}

function keysOf(client: QueryClient, family: string): QueryKey[] {
  return client
    .getQueryCache()
    .findAll({ queryKey: [family] })
    .map((q) => q.queryKey);
}

/** Every cached board key of the environment's view. */
export function findBoardQueryKeys(client: QueryClient, view: EnvironmentView): QueryKey[] {
  const wanted = viewOfRef(view);
  return uniqueKeys(
    keysOf(client, BOARD_FAMILY).filter((key) =>
      sameView(wanted, { environmentId: key[1], search: key[4], order: key[5], sort: key[6], filters: key[7], from: key[8], to: key[9] }),
    ),
  );
}

/**
 * Every cached column key of the view, of one column when given. A key may
 * carry one extra element after the column id, which is skipped.
 */
export function findColumnQueryKeys(client: QueryClient, view: EnvironmentView, columnId?: number | string): QueryKey[] {
  const wanted = viewOfRef(view);
  return uniqueKeys(
    keysOf(client, COLUMN_FAMILY).filter((key) => {
      if (columnId !== undefined && String(key[2]) !== String(columnId)) return false;
      const at = key.length > 9 ? 1 : 0;
      const range = asRecord(key[7 + at]);
      return sameView(wanted, {
        environmentId: key[1],
        search: key[3 + at],
        order: key[4 + at],
        sort: key[5 + at],
        filters: key[6 + at],
        from: range.from ?? null,
        to: range.to ?? null,
      });
    }),
  );
}
