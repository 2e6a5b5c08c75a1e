import { flexRender, type Header, type Row, type Table } from "@tanstack/react-table";
import { useVirtualizer } from "@tanstack/react-virtual";
import { useEffect, useRef, useState, type CSSProperties, type MouseEvent } from "react";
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

/**
 * The virtualised grid: only the rows in view (and a few around) are in the
 * page, whatever the number loaded. A check column ticks rows; a right click
 * acts on the ticked rows, or on the clicked one when none is ticked.
 */
export function DataGrid<T extends object>({ table, height, rowHeight = 40, onNearEnd, nearEndPx = 200, ariaLabel }: DataGridProps<T>) {
  const scroller = useRef<HTMLDivElement>(null);
  const rows = table.getRowModel().rows;
  const meta = (table.options.meta ?? {}) as DataGridMeta<T>;
  const [menuItems, setMenuItems] = useState<GridMenuItem[]>([]);
  // eslint-disable-next-line react-hooks/incompatible-library -- the virtualiser hands back functions by design
  const virtualizer = useVirtualizer({ count: rows.length, getScrollElement: () => scroller.current, estimateSize: () => rowHeight, overscan: 8 });

  const checkEnd = () => {
    const box = scroller.current;
    if (box && onNearEnd && box.scrollHeight - box.scrollTop - box.clientHeight <= nearEndPx) onNearEnd();
  };
  // rows that do not fill the area yet ask for more as well
  useEffect(checkEnd, [rows.length, height]); // eslint-disable-line react-hooks/exhaustive-deps

  const openMenu = (row: Row<T>) => (event: MouseEvent) => {
    const ticked = table.getSelectedRowModel().rows;
    const items = meta.getContextMenuItems?.({ rows: ticked.length > 0 ? ticked : [row] }) ?? [];
    if (items.length === 0) event.preventDefault();
    setMenuItems(items);
  };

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
        <ContextMenuTrigger asChild>
          <div ref={scroller} data-slot="data-grid-scroller" className="overflow-auto" style={{ height }} onScroll={checkEnd}>
            <div style={{ height: virtualizer.getTotalSize(), position: "relative" }}>
              {virtualizer.getVirtualItems().map((item) => {
                const row = rows[item.index]!;
                const active = meta.activeCardUuid != null && (row.original as { uuid?: unknown }).uuid === meta.activeCardUuid;
                return (
                  <div
                    key={row.id}
                    role="row"
                    aria-rowindex={item.index + 1}
                    aria-selected={row.getIsSelected()}
                    data-row-id={row.id}
                    data-active={active || undefined}
                    onContextMenu={openMenu(row)}
                    className={cn(
                      "group absolute inset-x-0 flex items-center border-b border-gray-100 hover:bg-gray-50 dark:border-(--d3) dark:hover:bg-(--d2)",
                      row.getIsSelected() && "bg-violet-50 dark:bg-(--d2)",
                      active && "bg-violet-100 dark:bg-(--d3)",
                    )}
                    style={{ top: item.start, height: rowHeight }}
                  >
                    {row.getVisibleCells().map((cell) => (
                      <div key={cell.id} role="gridcell" style={widthOf(cell)} className="flex h-full min-w-0 items-center px-2">
                        {cell.column.id === SELECT_COLUMN_ID ? (
                          <Checkbox
                            aria-label="select row"
                            className={cn("opacity-0 group-hover:opacity-100 focus-visible:opacity-100", row.getIsSelected() && "opacity-100")}
                            checked={row.getIsSelected()}
                            onCheckedChange={(value) => row.toggleSelected(value === true)}
                          />
                        ) : (
                          flexRender(cell.column.columnDef.cell, cell.getContext())
                        )}
                      </div>
                    ))}
                  </div>
                );
              })}
            </div>
          </div>
        </ContextMenuTrigger>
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
