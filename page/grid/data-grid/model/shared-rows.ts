// The table's rows with their methods on one prototype per table. The
// library's own rows carry some fifty functions each (its features add
// theirs to every row), which over 100,000 rows fills the heap and makes
// every garbage collection mark them all. Here a row holds only its data;
// the value reads are shared methods, and the rest of the library's row
// (cells, selection, pinning, expanding) is made the first time a row is
// asked for any of it, which only the rows drawn and the rows a selection
// walks ever are. Rows are flat: the grid shows no sub-rows.
import { createCell, createRow, getMemoOptions, memo, type Cell, type Row, type Table } from "@tanstack/react-table";

const NO_SUB_ROWS: never[] = [];
Object.freeze(NO_SUB_ROWS);

/** What the library's row holds beside the members every row shares here. */
interface OwnFields<T> {
  id: string;
  index: number;
  original: T;
  depth: number;
  parentId: string | undefined;
  subRows: Row<T>[];
  _valuesCache: Record<string, unknown>;
}

const own = (row: object, key: string, value: unknown) => Object.defineProperty(row, key, { value, writable: true, enumerable: true, configurable: true });

/** The names the library's row and its features set on a row, beside the ones shared here. */
function memberNames<T>(table: Table<T>, shared: ReadonlySet<string>): string[] {
  const probe = createRow(table, "", {} as T, 0, 0);
  return Object.keys(probe).filter((key) => !shared.has(key));
}

/** Makes rows of `table`; a row's fields are its own, its methods shared. */
export function sharedRowMaker<T>(table: Table<T>): (id: string, original: T, index: number) => Row<T> {
  const column = (id: string) => table.getColumn(id) as { accessorFn?: (row: T, index: number) => unknown; columnDef: { getUniqueValues?: (row: T, index: number) => unknown[] } } | undefined;
  const methods = {
    getValue(this: Row<T> & OwnFields<T>, columnId: string): unknown {
      const cache = this._valuesCache;
      if (Object.prototype.hasOwnProperty.call(cache, columnId)) return cache[columnId];
      const read = column(columnId)?.accessorFn;
      if (!read) return undefined;
      return (cache[columnId] = read(this.original, this.index));
    },
    getUniqueValues(this: Row<T> & OwnFields<T>, columnId: string): unknown {
      const cache = this._uniqueValuesCache;
      if (Object.prototype.hasOwnProperty.call(cache, columnId)) return cache[columnId];
      const found = column(columnId);
      if (!found?.accessorFn) return undefined;
      const unique = found.columnDef.getUniqueValues;
      return (cache[columnId] = unique ? unique(this.original, this.index) : [this.getValue(columnId)]);
    },
    renderValue(this: Row<T>, columnId: string): unknown {
      return this.getValue(columnId) ?? table.options.renderFallbackValue;
    },
    getLeafRows: () => [],
    getParentRow: () => undefined,
    getParentRows: () => [],
  };
  const prototype: object = { ...methods };
  Object.defineProperty(prototype, "_uniqueValuesCache", {
    get(this: object) {
      const cache = {};
      own(this, "_uniqueValuesCache", cache);
      return cache;
    },
    set(this: object, value: unknown) {
      own(this, "_uniqueValuesCache", value);
    },
  });
  const lazy = memberNames(table, new Set([...Object.keys(methods), "id", "index", "original", "depth", "parentId", "subRows", "_valuesCache", "_uniqueValuesCache"]));

  // the library's members of one row, made on its first use of any; a member set on the row before
  // (the column filters' state, set by the filtering) keeps its value
  const complete = (row: Row<T>) => {
    const before = lazy.filter((key) => Object.prototype.hasOwnProperty.call(row, key)).map((key) => [key, (row as never)[key]] as const);
    own(
      row,
      "getAllCells",
      memo(
        () => [table.getAllLeafColumns()],
        (columns) => columns.map((c) => createCell(table, row, c, c.id)),
        getMemoOptions(table.options, "debugRows", "getAllCells"),
      ),
    );
    own(
      row,
      "_getAllCellsByColumnId",
      memo(
        () => [row.getAllCells()],
        (cells) => Object.fromEntries(cells.map((cell) => [cell.column.id, cell])) as Record<string, Cell<T, unknown>>,
        getMemoOptions(table.options, "debugRows", "getAllCellsByColumnId"),
      ),
    );
    for (const feature of table._features) feature.createRow?.(row, table);
    for (const key of lazy) if (!Object.prototype.hasOwnProperty.call(row, key)) own(row, key, undefined);
    for (const [key, value] of before) own(row, key, value);
  };
  for (const key of lazy) {
    Object.defineProperty(prototype, key, {
      get(this: Row<T>) {
        complete(this);
        return (this as never)[key];
      },
      set(this: object, value: unknown) {
        own(this, key, value);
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
    return row as unknown as Row<T>;
  };
}
