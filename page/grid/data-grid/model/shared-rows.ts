// The table's rows with their methods on one prototype per table. The
// library's own rows carry some fifty functions each (its features add
// theirs to every row), which over 100,000 rows fills the heap and makes
// every garbage collection mark them all. Here a row holds only its data and
// reads its values through shared methods; the rest of the library's row
// (cells, selection, pinning, expanding) is answered by a library row of the
// same record, made the first time any of it is asked for: only the rows
// drawn, and the rows a selection walks, ever need one. A drawn row asks
// for the cells of the columns it draws only, made one by one on the row
// itself. Rows are flat: the grid shows no sub-rows.
import { createCell, createRow, type Cell, type Row, type Table } from "@tanstack/react-table";

const NO_SUB_ROWS: never[] = [];
Object.freeze(NO_SUB_ROWS);

/** What a row holds of its own. */
interface OwnFields<T> {
  id: string;
  index: number;
  original: T;
  depth: number;
  parentId: string | undefined;
  subRows: Row<T>[];
  _valuesCache: Record<string, unknown>;
  /** The library's row of the same record, once asked for. */
  _full: Row<T> | undefined;
  /** The cells asked for by column, each of the column object it was made for. */
  _cells: Map<string, Cell<T, unknown>> | undefined;
}

type SharedRow<T> = Row<T> & OwnFields<T>;

/** Makes rows of `table`; a row's fields are its own, its methods shared. */
export function sharedRowMaker<T>(table: Table<T>): (id: string, original: T, index: number) => Row<T> {
  const fullOf = (row: SharedRow<T>): Row<T> => (row._full ??= createRow(table, row.id, row.original, row.index, 0));
  const methods = {
    getValue(this: SharedRow<T>, columnId: string): unknown {
      const cache = this._valuesCache;
      if (Object.prototype.hasOwnProperty.call(cache, columnId)) return cache[columnId];
      const read = table.getColumn(columnId)?.accessorFn;
      if (!read) return undefined;
      return (cache[columnId] = read(this.original, this.index));
    },
    renderValue(this: SharedRow<T>, columnId: string): unknown {
      return this.getValue(columnId) ?? table.options.renderFallbackValue;
    },
    getUniqueValues(this: SharedRow<T>, columnId: string): unknown {
      return fullOf(this).getUniqueValues(columnId);
    },
    // what every drawn row asks for at each draw, read by its own name rather than through the generic member reads
    getVisibleCells(this: SharedRow<T>) {
      return fullOf(this).getVisibleCells();
    },
    cellOf(this: SharedRow<T>, columnId: string): Cell<T, unknown> | undefined {
      const column = table.getColumn(columnId);
      if (!column) return undefined;
      const cells = (this._cells ??= new Map());
      let cell = cells.get(columnId);
      // columns made anew (new definitions) make their cells anew
      if (cell === undefined || cell.column !== column) cells.set(columnId, (cell = createCell(table, this, column, columnId)));
      return cell;
    },
    getLeafRows: () => [],
    getParentRow: () => undefined,
    getParentRows: () => [],
  };
  const prototype: object = { ...methods };
  const own = new Set<string>([...Object.keys(methods), "id", "index", "original", "depth", "parentId", "subRows", "_valuesCache"]);
  // every other member the library and its features put on a row is read from, and written to, the full row
  for (const key of Object.keys(createRow(table, "", {} as T, 0, 0))) {
    if (own.has(key)) continue;
    Object.defineProperty(prototype, key, {
      get(this: SharedRow<T>) {
        return (fullOf(this) as never)[key];
      },
      set(this: SharedRow<T>, value: unknown) {
        (fullOf(this) as unknown as Record<string, unknown>)[key] = value;
      },
    });
  }

  return (id, original, index) => {
    const row = Object.create(prototype) as OwnFields<T>;
    row.id = id;
    row.index = index;
    row.original = original;
    row.depth = 0;
    row.parentId = undefined;
    row.subRows = NO_SUB_ROWS;
    row._valuesCache = {};
    row._full = undefined;
    row._cells = undefined;
    return row as unknown as Row<T>;
  };
}

/**
 * The cell of `row` in the column `columnId`: a row of this module makes that one cell, where the
 * library's own row makes every column's cells at once; any other row answers its own.
 */
export function cellOf<T>(row: Row<T>, columnId: string): Cell<T, unknown> | undefined {
  const shared = row as Partial<{ cellOf: (columnId: string) => Cell<T, unknown> | undefined }>;
  return typeof shared.cellOf === "function" ? shared.cellOf(columnId) : row._getAllCellsByColumnId()[columnId];
}
