// Which element each shown row is drawn in. Rows of the grid's own cells are
// drawn in slots, so a row that enters the view by a scroll, a page move or a new filter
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

/**
 * Which slot each shown row is drawn in. A row keeps its slot while it stays shown; a row that
 * comes into view takes the slot of one that left. Slots are never left empty while another
 * row needs one, so a view that shows as many rows as before builds no element anew, whatever
 * the distance scrolled; a fixed rule from index to slot leaves some empty as the count of rows
 * shown changes by one, and their rows are built again.
 */
export class RowSlots {
  private byIndex = new Map<number, number>();

  /** The items in the order of their slots, each with its slot's key: each slot's element keeps its place among its siblings, as moving one lays its row out anew. */
  place<T extends { index: number }>(items: readonly T[]): { item: T; key: string }[] {
    const next = new Map<number, number>();
    const taken = new Set<number>();
    for (const { index } of items) {
      const slot = this.byIndex.get(index);
      if (slot !== undefined) {
        next.set(index, slot);
        taken.add(slot);
      }
    }
    // first the slots whose rows just left, whose elements are still there; then new ones
    const left = [...this.byIndex.values()].filter((slot) => !taken.has(slot));
    let fresh = 0;
    for (const { index } of items) {
      if (next.has(index)) continue;
      let slot = left.shift();
      if (slot === undefined) {
        while (taken.has(fresh)) fresh++;
        slot = fresh;
      }
      next.set(index, slot);
      taken.add(slot);
    }
    this.byIndex = next;
    return items.map((item) => ({ item, slot: next.get(item.index)! })).sort((a, b) => a.slot - b.slot).map(({ item, slot }) => ({ item, key: `slot:${slot}` }));
  }
}
