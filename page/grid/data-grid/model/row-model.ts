// The table's base rows, made again only for the records that changed. A
// change hands the grid a new list holding the same objects for the rows it
// did not touch, so a paste or an edit over 100,000 rows keeps 99,999 of the
// table's row objects instead of building them all anew.
import type { Row, RowModel, Table } from "@tanstack/react-table";
import { sharedRowMaker } from "./shared-rows";

/**
 * A row model whose rows by id are made when first asked for: most new lists (a paste, a keystroke
 * of the filter) are never looked up by id, and an object keyed by 100,000 ids costs as much to make
 * as the list and stays for the collector to walk.
 */
export function rowModelOf<T>(rows: Row<T>[]): RowModel<T> {
  let byId: Record<string, Row<T>> | null = null;
  return {
    rows,
    flatRows: rows,
    get rowsById() {
      if (byId === null) {
        byId = {};
        for (const row of rows) byId[row.id] = row;
      }
      return byId;
    },
  };
}

export function reusingCoreRowModel<T>(): (table: Table<T>) => () => RowModel<T> {
  return (table) => {
    const makeRow = sharedRowMaker(table);
    let lastData: readonly T[] | null = null;
    let model: RowModel<T> = rowModelOf([]);
    return () => {
      const data = table.options.data;
      if (data === lastData) return model;
      lastData = data;
      // a row is kept where the same record stays at the same place under the same id
      const last = model.rows;
      const rows: Row<T>[] = new Array(data.length);
      for (let i = 0; i < data.length; i++) {
        const original = data[i]!;
        const id = table._getRowId(original, i);
        const kept = last[i];
        rows[i] = kept !== undefined && kept.original === original && kept.id === id ? kept : makeRow(id, original, i);
      }
      model = rowModelOf(rows);
      return model;
    };
  };
}
