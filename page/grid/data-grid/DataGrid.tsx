import { flexRender, type Header, type Row, type Table } from "@tanstack/react-table";
import { useVirtualizer } from "@tanstack/react-virtual";
import { memo, useCallback, useEffect, useRef, useState, type CSSProperties, type MouseEvent, type ReactElement } from "react";
import { Checkbox, cn, ContextMenu, ContextMenuContent, ContextMenuItem, ContextMenuSeparator, ContextMenuTrigger } from "../../core/ui";
import { SELECT_COLUMN_ID, type DataGridMeta, type GridColumnMeta, type GridMenuItem } from "./use-data-grid";

export interface DataGridProps<T> {
  table: Table<T>;
  height: number;
  rowHeight?: number;
  /** Called when the scroll comes within `nearEndPx` of the end, and after new rows arrive. */
  onNearEnd?: () => void;
  nearEndPx?: number;
  ariaLabel?: string;
}

function widthOf<T>(header: Pick<Header<T, unknown>, "column">): CSSProperties {
  const meta = header.column.columnDef.meta as GridColumnMeta | undefined;
  const size = header.column.getSize();
  const min = header.column.columnDef.minSize;
  // a growing column also gives way down to its least width when the grid is narrow
  return meta?.grow ? { flex: `1 1 ${size}px`, minWidth: min } : { flex: `0 0 ${size}px`, minWidth: min ?? size };
}

interface GridRowProps<T> {
  row: Row<T>;
  top: number;
  height: number;
  index: number;
  selected: boolean;
  active: boolean;
  onMenu: (row: Row<T>, event: MouseEvent) => void;
  /** The table's columns: new ones draw the row again. */
  columns: unknown;
}

/** One row; drawn again only when it, its place or its marks change, not on every scrolled frame. */
const GridRow = memo(function GridRow<T>({ row, top, height, index, selected, active, onMenu }: GridRowProps<T>) {
  return (
    <div
      role="row"
      aria-rowindex={index + 1}
      aria-selected={selected}
      data-row-id={row.id}
      data-active={active || undefined}
      onContextMenu={(event) => onMenu(row, event)}
      className={cn(
        "group absolute inset-x-0 top-0 flex items-center border-b border-gray-100 hover:bg-gray-50 dark:border-(--d3) dark:hover:bg-(--d2)",
        selected && "bg-violet-50 dark:bg-(--d2)",
        active && "bg-violet-100 dark:bg-(--d3)",
      )}
      style={{ transform: `translateY(${top}px)`, height }}
    >
      {row.getVisibleCells().map((cell) => (
        <div key={cell.id} role="gridcell" style={widthOf(cell)} className="flex h-full min-w-0 items-center px-2">
          {cell.column.id === SELECT_COLUMN_ID ? (
            <Checkbox
              aria-label="select row"
              className={cn("opacity-0 group-hover:opacity-100 focus-visible:opacity-100", selected && "opacity-100")}
              checked={selected}
              onCheckedChange={(value) => row.toggleSelected(value === true)}
            />
          ) : (
            flexRender(cell.column.columnDef.cell, cell.getContext())
          )}
        </div>
      ))}
    </div>
  );
}) as <T>(props: GridRowProps<T>) => ReactElement;

interface GridBodyProps<T> {
  rows: Row<T>[];
  height: number;
  rowHeight: number;
  activeCardUuid: string | null | undefined;
  /** Rows ticked, by id: the marks of the rows drawn. */
  selection: Record<string, boolean>;
  onMenu: (row: Row<T>, event: MouseEvent) => void;
  onNearEnd?: () => void;
  nearEndPx: number;
  columns: unknown;
}

/** The scrolled rows; a scroll redraws this part only. */
function GridBody<T>({ rows, height, rowHeight, activeCardUuid, selection, onMenu, onNearEnd, nearEndPx, columns }: GridBodyProps<T>) {
  const scroller = useRef<HTMLDivElement>(null);
  // eslint-disable-next-line react-hooks/incompatible-library -- the virtualiser hands back functions by design
  const virtualizer = useVirtualizer({ count: rows.length, getScrollElement: () => scroller.current, estimateSize: () => rowHeight, overscan: 8, getItemKey: (index) => rows[index]?.id ?? index });

  const checkEnd = () => {
    const box = scroller.current;
    if (box && onNearEnd && box.scrollHeight - box.scrollTop - box.clientHeight <= nearEndPx) onNearEnd();
  };
  // rows that do not fill the area yet ask for more as well
  useEffect(checkEnd, [rows.length, height]); // eslint-disable-line react-hooks/exhaustive-deps

  return (
    <ContextMenuTrigger asChild>
      <div ref={scroller} data-slot="data-grid-scroller" className="overflow-auto" style={{ height }} onScroll={checkEnd}>
        <div style={{ height: virtualizer.getTotalSize(), position: "relative" }}>
          {virtualizer.getVirtualItems().map((item) => {
            const row = rows[item.index]!;
            return (
              <GridRow
                key={item.key}
                row={row}
                index={item.index}
                top={item.start}
                height={rowHeight}
                selected={selection[row.id] === true}
                active={activeCardUuid != null && (row.original as { uuid?: unknown }).uuid === activeCardUuid}
                onMenu={onMenu}
                columns={columns}
              />
            );
          })}
        </div>
      </div>
    </ContextMenuTrigger>
  );
}

/**
 * The virtualised grid: only the rows in view (and a few around) are in the
 * page, whatever the number loaded. A check column ticks rows; a right click
 * acts on the ticked rows, or on the clicked one when none is ticked.
 */
export function DataGrid<T extends object>({ table, height, rowHeight = 40, onNearEnd, nearEndPx = 200, ariaLabel }: DataGridProps<T>) {
  const rows = table.getRowModel().rows;
  const meta = (table.options.meta ?? {}) as DataGridMeta<T>;
  const [menuItems, setMenuItems] = useState<GridMenuItem[]>([]);
  const { getContextMenuItems } = meta;

  const onMenu = useCallback(
    (row: Row<T>, event: MouseEvent) => {
      const ticked = table.getSelectedRowModel().rows;
      const items = getContextMenuItems?.({ rows: ticked.length > 0 ? ticked : [row] }) ?? [];
      if (items.length === 0) event.preventDefault();
      setMenuItems(items);
    },
    [table, getContextMenuItems],
  );

  const headerGroup = table.getHeaderGroups()[0];
  const allTicked = table.getIsAllRowsSelected();
  const someTicked = table.getIsSomeRowsSelected();

  return (
    <div role="grid" aria-label={ariaLabel} aria-rowcount={rows.length} data-slot="data-grid" className="flex flex-col text-sm">
      <div role="row" className="flex border-b border-gray-200 font-medium text-gray-500 dark:border-(--d3)">
        {headerGroup?.headers.map((header) => (
          <div key={header.id} role="columnheader" style={widthOf(header)} className="flex h-9 items-center px-2">
            {header.column.id === SELECT_COLUMN_ID ? (
              <Checkbox
                aria-label="select all"
                checked={allTicked ? true : someTicked ? "indeterminate" : false}
                onCheckedChange={(value) => table.toggleAllRowsSelected(value === true)}
              />
            ) : (
              flexRender(header.column.columnDef.header, header.getContext())
            )}
          </div>
        ))}
      </div>
      <ContextMenu>
        <GridBody
          rows={rows}
          height={height}
          rowHeight={rowHeight}
          activeCardUuid={meta.activeCardUuid}
          selection={table.getState().rowSelection}
          onMenu={onMenu}
          onNearEnd={onNearEnd}
          nearEndPx={nearEndPx}
          columns={table.options.columns}
        />
        {menuItems.length > 0 && (
          <ContextMenuContent>
            {menuItems.map((item) => (
              <div key={item.key}>
                {item.separatorBefore && <ContextMenuSeparator />}
                <ContextMenuItem
                  disabled={item.disabled}
                  onSelect={item.onSelect}
                  className={cn(item.variant === "destructive" && "text-red-600 focus:text-red-600", item.className)}
                >
                  {item.icon}
                  {item.label}
                </ContextMenuItem>
              </div>
            ))}
          </ContextMenuContent>
        )}
      </ContextMenu>
    </div>
  );
}
