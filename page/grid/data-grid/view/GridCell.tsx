// One cell: the wrapper that reports presses, drags and the context menu to
// the grid, and the variant's own content inside it.
import { flexRender, type Cell } from "@tanstack/react-table";
import { memo, type CSSProperties, type ReactNode } from "react";
import { cn } from "../../../core/ui";
import type { VariantCellProps } from "../cells/cell-props";
import { CheckboxCell, MultiSelectCell, SelectCell, selectText } from "../cells/ChoiceCells";
import { textOf } from "../cells/cell-props";
import { DateCell, dayText } from "../cells/DateCell";
import { FileCell } from "../cells/FileCell";
import { LongTextCell, NumberCell, ShortTextCell, shortTextLine, UrlCell } from "../cells/TextCells";
import type { GridActions } from "../model/grid-actions";
import { variantOf, type GridColumnMeta } from "../model/grid-types";

export interface GridCellProps {
  cell: Cell<unknown, unknown>;
  actions: GridActions;
  rowIndex: number;
  columnId: string;
  value: unknown;
  version: unknown;
  focused: boolean;
  editing: boolean;
  selected: boolean;
  cut: boolean;
  readOnly: boolean;
  lines: number;
  live: boolean;
  style: CSSProperties;
  pinned: false | "left" | "right";
  edge: boolean;
  rtl: boolean;
}

function content(p: GridCellProps): ReactNode {
  const meta = p.cell.column.columnDef.meta as GridColumnMeta | undefined;
  const config = meta?.cell ?? { variant: "short-text" as const };
  const variant = variantOf(config.variant);
  if (variant === "custom" || !meta?.cell) {
    if (p.cell.column.columnDef.cell === undefined) return <span className="truncate">{String(p.value ?? "")}</span>;
    return flexRender(p.cell.column.columnDef.cell, { ...p.cell.getContext(), live: p.live, rowIndex: p.rowIndex } as never);
  }
  const props: VariantCellProps = {
    actions: p.actions,
    row: p.cell.row.original,
    rowIndex: p.rowIndex,
    columnId: p.columnId,
    value: p.value,
    config,
    editing: p.editing,
    focused: p.focused,
    readOnly: p.readOnly,
    lines: p.lines,
    width: p.cell.column.getSize(),
  };
  switch (variant) {
    case "long-text":
      return <LongTextCell {...props} />;
    case "number":
      return <NumberCell {...props} />;
    case "url":
      return <UrlCell {...props} />;
    case "checkbox":
      return <CheckboxCell {...props} />;
    case "select":
      return <SelectCell {...props} />;
    case "multi-select":
      return <MultiSelectCell {...props} />;
    case "date":
      return <DateCell {...props} />;
    case "file":
      return <FileCell {...props} />;
    default:
      return <ShortTextCell {...props} />;
  }
}

// variants whose shown value is a single element of the cell, filling its width or (a link, whose target is its text only) as wide as its text
const BARE: ReadonlySet<string> = new Set(["short-text", "long-text", "number", "url", "checkbox", "select", "multi-select", "date"]);

interface PlainLine {
  text: string;
  /** The line's own classes, beside the cell's. */
  look: string;
}

/**
 * The shown value of a variant whose plain look is one line cut with an ellipsis. The cell itself is
 * then that line, centred by its block's alignment as the line's own element was by the cell's: each
 * element that clips its content adds to what every scroll frame paints and sorts into layers.
 */
function plainLine(p: GridCellProps, variant: string, meta: GridColumnMeta | undefined): PlainLine | null {
  const config = meta?.cell;
  if (p.editing || !config) return null;
  switch (variant) {
    case "short-text": {
      const text = shortTextLine({ value: p.value, config, lines: p.lines }, p.rtl);
      return text === null ? null : { text, look: "break-all" };
    }
    case "number":
      return { text: textOf(p.value), look: "text-right tabular-nums" };
    case "select":
      return { text: selectText({ value: p.value, config }), look: "" };
    case "date":
      return { text: dayText(p.value), look: "" };
    default:
      return null;
  }
}

// the wrapper's classes per combination of its states, merged once each rather than per cell and render
const cellClasses = new Map<string, string>();
function cellClass(custom: boolean, line: string | null, p: Pick<GridCellProps, "pinned" | "edge" | "selected" | "cut" | "focused">): string {
  const key = `${custom}|${line}|${p.pinned}|${p.edge}|${p.selected}|${p.cut}|${p.focused}`;
  let classes = cellClasses.get(key);
  if (classes === undefined) {
    classes = cn(
      line === null ? "flex items-center" : `block content-center truncate ${line}`,
      "h-full min-w-0 border-r border-gray-100 px-2 text-sm outline-none dark:border-(--d3)",
      // a host's cells may place their controls over the cell; the grid's own need no layer per cell, which costs at each paint
      custom && !p.pinned && "relative",
      p.pinned && "sticky z-[1] bg-white dark:bg-(--d2)",
      p.edge && p.pinned === "left" && "shadow-[inset_-4px_0_4px_-4px_rgba(0,0,0,0.15)]",
      p.edge && p.pinned === "right" && "shadow-[inset_4px_0_4px_-4px_rgba(0,0,0,0.15)]",
      p.selected && "bg-gray-100 dark:bg-(--d3)",
      p.cut && "opacity-60",
      p.focused && "ring-2 ring-vorn ring-inset",
    );
    cellClasses.set(key, classes);
  }
  return classes;
}

export const GridCell = memo(
  function GridCell(p: GridCellProps) {
    const { actions, rowIndex, columnId } = p;
    const meta = p.cell.column.columnDef.meta as GridColumnMeta | undefined;
    const custom = (meta?.cell?.variant ?? "custom") === "custom";
    const variant = variantOf(meta?.cell?.variant ?? "custom");
    const line = custom ? null : plainLine(p, variant, meta);
    return (
      <div
        role="gridcell"
        data-slot="grid-cell"
        data-row-index={rowIndex}
        data-column-id={columnId}
        data-pinned={p.pinned || undefined}
        data-focused={p.focused || undefined}
        data-editing={p.editing || undefined}
        data-selected={p.selected || undefined}
        data-cut={p.cut || undefined}
        aria-selected={p.selected || undefined}
        tabIndex={p.focused ? 0 : -1}
        style={p.style}
        onClick={(e) => {
          // the custom cells' own controls act for themselves
          if (custom && (e.target as HTMLElement).closest("button, a, input, textarea, [role='button'], [role='checkbox'], [role='combobox']")) return;
          actions.onCellClick(rowIndex, columnId, e);
        }}
        onDoubleClick={() => !custom && actions.startEditing({ rowIndex, columnId })}
        onMouseDown={(e) => {
          if (e.button !== 0 || p.editing) return;
          actions.onCellMouseDown(rowIndex, columnId, e);
        }}
        onMouseEnter={() => actions.onCellMouseEnter(rowIndex, columnId)}
        onMouseUp={() => actions.onCellMouseUp()}
        onContextMenu={(e) => {
          e.preventDefault();
          actions.onCellContextMenu(rowIndex, columnId, { x: e.clientX, y: e.clientY });
        }}
        className={cellClass(custom, line?.look ?? null, p)}
      >
        {/* the plain look of most variants is one element filling the cell by itself: one less per cell drawn */}
        {line ? (
          line.text
        ) : !p.editing && !custom && BARE.has(variant) ? (
          content(p)
        ) : (
          // a custom cell's content fills the cell's height, for the host's controls that stretch over it;
          // the grid's own editor belongs to its record: a row drawn in the same elements starts its own
          <div key={p.editing && !custom ? p.cell.row.id : undefined} data-slot="grid-cell-content" className={custom ? "flex h-full w-full min-w-0 items-center" : "w-full min-w-0"}>
            {content(p)}
          </div>
        )}
      </div>
    );
  },
  (a, b) =>
    a.focused === b.focused &&
    a.editing === b.editing &&
    a.selected === b.selected &&
    a.cut === b.cut &&
    a.readOnly === b.readOnly &&
    a.rowIndex === b.rowIndex &&
    a.cell.row.id === b.cell.row.id &&
    a.columnId === b.columnId &&
    a.version === b.version &&
    Object.is(a.value, b.value) &&
    a.lines === b.lines &&
    a.live === b.live &&
    a.pinned === b.pinned &&
    a.edge === b.edge &&
    a.rtl === b.rtl &&
    a.style === b.style,
);
