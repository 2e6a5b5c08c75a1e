/* eslint-disable react-hooks/refs -- the grid's api hands out its element refs beside its state; the view passes them on as refs and reads them in handlers only */
// The grid drawn from its model: sticky header with column menus, resizing
// and reordering, virtual rows, the status row, the add-row footer and the
// summary footer, the context menu, the paste dialog and the keyboard map.
import { useCallback, useEffect, useMemo, useRef, useState, type CSSProperties, type KeyboardEvent, type ReactNode } from "react";
import { cn } from "../../core/ui";
import { gridKeyAction } from "./model/keyboard-map";
import { ROW_HEIGHTS, SELECT_COLUMN_ID, type GridColumnMeta } from "./model/grid-types";
import { useVirtualRange } from "./grid-virtualizer";
import { sizeVar, type DataGridApi } from "./use-data-grid";
import { useColumnWindow, useWindowedLayout } from "./view/column-window";
import { AddRowFooter, SummaryFooter } from "./view/GridFooters";
import { GridHeader } from "./view/GridHeader";
import { GridContextMenu, PasteDialog } from "./view/GridOverlays";
import { GridRow, type ColumnLayout } from "./view/GridRow";
import { useRowsBeyondViewLater } from "./view/rows-beyond-view";
import { drawsOwnCellsOnly, RowSlots } from "./view/row-slots";
import { DataGridKeyboardShortcuts } from "./view/KeyboardShortcuts";
import { useScrollBackdrop } from "./view/scroll-backdrop";

export interface DataGridProps<T> {
  grid: DataGridApi<T>;
  /** The grid's own scroll height; none with an outer scroll element. */
  height?: number;
  headerStickyTopOffset?: number;
  stretchColumns?: boolean;
  enableColumnReorder?: boolean;
  statusRow?: ReactNode;
  className?: string;
  /** Called when the scroll comes within `nearEndPx` of the end, and after new rows arrive. */
  onNearEnd?: () => void;
  nearEndPx?: number;
  /** Draws the shortcuts dialog (one per page, whatever the number of grids). */
  shortcuts?: boolean;
}

const INSIDE_GRID = "[data-grid-cell-editor], [data-grid-popover], [data-radix-popper-content-wrapper]";

export function DataGrid<T>({ grid, height, headerStickyTopOffset = 0, stretchColumns = false, enableColumnReorder = true, statusRow, className, onNearEnd, nearEndPx = 200, shortcuts = true }: DataGridProps<T>) {
  const { table, actions, store, meta } = grid;
  const rtl = grid.dir === "rtl";
  const visible = table.getVisibleLeafColumns();
  const pinning = table.getState().columnPinning;
  const pinKey = `${visible.map((c) => c.id).join("|")}#${(pinning.left ?? []).join(",")}#${(pinning.right ?? []).join(",")}#${stretchColumns}#${meta.stickyLeftInset ?? 0}`;

  // each column's layout, kept while order, pinning and stretching stay: cells are not drawn again on a resize
  const layout = useMemo<ColumnLayout[]>(() => {
    const left = visible.filter((c) => c.getIsPinned() === "left");
    const right = visible.filter((c) => c.getIsPinned() === "right");
    const center = visible.filter((c) => !c.getIsPinned());
    return [...left, ...center, ...right].map((column) => {
      const pinned = column.getIsPinned();
      const grow = (column.columnDef.meta as GridColumnMeta | undefined)?.grow;
      const stretch = column.id !== SELECT_COLUMN_ID && (stretchColumns ? grow !== false : grow === true);
      const width = `var(${sizeVar("col", column.id)})`;
      const style: CSSProperties = { width, minWidth: width, flex: `${stretch ? 1 : 0} 0 ${width}` };
      if (pinned === "left") style[rtl ? "right" : "left"] = `calc(var(--pin-${column.id.replace(/[^a-zA-Z0-9_-]/g, "_")}) + ${meta.stickyLeftInset ?? 0}px)`;
      if (pinned === "right") style[rtl ? "left" : "right"] = `var(--pin-${column.id.replace(/[^a-zA-Z0-9_-]/g, "_")})`;
      const edge = (pinned === "left" && column.getIsLastColumn("left")) || (pinned === "right" && column.getIsFirstColumn("right"));
      return { id: column.id, style, pinned: pinned || false, edge };
    });
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the layout's inputs are in its key
  }, [pinKey]);

  const pinVars: Record<string, string> = {};
  for (const column of visible) {
    const side = column.getIsPinned();
    if (side) pinVars[`--pin-${column.id.replace(/[^a-zA-Z0-9_-]/g, "_")}`] = `${side === "left" ? column.getStart("left") : column.getAfter("right")}px`;
  }

  // a press outside the grid drops its focus and selection; presses in its editors and popovers are inside
  useEffect(() => {
    const onPress = (event: PointerEvent) => {
      const target = event.target as HTMLElement | null;
      if (!target || grid.gridRef.current?.contains(target) || target.closest(INSIDE_GRID)) return;
      const state = store.get();
      if (state.focusedCell || state.selectionState.selectedCells.size > 0) actions.pressOutside();
    };
    const onUp = () => actions.onCellMouseUp();
    document.addEventListener("pointerdown", onPress);
    document.addEventListener("mouseup", onUp);
    return () => {
      document.removeEventListener("pointerdown", onPress);
      document.removeEventListener("mouseup", onUp);
    };
  }, [grid.gridRef, store, actions]);

  const onKeyDownCapture = (event: KeyboardEvent) => {
    // Escape clears a selection before an editor sees it
    if (event.key === "Escape" && store.get().selectionState.selectedCells.size > 0) {
      event.preventDefault();
      event.stopPropagation();
      actions.clearSelection();
    }
  };

  const onKeyDown = (event: KeyboardEvent) => {
    const state = store.get();
    const target = event.target as HTMLElement;
    // keys typed into a host control inside a custom cell stay there
    if (!state.editingCell && target !== event.currentTarget && target.matches("input, textarea, [contenteditable='true']")) return;
    const focusedColumn = state.focusedCell ? table.getColumn(state.focusedCell.columnId) : undefined;
    const variant = (focusedColumn?.columnDef.meta as GridColumnMeta | undefined)?.cell?.variant;
    const action = gridKeyAction(event, {
      editing: state.editingCell !== null,
      searchOpen: state.searchOpen,
      enableSearch: grid.search !== null,
      readOnly: grid.readOnly,
      enablePaste: grid.enablePaste,
      rtl,
      focusedIsCheckbox: variant === "checkbox",
    });
    if (!action) return;
    // a custom cell edits with its own controls; the grid only moves over it
    if (action.type === "edit-start" && (!variant || variant === "custom")) return;
    if (!state.focusedCell && action.type !== "search-open" && action.type !== "select-all" && action.type !== "escape") {
      if (action.type !== "move") return;
    }
    event.preventDefault();
    event.stopPropagation();
    const focused = state.focusedCell;
    switch (action.type) {
      case "search-open":
        store.set("searchOpen", true);
        return;
      case "search-close":
        grid.search?.onSearchOpenChange(false);
        return;
      case "swallow":
        return;
      case "edit-stop":
        actions.stopEditing(action.move === "down" ? { moveToNextRow: true } : action.move ? { direction: action.move } : {});
        return;
      case "select-all":
        actions.selectAll();
        return;
      case "copy":
        void actions.copy();
        return;
      case "cut":
        void actions.cut();
        return;
      case "paste":
        void actions.paste();
        return;
      case "delete-rows":
        void actions.deleteRows();
        return;
      case "clear":
        actions.clear();
        return;
      case "edit-start":
        if (focused) actions.startEditing(focused, action.initial);
        return;
      case "toggle":
        if (focused) {
          const row = grid.rows[focused.rowIndex];
          if (row) actions.applyUpdates({ rowIndex: focused.rowIndex, columnId: focused.columnId, value: row.getValue(focused.columnId) !== true });
        }
        return;
      case "insert-row":
        void actions.insertRow();
        return;
      case "move":
        actions.move(action.to, action.extend);
        return;
      case "escape":
        actions.escape();
        return;
    }
  };

  useScrollBackdrop(grid.gridRef, !grid.hasCustomScroll);

  // more rows are asked for near the end of the scroll, and while the rows do not fill the area
  const scroller = useRef<HTMLElement | null>(null);
  useEffect(() => {
    const el = grid.hasCustomScroll ? null : grid.gridRef.current;
    scroller.current = el;
    if (!el || !onNearEnd) return;
    const check = () => {
      if (el.scrollHeight - el.scrollTop - el.clientHeight <= nearEndPx) onNearEnd();
    };
    check();
    el.addEventListener("scroll", check, { passive: true });
    return () => el.removeEventListener("scroll", check);
  }, [grid.gridRef, grid.hasCustomScroll, onNearEnd, nearEndPx, grid.rows.length]);

  const rowCount = grid.rows.length + 1 + (grid.onRowAdd ? 1 : 0) + (statusRow ? 1 : 0);
  const showSummary = !meta.hideSummaryRow && meta.enableSummaries !== false && meta.columnSummaries !== undefined;

  // the header and the summary footer draw again when what they show changes, not on every page of rows
  const live = useRef(grid);
  live.current = grid;
  const state = table.getState();
  const selectColumn = visible.find((c) => c.id === SELECT_COLUMN_ID);
  const selectHeader = selectColumn?.columnDef.header;
  // the grid's own select-all box reads the rows; a host's own header reads what it needs itself
  const selectAllReadsRows = selectColumn !== undefined && !(typeof selectHeader === "function" && selectHeader.length > 0);
  const headerDeps = [
    layout,
    enableColumnReorder,
    grid.dir,
    table.options.columns,
    state.sorting,
    state.columnPinning,
    state.columnSizing,
    state.columnOrder,
    state.columnVisibility,
    grid.rowSelection,
    selectAllReadsRows ? grid.rows : null,
    meta.columnSummaries,
    meta.enableSummaries,
    meta.hideSummaryRow,
    meta.onColumnSummaryChange !== undefined,
    meta.columnHeaderClassName,
  ];
  const summarised = meta.columnSummaries !== undefined && Object.values(meta.columnSummaries).some((type) => type !== "none");
  const footerDeps = [layout, table.options.columns, meta.columnSummaries, summarised ? grid.rows : null];

  return (
    <div
      ref={grid.gridRef}
      role="grid"
      aria-label="Data grid"
      aria-rowcount={rowCount}
      aria-colcount={visible.length}
      data-slot="grid"
      tabIndex={0}
      dir={grid.dir}
      onKeyDownCapture={onKeyDownCapture}
      onKeyDown={onKeyDown}
      style={{ ...grid.columnSizeVars, ...pinVars, "--grid-header-top": `${headerStickyTopOffset}px`, ...(grid.hasCustomScroll ? {} : { height, overflow: "auto" }) } as CSSProperties}
      className={cn("relative flex flex-col text-sm outline-none select-none", !meta.hideOuterBorders && "rounded-md border border-gray-200 dark:border-(--d3)", className)}
    >
      <GridHeader grid={grid} live={live} layout={layout} enableReorder={enableColumnReorder} deps={headerDeps} />
      <GridBody grid={grid} layout={layout} />
      {statusRow && (
        <div role="row" data-slot="grid-status-row" className="w-full shrink-0">
          {statusRow}
        </div>
      )}
      {grid.onRowAdd && (
        <div role="rowgroup" data-slot="grid-footer" className="shrink-0">
          <AddRowFooter onRowAdd={grid.onRowAdd} />
        </div>
      )}
      {showSummary && <SummaryFooter grid={grid} live={live} layout={layout} deps={footerDeps} />}
      <GridContextMenu grid={grid} />
      <PasteDialog grid={grid} />
      {shortcuts && <DataGridKeyboardShortcuts enableSearch={grid.search !== null} />}
    </div>
  );
}

/** The virtual rows: the only part drawn again as the grid scrolls. */
function GridBody<T>({ grid, layout: allColumns }: { grid: DataGridApi<T>; layout: ColumnLayout[] }) {
  const { virtualizer, meta, table } = grid;
  useVirtualRange(virtualizer);
  const pinnedLeft = table.getLeftTotalSize();
  const sizes = table.getCenterLeafColumns().map((c) => c.getSize());
  const window = useColumnWindow({
    scroller: useCallback(() => (grid.hasCustomScroll ? grid.scrollElement : grid.gridRef.current), [grid.hasCustomScroll, grid.scrollElement, grid.gridRef]),
    grid: useCallback(() => grid.gridRef.current, [grid.gridRef]),
    sizes,
    pinnedLeft,
    // columns are left out only once they overflow the view, where stretched ones have no room to grow;
    // a grid far from the view draws no rows to fit
    enabled: grid.dir === "ltr" && virtualizer.options.enabled,
  });
  const layout = useWindowedLayout(allColumns, window);
  const rowHeight = ROW_HEIGHTS[grid.rowHeight];
  const activeUuid = meta.activeCardUuid;
  const items = virtualizer.getVirtualItems();
  const { globalFilter, sorting, columnFilters } = table.getState();
  const order = useMemo(() => [globalFilter, sorting, columnFilters], [globalFilter, sorting, columnFilters]);
  const { focusedCell, editingCell } = grid.store.get();
  const [slots] = useState(() => new RowSlots());
  const inSlots = drawsOwnCellsOnly(table.getVisibleLeafColumns() as never);
  const drawnNow = useRowsBeyondViewLater(grid.rows, order, virtualizer.range, [focusedCell?.rowIndex, editingCell?.rowIndex], inSlots);
  return (
    // a grid far from the view has no virtual rows, yet keeps its height
    <div role="rowgroup" data-slot="grid-body" className="relative w-full min-w-fit shrink-0" style={{ height: virtualizer.options.enabled ? virtualizer.getTotalSize() : grid.rows.length * rowHeight.px }}>
      {(inSlots ? slots.place(items) : items.map((item) => ({ item, key: item.key }))).map(({ item, key }) => {
        const listed = grid.rows[item.index];
        const row = listed && drawnNow(item.index, listed);
        if (!row) return null;
        const original = row.original as { uuid?: unknown; card?: { uuid?: unknown } };
        const uuid = original.uuid ?? original.card?.uuid;
        return (
          <GridRow
            key={key}
            row={row as never}
            rowIndex={item.index}
            top={item.start - grid.scrollMargin}
            height={rowHeight.px}
            lines={rowHeight.lines}
            version={meta.getRowVersion ? meta.getRowVersion(row.original) : row.original}
            layout={layout}
            store={grid.store}
            actions={grid.actions}
            readOnly={grid.readOnly}
            rowSelected={grid.rowSelection[row.id] === true}
            active={activeUuid != null && activeUuid !== "" && uuid === activeUuid}
            plainUntilLive={meta.plainUntilLive === true}
            ownCellsOnly={inSlots}
            rtl={grid.dir === "rtl"}
            attributes={meta.rowAttributes?.(row.original)}
          />
        );
      })}
    </div>
  );
}
