// The grid's text filter. A row is matched on one text, its searchable
// cells' texts joined, made once per row record and set of columns (and
// made ahead, while the page is idle, after the rows change). The texts are
// kept joined, a block of rows to a string, so a keystroke that looks
// through many rows makes one search per block; a query that extends the
// last one and kept few rows looks only through those, one search per row.
import { getFilteredRowModel, type FilterFn, type Row, type RowModel, type Table } from "@tanstack/react-table";
import { rowModelOf } from "./row-model";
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

/** Between a row's cells' texts, and between rows' texts: never typed, so no query spans two. */
const SEPARATOR = "\u0000";

// the texts by set of columns, then by record; the sets searched last are kept
const textsByColumns = new Map<string, WeakMap<object, string>>();
const COLUMN_SETS_KEPT = 8;
let lastSet: { key: string; texts: WeakMap<object, string> } = { key: "", texts: new WeakMap() };

function textsOf(key: string): WeakMap<object, string> {
  if (lastSet.key === key) return lastSet.texts;
  let texts = textsByColumns.get(key);
  if (!texts) {
    if (textsByColumns.size >= COLUMN_SETS_KEPT) textsByColumns.delete(textsByColumns.keys().next().value!);
    textsByColumns.set(key, (texts = new WeakMap()));
  }
  lastSet = { key, texts };
  return texts;
}

/** The row's searchable text over `columns`, lower case. */
export function rowSearchText(row: Row<unknown>, columns: SearchColumns, texts = textsOf(columns.key)): string {
  const original = row.original as object;
  let text = texts.get(original);
  if (text === undefined) texts.set(original, (text = textOf(row, columns)));
  return text;
}

/** The row's cells' texts joined, in their own case. */
function casedTextOf(row: Row<unknown>, columns: SearchColumns): string {
  // added up piece by piece: the pieces are joined once, when the text is first read
  let text = "";
  for (let i = 0; i < columns.read.length; i++) {
    const read = columns.read[i];
    if (i > 0) text += SEPARATOR;
    text += searchTextOf(read ? read(row.original as never, row.index) : undefined);
  }
  return text;
}

const textOf = (row: Row<unknown>, columns: SearchColumns) => casedTextOf(row, columns).toLowerCase();

/** The texts of a run of rows joined; the text of the run's row `i` ends at `ends[i]`, before a separator. */
interface Block {
  text: string;
  ends: Int32Array;
}

/** The blocks of a list of rows, made as they are first needed. */
interface Corpus {
  key: string;
  blocks: (Block | undefined)[];
}

const BLOCK_ROWS = 64;
const corpora = new WeakMap<readonly Row<unknown>[], Corpus>();

function corpusOf(rows: readonly Row<unknown>[], columns: SearchColumns): Corpus {
  let corpus = corpora.get(rows);
  if (!corpus || corpus.key !== columns.key) corpora.set(rows, (corpus = { key: columns.key, blocks: new Array<Block | undefined>(Math.ceil(rows.length / BLOCK_ROWS)) }));
  return corpus;
}

function blockOf(rows: readonly Row<unknown>[], columns: SearchColumns, corpus: Corpus, index: number): Block {
  const known = corpus.blocks[index];
  if (known) return known;
  const texts = textsOf(columns.key);
  const from = index * BLOCK_ROWS;
  const count = Math.min(rows.length - from, BLOCK_ROWS);
  const ends = new Int32Array(count);
  let cased = false;
  let joined = "";
  for (let i = 0; i < count; i++) {
    const row = rows[from + i]!;
    let part = texts.get(row.original as object);
    if (part === undefined) {
      part = casedTextOf(row, columns);
      cased = true;
    }
    if (i > 0) joined += SEPARATOR;
    joined += part;
    ends[i] = joined.length;
  }
  // one change of case for the whole block costs far less than one per row; it keeps every
  // character's place unless a letter grows (as "İ" does), and then each row is changed alone
  let text = cased ? joined.toLowerCase() : joined;
  if (text.length !== ends[count - 1]!) {
    text = "";
    for (let i = 0, start = 0; i < count; i++) {
      const end = ends[i]!;
      if (i > 0) text += SEPARATOR;
      text += joined.slice(start, end).toLowerCase();
      ends[i] = text.length;
      start = end + SEPARATOR.length;
    }
  }
  // each record's text becomes a view into its block, so no text is held twice
  for (let i = 0, start = 0; i < count; start = ends[i]! + SEPARATOR.length, i++) texts.set(rows[from + i]!.original as object, text.slice(start, ends[i]));
  return (corpus.blocks[index] = { text, ends });
}

/** The indices of the rows whose text holds `query`, in their order; the query holds no separator, so no match spans two rows. */
function rowsHolding(rows: readonly Row<unknown>[], columns: SearchColumns, query: string): number[] {
  const corpus = corpusOf(rows, columns);
  const texts = textsOf(columns.key);
  const found: number[] = [];
  for (let b = 0; b < corpus.blocks.length; b++) {
    let block = corpus.blocks[b];
    if (!block) {
      // a block the idle pass has not joined yet: joining the texts kept already would add to the
      // keystroke; texts yet to be made are made faster as a block
      const from = b * BLOCK_ROWS;
      if (texts.has(rows[from]!.original as object)) {
        for (let i = from, end = Math.min(rows.length, from + BLOCK_ROWS); i < end; i++) if (rowSearchText(rows[i]!, columns, texts).includes(query)) found.push(i);
        continue;
      }
      block = blockOf(rows, columns, corpus, b);
    }
    const { text, ends } = block;
    let row = 0;
    for (let at = text.indexOf(query); at >= 0; at = text.indexOf(query, ends[row - 1]! + 1)) {
      while (ends[row]! <= at) row++;
      found.push(b * BLOCK_ROWS + row++);
      if (row >= ends.length) break;
    }
  }
  return found;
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
      const looked = narrowing ? last!.model : base;
      const candidates = looked.rows;
      let rows: Row<T>[] = [];
      if (candidates.length * 4 >= base.rows.length && !query.includes(SEPARATOR)) {
        // a quarter of the rows or more to look through: one scan of every row's text costs less than a search per row
        const found = rowsHolding(base.rows as Row<unknown>[], columns, query);
        if (found.length === candidates.length) rows = candidates;
        else for (const index of found) rows.push(base.rows[index]!);
      } else {
        const texts = textsOf(columns.key);
        for (const row of candidates) if (rowSearchText(row as Row<unknown>, columns, texts).includes(query)) rows.push(row);
      }
      // every row looked through still holds the query (the first letters of a word most rows hold): the
      // list stays the same object, so neither the table's later models nor the grid look through it again
      const model = rows.length === candidates.length ? looked : rowModelOf(rows);
      last = { base, key: columns.key, query, model };
      return model;
    };
  };
}

/**
 * The time a slice may take. Between frames (a scroll), what is left of the browser's idle period,
 * at most 8 ms, which leaves the next frame room. With no frame due the browser grants up to 50 ms,
 * of which a slice takes at most 40, so it never becomes a long task: right after the rows change,
 * the page is seldom idle for long, and a keystroke that comes first makes what is missing itself.
 * A page that stays busy is never interrupted for them.
 */
type Budget = () => number;
const IDLE_SLICE_MS = 40;
const BETWEEN_FRAMES_SLICE_MS = 8;
const TIMER_SLICE_MS = 8;
const TASK_SLICE_MS = 16;
const FRAME_MS = 1000 / 60;

// read at each call, so a page (or a test) that brings its own idle callbacks has them used
function idle(work: (budget: Budget) => void): () => void {
  if (typeof requestIdleCallback === "function") {
    const id = requestIdleCallback((deadline) => {
      const left = deadline.timeRemaining();
      work(() => Math.min(left > FRAME_MS ? IDLE_SLICE_MS : BETWEEN_FRAMES_SLICE_MS, deadline.timeRemaining()));
    });
    return () => cancelIdleCallback(id);
  }
  const id = setTimeout(() => work(() => TIMER_SLICE_MS), 0);
  return () => clearTimeout(id);
}

/** A task of its own as soon as the page is free, for one slice of `ms`. */
const soon = (ms: number) => (work: (budget: Budget) => void) => {
  const id = setTimeout(() => work(() => ms), 0);
  return () => clearTimeout(id);
};

export interface PrepareOptions {
  /** Rows a grid has just drawn for the first time. */
  first?: boolean;
  /** Whether the grid is at rest (not scrolling). */
  atRest?: () => boolean;
}

/**
 * Makes the rows' texts in slices, a block of rows at a time, so the first keystroke finds them
 * made. Slices wait for idle time, and end with the browser's idle period, so a frame due meanwhile
 * is not held up; while the grid scrolls they do nothing. With `first`, for rows a grid has just drawn for the first time, they
 * do not wait for idle time while the grid is at rest: a grid is read before it is searched, and a
 * page kept busy (a select-all, a copy) may have no idle time before the first keystroke. The first
 * slice is as long as an idle one, the next ones short, so a key press waits little for them.
 * Answers the stop.
 */
export function prepareSearchTexts(rows: readonly Row<unknown>[], columns: SearchColumns, { first = false, atRest = () => true }: PrepareOptions = {}): () => void {
  const corpus = corpusOf(rows, columns);
  let next = 0;
  let cancel = () => {};
  const slice = (budget: Budget) => {
    // a scrolling grid draws a frame after each short pause; the texts wait until it rests
    const until = atRest() ? performance.now() + budget() : 0;
    while (next < corpus.blocks.length && performance.now() < until) blockOf(rows, columns, corpus, next++);
    if (next < corpus.blocks.length) cancel = (first && atRest() ? soon(TASK_SLICE_MS) : idle)(slice);
  };
  cancel = (first ? soon(IDLE_SLICE_MS) : idle)(slice);
  return () => cancel();
}
