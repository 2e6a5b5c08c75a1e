// Which element each shown row is drawn in. Rows of the grid's own cells are
// drawn in slots (the row's index modulo the most rows ever shown at once),
// so a row that enters the view by a scroll, a page move or a new filter
// result takes over the elements of the row that left: its cells change
// their texts instead of being built anew. The only state the grid's own
// cells keep is an open editor's, which the cell keeps with its record. A
// host's own cells may keep more (a title waiting for its save), so their
// rows stay keyed by their record.
import type { Column } from "@tanstack/react-table";
import { SELECT_COLUMN_ID, type GridColumnMeta } from "../model/grid-types";

/** Whether every column draws the grid's own cells. */
export function drawsOwnCellsOnly(columns: readonly Column<never, unknown>[]): boolean {
  return columns.every((column) => {
    const def = column.columnDef;
    // the selection column's own check box, unless the host draws its cell
    if (column.id === SELECT_COLUMN_ID) return !(typeof def.cell === "function" && def.cell.length > 0);
    const cell = (def.meta as GridColumnMeta | undefined)?.cell;
    return cell !== undefined && cell.variant !== "custom" && cell.renderTrailingContent === undefined;
  });
}

/** The slot of the row at `index`; rows shown at once lie in one run of indices no longer than `slots`, so slots never clash. */
export const rowSlotKey = (index: number, slots: number) => `slot:${index % slots}`;

/** The rows in the order of their slots: each slot's element keeps its place among its siblings, as moving one lays its row out anew. */
export function inSlotOrder<T extends { index: number }>(items: readonly T[], slots: number): T[] {
  return [...items].sort((a, b) => (a.index % slots) - (b.index % slots));
}
