// The grid's text filter. A row is matched on one text, its searchable
// cells' texts joined, made once per row record and set of columns (and
// made ahead, while the page is idle, after the rows change), so a keystroke
// costs one substring search per row; a query that extends the last one
// looks only through the rows the last one kept.
import { getFilteredRowModel, type FilterFn, type Row, type RowModel, type Table } from "@tanstack/react-table";
import { searchTextOf } from "./search-text";

type Accessor = (original: never, index: number) => unknown;

export interface SearchColumns {
  ids: readonly string[];
  /** Names the set of columns in the texts' cache. */
  key: string;
  /** Each column's value of a record (the table's own reading caches every value on its row, which costs more). */
  read: readonly (Accessor | undefined)[];
}

export const searchColumnsOf = (columns: readonly { id: string; accessorFn?: Accessor }[]): SearchColumns => ({
  ids: columns.map((c) => c.id),
  key: columns.map((c) => c.id).join("\u0001"),
  read: columns.map((c) => c.accessorFn),
});

const texts = new WeakMap<object, { key: string; text: string }>();

/** The row's searchable text over `columns`, lower case. */
export function rowSearchText(row: Row<unknown>, columns: SearchColumns): string {
  const original = row.original as object;
  const known = texts.get(original);
  if (known && known.key === columns.key) return known.text;
  let text = "";
  for (let i = 0; i < columns.read.length; i++) {
    const read = columns.read[i];
    text += (i > 0 ? "\u0000" : "") + searchTextOf(read ? read(original as never, row.index) : undefined);
  }
  text = text.toLowerCase();
  texts.set(original, { key: columns.key, text });
  return text;
}

interface SearchValue {
  query: string;
  columns: SearchColumns;
}

/**
 * The table's global filter function, used only beside the columns' own
 * filters (the table then filters in its own way). Only the first searchable
 * column takes part in the table's global filter: it speaks for the row.
 */
export function makeSearchFilter(searchable: () => SearchColumns): FilterFn<unknown> {
  const filter: FilterFn<unknown> = (row, _columnId, search: SearchValue) => rowSearchText(row, search.columns).includes(search.query);
  filter.resolveFilterValue = (value: unknown) => ({ query: String(value ?? "").toLowerCase(), columns: searchable() }) satisfies SearchValue as never;
  return filter;
}

/**
 * The filtered row model: the text filter over the table's rows, keeping the
 * rows' objects. With column filters set it is the table's own filtering.
 */
export function searchingRowModel<T>(searchable: () => SearchColumns): (table: Table<T>) => () => RowModel<T> {
  return (table) => {
    const withColumnFilters = getFilteredRowModel<T>()(table);
    let last: { base: RowModel<T>; key: string; query: string; model: RowModel<T> } | null = null;
    return () => {
      const { columnFilters, globalFilter } = table.getState();
      if (columnFilters.length > 0) return withColumnFilters();
      const base = table.getPreFilteredRowModel();
      const query = String(globalFilter ?? "").toLowerCase();
      if (query === "") return base;
      const columns = searchable();
      if (last && last.base === base && last.key === columns.key && last.query === query) return last.model;
      // every row holding the new query holds the last one, which it extends
      const narrowing = last !== null && last.base === base && last.key === columns.key && query.includes(last.query);
      const candidates = narrowing ? last!.model.rows : base.rows;
      const rows: Row<T>[] = [];
      const rowsById: Record<string, Row<T>> = {};
      for (const row of candidates) {
        if (!rowSearchText(row as Row<unknown>, columns).includes(query)) continue;
        rows.push(row);
        rowsById[row.id] = row;
      }
      const model: RowModel<T> = { rows, flatRows: rows, rowsById };
      last = { base, key: columns.key, query, model };
      return model;
    };
  };
}

/** The time a slice may take: what is left of the browser's idle period, at most 8 ms. */
type Budget = () => number;
const SLICE_MS = 8;

const idle: (work: (budget: Budget) => void) => () => void =
  typeof requestIdleCallback === "function"
    ? (work) => {
        const id = requestIdleCallback((deadline) => work(() => (deadline.didTimeout ? SLICE_MS : Math.min(SLICE_MS, deadline.timeRemaining()))), { timeout: 2000 });
        return () => cancelIdleCallback(id);
      }
    : (work) => {
        const id = setTimeout(() => work(() => SLICE_MS), 0);
        return () => clearTimeout(id);
      };

/**
 * Makes the rows' texts in idle slices, so the first keystroke finds them made; a slice ends with the
 * browser's idle period, so a frame due meanwhile (a scroll) is not held up. Answers the stop.
 */
export function prepareSearchTexts(rows: readonly Row<unknown>[], columns: SearchColumns): () => void {
  let next = 0;
  let cancel = () => {};
  const slice = (budget: Budget) => {
    const until = performance.now() + budget();
    while (next < rows.length && performance.now() < until) {
      for (const end = Math.min(rows.length, next + 50); next < end; next++) rowSearchText(rows[next]!, columns);
    }
    if (next < rows.length) cancel = idle(slice);
  };
  cancel = idle(slice);
  return () => cancel();
}
