// What every variant cell is given, and how it reports a change.
import type { GridActions } from "../model/grid-actions";
import type { GridCellConfig } from "../model/grid-types";

export interface VariantCellProps {
  actions: GridActions;
  row: unknown;
  rowIndex: number;
  columnId: string;
  value: unknown;
  config: GridCellConfig;
  editing: boolean;
  focused: boolean;
  readOnly: boolean;
  /** Text lines the row height allows. */
  lines: number;
  /** The column's width, for fitting chips. */
  width: number;
}

export const writeCell = (p: Pick<VariantCellProps, "actions" | "rowIndex" | "columnId">, value: unknown) =>
  p.actions.applyUpdates({ rowIndex: p.rowIndex, columnId: p.columnId, value });

/** Editors and popovers of cells carry these, so a press inside them is not a press outside the grid. */
export const EDITOR_ATTR = { "data-grid-cell-editor": "" } as const;
export const POPOVER_ATTR = { "data-grid-popover": "" } as const;

export const textOf = (value: unknown) => (value === null || value === undefined ? "" : String(value));
