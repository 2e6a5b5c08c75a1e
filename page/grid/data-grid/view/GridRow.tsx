// One row at its virtual place. It reads only its own slice of the grid's
// state (its focused, edited, selected and cut cells), so a move or a drag
// draws again the rows it touches and no others.
import type { Row } from "@tanstack/react-table";
import { memo, useState, type CSSProperties } from "react";
import { flushSync } from "react-dom";
import { cn } from "../../../core/ui";
import { GridCheckbox } from "../cells/GridCheckbox";
import type { GridActions } from "../model/grid-actions";
import { useGridSelector, type GridStore } from "../model/grid-store";
import { CellSelection } from "../model/cell-selection";
import { cellOf } from "../model/shared-rows";
import { SELECT_COLUMN_ID, type GridState } from "../model/grid-types";
import { GridCell } from "./GridCell";

export interface ColumnLayout {
  id: string;
  style: CSSProperties;
  pinned: false | "left" | "right";
  edge: boolean;
  /** Stands for columns the row does not draw (out of view sideways). */
  spacer?: boolean;
}

const NONE: ReadonlySet<string> = new Set();

interface RowSlice {
  focused: string | null;
  editing: string | null;
  selected: ReadonlySet<string>;
  cut: ReadonlySet<string>;
}

const sameSet = (a: ReadonlySet<string>, b: ReadonlySet<string>) => a === b || (a.size === b.size && [...a].every((x) => b.has(x)));
const sameSlice = (a: RowSlice, b: RowSlice) => a.focused === b.focused && a.editing === b.editing && sameSet(a.selected, b.selected) && sameSet(a.cut, b.cut);

function sliceOf(state: GridState, rowIndex: number): RowSlice {
  return {
    focused: state.focusedCell?.rowIndex === rowIndex ? state.focusedCell.columnId : null,
    editing: state.editingCell?.rowIndex === rowIndex ? state.editingCell.columnId : null,
    selected: state.selectionState.selectedCells.size === 0 ? NONE : CellSelection.of(state.selectionState.selectedCells).columnsOf(rowIndex),
    cut: state.cutCells.size === 0 ? NONE : CellSelection.of(state.cutCells).columnsOf(rowIndex),
  };
}

export interface GridRowProps {
  row: Row<unknown>;
  rowIndex: number;
  top: number;
  height: number;
  lines: number;
  version: unknown;
  layout: readonly ColumnLayout[];
  store: GridStore;
  actions: GridActions;
  readOnly: boolean;
  rowSelected: boolean;
  active: boolean;
  plainUntilLive: boolean;
  /** Every cell is the grid's own, drawn inside the row's box (no host control reaching out of it). */
  ownCellsOnly: boolean;
  /** The grid's direction is right to left. */
  rtl: boolean;
  attributes?: Record<string, string | undefined>;
}

const sameAttributes = (a: GridRowProps["attributes"], b: GridRowProps["attributes"]) => {
  if (a === b) return true;
  if (!a || !b) return false;
  const keys = Object.keys(a);
  return keys.length === Object.keys(b).length && keys.every((key) => a[key] === b[key]);
};

// a host hands its row attributes as a fresh object per render: equal ones keep the row as it is
const sameRowProps = (a: GridRowProps, b: GridRowProps) =>
  (Object.keys(a) as (keyof GridRowProps)[]).every((key) => (key === "attributes" ? sameAttributes(a.attributes, b.attributes) : Object.is(a[key], b[key]))) &&
  Object.keys(a).length === Object.keys(b).length;

export const GridRow = memo(function GridRow(p: GridRowProps) {
  const { rowIndex, store, actions } = p;
  const select = (state: GridState) => sliceOf(state, rowIndex);
  const slice = useGridSelector(store, select, sameSlice);
  const [live, setLive] = useState(!p.plainUntilLive);
  // synchronously, so the press that follows the pointer lands on the live control
  const goLive = () => {
    if (!live) flushSync(() => setLive(true));
  };
  return (
    <div
      role="row"
      data-slot="grid-row"
      data-row-id={p.row.id}
      data-row-index={rowIndex}
      data-active={p.active || undefined}
      aria-rowindex={rowIndex + 2}
      aria-selected={p.rowSelected || undefined}
      {...p.attributes}
      onPointerEnter={goLive}
      onPointerOver={goLive}
      onFocus={goLive}
      // a row of the grid's own cells is a boundary for layout and paint, placed without a transform of its own:
      // every transform and clip splits what the rows paint into more pieces, sorted into layers again each frame
      style={p.ownCellsOnly ? { top: p.top, height: p.height, minWidth: "var(--grid-total-size)", contain: "strict" } : { top: 0, transform: `translateY(${p.top}px)`, height: p.height, minWidth: "var(--grid-total-size)", contain: "layout style" }}
      className={cn(
        "group group/row absolute left-0 flex w-full border-b border-gray-100 bg-white hover:bg-gray-50 dark:border-(--d3) dark:bg-(--d2) dark:hover:bg-(--d3)",
        p.rowSelected && "bg-vorn/5",
        p.active && "bg-violet-100 ring-2 ring-violet-400 ring-inset dark:bg-violet-950",
      )}
    >
      {p.layout.map((column) => {
        if (column.spacer) return <div key={column.id} aria-hidden data-slot="grid-spacer" style={column.style} />;
        const cell = cellOf(p.row, column.id);
        if (!cell) return null;
        if (column.id === SELECT_COLUMN_ID) {
          return (
            <div
              key={column.id}
              role="gridcell"
              data-slot="grid-cell"
              data-column-id={column.id}
              style={column.style}
              className={cn("flex h-full items-center justify-center", column.pinned && "sticky z-[1] bg-inherit", p.rowSelected && "bg-vorn/5")}
            >
              <SelectBox {...p} live={live} />
            </div>
          );
        }
        return (
          <GridCell
            key={column.id}
            cell={cell as never}
            actions={actions}
            rowIndex={rowIndex}
            columnId={column.id}
            value={cell.getValue()}
            version={p.version}
            focused={slice.focused === column.id}
            editing={slice.editing === column.id}
            selected={slice.selected.has(column.id)}
            cut={slice.cut.has(column.id)}
            readOnly={p.readOnly}
            lines={p.lines}
            live={live}
            style={column.style}
            pinned={column.pinned}
            edge={column.edge}
            rtl={p.rtl}
          />
        );
      })}
    </div>
  );
}, sameRowProps);

/** The selection column: the row's check box, or the host's own cell. */
function SelectBox(p: GridRowProps & { live: boolean }) {
  const cell = cellOf(p.row, SELECT_COLUMN_ID);
  const own = cell?.column.columnDef.cell;
  if (cell && typeof own === "function" && own.length > 0) return <>{own({ ...cell.getContext(), live: p.live, rowIndex: p.rowIndex } as never)}</>;
  return (
<GridCheckbox aria-label="select row" checked={p.rowSelected} onToggle={(checked, e) => p.actions.onRowSelect(p.rowIndex, checked, e.shiftKey)} />
  );
}
