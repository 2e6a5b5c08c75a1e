// The table's base rows, made again only for the records that changed. A
// change hands the grid a new list holding the same objects for the rows it
// did not touch, so a paste or an edit over 100,000 rows keeps 99,999 of the
// table's row objects instead of building them all anew.
import type { Row, RowModel, Table } from "@tanstack/react-table";
import { sharedRowMaker } from "./shared-rows";

export function reusingCoreRowModel<T>(): (table: Table<T>) => () => RowModel<T> {
  return (table) => {
    const makeRow = sharedRowMaker(table);
    let lastData: readonly T[] | null = null;
    let model: RowModel<T> = { rows: [], flatRows: [], rowsById: {} };
    let byOriginal = new WeakMap<object, Row<T>>();
    return () => {
      const data = table.options.data;
      if (data === lastData) return model;
      lastData = data;
      const next = new WeakMap<object, Row<T>>();
      const rows: Row<T>[] = new Array(data.length);
      const rowsById: Record<string, Row<T>> = {};
      for (let i = 0; i < data.length; i++) {
        const original = data[i]!;
        const id = table._getRowId(original, i);
        const kept = typeof original === "object" && original !== null ? byOriginal.get(original) : undefined;
        const row = kept && kept.index === i && kept.id === id ? kept : makeRow(id, original, i);
        if (typeof original === "object" && original !== null) next.set(original, row);
        rows[i] = row;
        rowsById[id] = row;
      }
      byOriginal = next;
      model = { rows, flatRows: rows, rowsById };
      return model;
    };
  };
}
