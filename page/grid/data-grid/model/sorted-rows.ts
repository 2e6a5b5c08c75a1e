// The sorted row model over the same row objects. The library's own copies
// every row it sorts (its rows may hold sub-rows to sort in turn); the grid's
// rows are flat, and a copy would lose the methods they share.
import { getMemoOptions, memo, type Row, type RowModel, type SortingFn, type Table } from "@tanstack/react-table";

interface SortBy<T> {
  id: string;
  desc: boolean;
  sortUndefined: false | -1 | 1 | "first" | "last" | undefined;
  invert: boolean;
  compare: SortingFn<T>;
}

function compareBy<T>(sorts: readonly SortBy<T>[]) {
  return (a: Row<T>, b: Row<T>): number => {
    for (const sort of sorts) {
      let order = 0;
      if (sort.sortUndefined) {
        const aUndefined = a.getValue(sort.id) === undefined;
        const bUndefined = b.getValue(sort.id) === undefined;
        if (aUndefined || bUndefined) {
          if (sort.sortUndefined === "first") return aUndefined ? -1 : 1;
          if (sort.sortUndefined === "last") return aUndefined ? 1 : -1;
          order = aUndefined && bUndefined ? 0 : aUndefined ? sort.sortUndefined : -sort.sortUndefined;
        }
      }
      if (order === 0) order = sort.compare(a, b, sort.id);
      if (order !== 0) return order * (sort.desc ? -1 : 1) * (sort.invert ? -1 : 1);
    }
    return a.index - b.index;
  };
}

export function sortedRowModel<T>(): (table: Table<T>) => () => RowModel<T> {
  return (table) =>
    memo(
      () => [table.getState().sorting, table.getPreSortedRowModel()] as const,
      (sorting, model) => {
        if (!model.rows.length || !sorting?.length) return model;
        const sorts: SortBy<T>[] = [];
        for (const entry of sorting) {
          const column = table.getColumn(entry.id);
          if (!column?.getCanSort()) continue;
          sorts.push({ id: entry.id, desc: entry.desc ?? false, sortUndefined: column.columnDef.sortUndefined, invert: column.columnDef.invertSorting === true, compare: column.getSortingFn() });
        }
        const rows = [...model.rows].sort(compareBy(sorts));
        return { rows, flatRows: rows, rowsById: model.rowsById };
      },
      getMemoOptions(table.options, "debugTable", "getSortedRowModel", () => table._autoResetPageIndex()),
    );
}
