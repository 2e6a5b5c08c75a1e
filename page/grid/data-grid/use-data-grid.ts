// The grid's engine: the host's rows and columns as a table model (sorting,
// text filter, column order, pinning, sizing, visibility), with the store of
// focus, selection and editing, the actions on them, and the virtual rows.
import {
  useReactTable,
  type ColumnDef,
  type ColumnOrderState,
  type FilterFn,
  type OnChangeFn,
  type Row,
  type RowSelectionState,
  type Table,
} from "@tanstack/react-table";
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode, type RefObject } from "react";
import { useTranslation } from "react-i18next";
import { toast } from "../../core/ui/toast";
import { createGridActions, type GridActions, type GridHostCallbacks, type RowAddAnswer } from "./model/grid-actions";
import { createGridStore, useGridSelector, type GridStore } from "./model/grid-store";
import { isNavigableColumn, ROW_HEIGHTS, SELECT_COLUMN_ID, type CellPosition, type CellUpdate, type ColumnSummaryType, type GridColumnMeta, type GridState, type RowHeight } from "./model/grid-types";
import { reusingCoreRowModel } from "./model/row-model";
import { sortedRowModel } from "./model/sorted-rows";
import { makeSearchFilter, prepareSearchTexts, searchColumnsOf, searchingRowModel, type SearchColumns } from "./model/search-rows";
import { useGridVirtualizer, type GridVirtualizer } from "./grid-virtualizer";
import { watchRowsOffset } from "./rows-offset";
import { followScroll } from "./area-scroll";

export { SELECT_COLUMN_ID };
export type { GridColumnMeta };

export interface GridMenuItem {
  key: string;
  label: string;
  icon?: ReactNode;
  disabled?: boolean;
  onSelect: () => void;
  variant?: "default" | "destructive";
  className?: string;
  separatorBefore?: boolean;
}

export interface ContextMenuContext<T> {
  rowIndices: number[];
  rows: T[];
  close: () => void;
  openRow: () => void;
  deleteRows: () => void;
  moveRows: () => void;
  copyCells: () => void;
}

/** Display switches and host hooks the view and the cells read. */
export interface DataGridMeta<T> {
  activeCardUuid?: string | null;
  getContextMenuItems?: (context: ContextMenuContext<T>) => GridMenuItem[];
  columnSummaries?: Record<string, ColumnSummaryType>;
  onColumnSummaryChange?: (columnId: string, type: ColumnSummaryType) => void;
  onColumnVisibilityChange?: (columnId: string, visible: boolean) => void;
  onDataUpdate?: (updates: CellUpdate[]) => void;
  getRowVersion?: (row: T) => string;
  /** Rows draw their cells plain until the pointer or the focus reaches them. */
  plainUntilLive?: boolean;
  /** Attributes a host puts on a row's element. */
  rowAttributes?: (row: T) => Record<string, string | undefined>;
  hideOuterBorders?: boolean;
  hideHeaderDivider?: boolean;
  hideColumnDividers?: boolean;
  hideSummaryRow?: boolean;
  highlightWholeRowOnHover?: boolean;
  enableSummaries?: boolean;
  stickyLeftInset?: number;
  columnHeaderClassName?: string;
}

export interface DataGridOptions<T> extends Omit<GridHostCallbacks<T>, "setRowSelection" | "metaOnDataUpdate"> {
  data: T[];
  columns: ColumnDef<T, unknown>[];
  getRowId: (row: T) => string;
  overscan?: number;
  rowHeight?: RowHeight;
  dir?: "ltr" | "rtl";
  initialState?: Partial<GridState> & { columnPinning?: { left?: string[]; right?: string[] }; columnVisibility?: Record<string, boolean> };
  state?: { columnOrder?: ColumnOrderState };
  onColumnOrderChange?: (order: ColumnOrderState) => void;
  /** An outer element that scrolls instead of the grid. */
  customScrollElement?: HTMLElement | null;
  enableSearch?: boolean;
  autoFocus?: boolean | CellPosition;
  /** The host keeps the row selection itself. */
  rowSelection?: RowSelectionState;
  onRowSelectionChange?: OnChangeFn<RowSelectionState>;
  meta?: DataGridMeta<T>;
}

export interface GridSearch {
  searchQuery: string;
  searchOpen: boolean;
  filteredCount: number;
  totalCount: number;
  onSearchOpenChange: (open: boolean) => void;
  onSearchQueryChange: (query: string) => void;
  /** Applies the query as the table's filter. */
  onSearch: (query: string) => void;
}

export interface DataGridApi<T> {
  table: Table<T>;
  store: GridStore;
  actions: GridActions;
  gridRef: RefObject<HTMLDivElement | null>;
  headerRef: RefObject<HTMLDivElement | null>;
  footerRef: RefObject<HTMLDivElement | null>;
  rowElements: Map<number, HTMLElement>;
  dir: "ltr" | "rtl";
  meta: DataGridMeta<T>;
  virtualizer: GridVirtualizer;
  rows: Row<T>[];
  search: GridSearch | null;
  columnSizeVars: Record<string, string>;
  rowHeight: RowHeight;
  rowHeightPx: number;
  scrollMargin: number;
  readOnly: boolean;
  rowSelection: RowSelectionState;
  enableRowSelection: boolean;
  onRowAdd?: () => void;
  onRowHeightChange: (height: RowHeight) => void;
  hasCustomScroll: boolean;
  /** The element that scrolls the rows: the host's outer one, else the grid. */
  scrollElement: HTMLElement | null;
  enablePaste: boolean;
  openRow?: (index: number) => void;
  moveRows?: (indices: number[]) => void;
  canDeleteRows: boolean;
}

const sizeVar = (prefix: "header" | "col", id: string) => `--${prefix}-${id.replace(/[^a-zA-Z0-9_-]/g, "_")}-size`;
export { sizeVar };

// the records behind the shown rows, once per row list: a copy asks for them per cell
const originals = new WeakMap<readonly Row<unknown>[], unknown[]>();
function originalsOf<T>(rows: readonly Row<T>[]): T[] {
  let list = originals.get(rows);
  if (!list) originals.set(rows, (list = rows.map((r) => r.original)));
  return list as T[];
}

const nextFrame = (work: () => void) => requestAnimationFrame(() => work());
/** The grid counts as at rest this long after its last scroll event. */
const SCROLL_REST_MS = 200;

/**
 * Whether the grid is within one screen of the view of the outer area that
 * scrolls it (always, when it scrolls itself): a page of many grids in one
 * area keeps the far ones still as it scrolls.
 */
function useNearOuterArea(gridRef: RefObject<HTMLDivElement | null>, outer: HTMLElement | null): boolean {
  const [near, setNear] = useState(true);
  useEffect(() => {
    const el = gridRef.current;
    if (!outer || !el || typeof IntersectionObserver === "undefined") return;
    const observer = new IntersectionObserver((entries) => setNear(entries.at(-1)?.isIntersecting ?? true), { root: outer, rootMargin: "100% 0px" });
    observer.observe(el);
    return () => {
      observer.disconnect();
      setNear(true);
    };
  }, [gridRef, outer]);
  return near;
}

/** `rows`, or the last list handed in while the new one holds the same ids in the same order. */
function useSameIds<T>(rows: Row<T>[]): Row<T>[] {
  const kept = useRef(rows);
  /* eslint-disable react-hooks/refs -- a cache of equal content: every render leaves it holding its own rows' ids */
  const last = kept.current;
  if (last !== rows && (last.length !== rows.length || last.some((row, i) => row.id !== rows[i]!.id))) kept.current = rows;
  return kept.current;
  /* eslint-enable react-hooks/refs */
}

export function useDataGrid<T>(options: DataGridOptions<T>): DataGridApi<T> {
  const { t } = useTranslation();
  const [store] = useState(() => createGridStore(options.initialState));
  const gridRef = useRef<HTMLDivElement | null>(null);
  const headerRef = useRef<HTMLDivElement | null>(null);
  const footerRef = useRef<HTMLDivElement | null>(null);
  const [rowElements] = useState(() => new Map<number, HTMLElement>());
  const dir = options.dir ?? "ltr";
  const readOnly = options.readOnly === true;
  const enableRowSelection = options.enableRowSelection === true;

  const sorting = useGridSelector(store, (s) => s.sorting);
  const columnFilters = useGridSelector(store, (s) => s.columnFilters);
  const rowHeight = useGridSelector(store, (s) => (options.rowHeight && s.rowHeight === "short" ? options.rowHeight : s.rowHeight));
  const storedRowSelection = useGridSelector(store, (s) => s.rowSelection);
  const rowSelection = options.rowSelection ?? storedRowSelection;
  const [globalFilter, setGlobalFilter] = useState("");
  const [columnOrder, setColumnOrder] = useState<ColumnOrderState>([]);
  // the selection column stays at the left edge, before whatever else is pinned there
  const [columnPinning, setColumnPinning] = useState(() => ({
    left: options.enableRowSelection
      ? [SELECT_COLUMN_ID, ...(options.initialState?.columnPinning?.left ?? []).filter((id) => id !== SELECT_COLUMN_ID)]
      : (options.initialState?.columnPinning?.left ?? []),
    right: options.initialState?.columnPinning?.right ?? [],
  }));
  const [columnVisibility, setColumnVisibility] = useState<Record<string, boolean>>(options.initialState?.columnVisibility ?? {});
  const [columnSizing, setColumnSizing] = useState<Record<string, number>>({});

  const columns = useMemo<ColumnDef<T, unknown>[]>(() => {
    if (!enableRowSelection || options.columns.some((c) => c.id === SELECT_COLUMN_ID)) return options.columns;
    return [{ id: SELECT_COLUMN_ID, size: 40, minSize: 40, enableResizing: false, enableSorting: false, enableHiding: false, meta: { grow: false }, header: () => null, cell: () => null }, ...options.columns];
  }, [options.columns, enableRowSelection]);

  const [coreRowModel] = useState(() => reusingCoreRowModel<T>());
  const tableRef = useRef<Table<T> | null>(null);
  const searchableColumns = () => (tableRef.current?.getVisibleLeafColumns() ?? []).filter((c) => isNavigableColumn(c.id));
  const searchableIds = () => searchableColumns().map((c) => c.id);
  // one set of searchable columns while they stay the same, which names the rows' texts
  const searchColumns = useRef<SearchColumns>(searchColumnsOf([]));
  const searchable = () => {
    const next = searchColumnsOf(searchableColumns() as never);
    if (next.key !== searchColumns.current.key || next.read.some((read, i) => read !== searchColumns.current.read[i])) searchColumns.current = next;
    return searchColumns.current;
  };
  const [searchFilter] = useState(() => makeSearchFilter(searchable));
  const [filteredRowModel] = useState(() => searchingRowModel<T>(searchable));
  const latest = useRef(options);
  useLayoutEffect(() => {
    latest.current = options;
  });

  // eslint-disable-next-line react-hooks/incompatible-library -- the table hands back functions by design
  const table = useReactTable<T>({
    data: options.data,
    columns,
    getRowId: options.getRowId,
    getCoreRowModel: coreRowModel,
    getSortedRowModel: sortedRowModel(),
    getFilteredRowModel: filteredRowModel,
    globalFilterFn: searchFilter as FilterFn<T>,
    getColumnCanGlobalFilter: (column) => column.id === searchableIds()[0],
    enableMultiSort: true,
    // the rows are never paged: the page index the table would reset after each new row model (every
    // keystroke of the filter, every sort and edit) would only draw the whole grid a second time
    autoResetPageIndex: false,
    enableRowSelection,
    columnResizeMode: "onChange",
    defaultColumn: { minSize: 60, maxSize: 2000 },
    state: {
      sorting,
      columnFilters: columnFilters as { id: string; value: unknown }[],
      globalFilter,
      rowSelection,
      columnOrder: options.state?.columnOrder ?? columnOrder,
      columnPinning,
      columnVisibility,
      columnSizing,
    },
    onSortingChange: (change) => store.set("sorting", (now) => (typeof change === "function" ? change(now) : change)),
    onColumnFiltersChange: (change) => store.set("columnFilters", (now) => (typeof change === "function" ? change(now as never) : change)),
    onRowSelectionChange: (change) => {
      const next = typeof change === "function" ? change(rowSelection) : change;
      if (latest.current.onRowSelectionChange) latest.current.onRowSelectionChange(next);
      else store.set("rowSelection", next);
    },
    onColumnOrderChange: (change) => {
      const next = typeof change === "function" ? change(latest.current.state?.columnOrder ?? columnOrder) : change;
      setColumnOrder(next);
      latest.current.onColumnOrderChange?.(next);
    },
    onColumnPinningChange: setColumnPinning as never,
    onColumnVisibilityChange: setColumnVisibility,
    onColumnSizingChange: setColumnSizing,
    meta: options.meta,
  });

  tableRef.current = table;
  const rows = table.getRowModel().rows;
  // the rows' search texts are made ahead while the page is idle, once per change of the rows or columns
  const coreRows = table.getCoreRowModel().rows as Row<unknown>[];
  const searchKey = options.enableSearch ? searchable().key : null;
  const searchPrepared = useRef(false);
  const scrolledAt = useRef(-Infinity);
  useEffect(() => {
    if (searchKey === null) return;
    const first = !searchPrepared.current;
    searchPrepared.current = true;
    return prepareSearchTexts(coreRows, searchColumns.current, { first, atRest: () => performance.now() - scrolledAt.current > SCROLL_REST_MS });
  }, [coreRows, searchKey]);
  const liveRows = useRef(rows);
  const liveColumns = useRef<string[]>([]);
  useLayoutEffect(() => {
    liveRows.current = rows;
    liveColumns.current = table.getVisibleLeafColumns().map((c) => c.id);
  });

  // virtual rows, against the grid or the host's outer scroll element
  const [scrollMargin, setScrollMargin] = useState(0);
  const outer = options.customScrollElement ?? null;
  useEffect(() => {
    const scroller = outer ?? gridRef.current;
    if (scroller) return followScroll(scroller, () => void (scrolledAt.current = performance.now()));
  }, [outer]);
  useLayoutEffect(() => {
    if (!outer) return;
    return watchRowsOffset(outer, () => gridRef.current?.querySelector<HTMLElement>('[data-slot="grid-body"]') ?? null, setScrollMargin);
  }, [outer]);

  const near = useNearOuterArea(gridRef, outer);
  const rowHeightPx = ROW_HEIGHTS[rowHeight].px;
  // stable between scrolls and while the rows keep their ids in order (a filter keystroke every row
  // still matches, an edit): a new key function makes the virtualiser place every row again
  const keyed = useSameIds(rows);
  const getItemKey = useCallback((index: number) => keyed[index]?.id ?? index, [keyed]);
  const estimateSize = useCallback(() => rowHeightPx, [rowHeightPx]);
  const virtualizer = useGridVirtualizer({
    count: rows.length,
    getScrollElement: () => outer ?? gridRef.current,
    estimateSize,
    overscan: options.overscan ?? 6,
    scrollMargin: outer ? scrollMargin : 0,
    // a shared outer area: a grid drawn later starts from where it is, never scrolls it back
    initialOffset: () => outer?.scrollTop ?? 0,
    getItemKey,
    // a grid far from the view of a shared outer area draws no rows and does not follow its scroll
    enabled: near,
  });
  useEffect(() => {
    const frame = requestAnimationFrame(() => virtualizer.measure());
    return () => cancelAnimationFrame(frame);
  }, [virtualizer, rowHeightPx]);

  const scrollRef = useRef<(cell: CellPosition, how: "nearest" | "center" | "press") => void>(() => {});
  const [actions] = useState(() =>
    createGridActions<T>({
      store,
      data: () => latest.current.data,
      rows: () => originalsOf(liveRows.current),
      rowIdOf: (row) => latest.current.getRowId(row),
      columnIds: () => liveColumns.current,
      metaOf: (id) => table.getColumn(id)?.columnDef.meta as GridColumnMeta | undefined,
      readerOf: (id) => {
        const column = table.getColumn(id);
        if (!column) return () => undefined;
        const def = column.columnDef as { accessorFn?: (row: T, index: number) => unknown; accessorKey?: string };
        const read = def.accessorFn;
        if (read) return (row) => read(row, 0);
        const key = def.accessorKey ?? id;
        return (row) => (row as Record<string, unknown>)[key];
      },
      host: () => ({
        ...latest.current,
        setRowSelection: latest.current.onRowSelectionChange ? (next) => latest.current.onRowSelectionChange!(next) : undefined,
        metaOnDataUpdate: latest.current.meta?.onDataUpdate,
      }),
      rowSelection: () => latest.current.rowSelection ?? store.get().rowSelection,
      focusElement: (cell) =>
        nextFrame(() => {
          const grid = gridRef.current;
          if (!grid) return;
          if (!cell) {
            if (grid.contains(document.activeElement)) (document.activeElement as HTMLElement).blur();
            return;
          }
          // a cell whose editing began meanwhile (the second press of a double click) keeps the focus in its editor
          const editing = store.get().editingCell;
          if (editing && editing.rowIndex === cell.rowIndex && editing.columnId === cell.columnId) return;
          const el = grid.querySelector<HTMLElement>(`[data-slot="grid-cell"][data-row-index="${cell.rowIndex}"][data-column-id="${CSS.escape(cell.columnId)}"]`);
          (el ?? grid).focus({ preventScroll: true });
        }),
      scrollIntoView: (cell, how) => scrollRef.current(cell, how),
      pageSize: () => {
        const shown = virtualizer.getVirtualItems().length;
        return shown > 0 ? Math.max(1, shown - 2 * (latest.current.overscan ?? 6)) : 10;
      },
      writeClipboard: (text) => navigator.clipboard.writeText(text),
      readClipboard: () => navigator.clipboard.readText(),
      notify: { success: (text) => toast.success(text), error: (text) => toast.error(text) },
      t,
    }),
  );

  const scrollCellIntoView = useCallback(
    (cell: CellPosition, how: "nearest" | "center" | "press") => {
      const scroller = outer ?? gridRef.current;
      const grid = gridRef.current;
      if (!scroller || !grid) return;
      // the row may be drawn without the cell (a column out of view sideways): the header cell stands for its column
      const row = grid.querySelector<HTMLElement>(`[data-slot="grid-row"][data-row-index="${cell.rowIndex}"]`);
      const el = row?.querySelector<HTMLElement>(`[data-slot="grid-cell"][data-column-id="${CSS.escape(cell.columnId)}"]`) ?? null;
      const column = el ?? grid.querySelector<HTMLElement>(`[data-slot="grid-header-cell"][data-column-id="${CSS.escape(cell.columnId)}"]`);
      const spare = how === "press" ? 20 : 1;
      const area = scroller.getBoundingClientRect();
      if (!row || how === "center") virtualizer.scrollToIndex(cell.rowIndex, { align: how === "center" ? "center" : "auto" });
      else {
        const box = row.getBoundingClientRect();
        const top = Math.max(area.top, headerRef.current?.getBoundingClientRect().bottom ?? area.top);
        const bottom = Math.min(area.bottom, footerRef.current?.getBoundingClientRect().top ?? area.bottom);
        if (box.top < top + spare) scroller.scrollTop -= top + spare - box.top;
        else if (box.bottom > bottom - spare) scroller.scrollTop += box.bottom - (bottom - spare);
      }
      if (!column || column.dataset.pinned || (how === "center" && el)) return;
      // clear of the pinned columns
      const box = column.getBoundingClientRect();
      const pinnedLeft = [...grid.querySelectorAll<HTMLElement>('[data-slot="grid-header-cell"][data-pinned="left"]')].reduce((right, h) => Math.max(right, h.getBoundingClientRect().right), area.left);
      const pinnedRight = [...grid.querySelectorAll<HTMLElement>('[data-slot="grid-header-cell"][data-pinned="right"]')].reduce((left, h) => Math.min(left, h.getBoundingClientRect().left), area.right);
      if (box.left < pinnedLeft + spare) scroller.scrollLeft -= pinnedLeft + spare - box.left;
      else if (box.right > pinnedRight - spare) scroller.scrollLeft += box.right - (pinnedRight - spare);
    },
    [outer, virtualizer],
  );
  useLayoutEffect(() => {
    scrollRef.current = scrollCellIntoView;
  });

  // a given cell, or the first navigable one, takes the focus once there are rows
  const autoFocused = useRef(false);
  useEffect(() => {
    if (!options.autoFocus || autoFocused.current || rows.length === 0 || store.get().focusedCell) return;
    const first = table.getVisibleLeafColumns().find((c) => isNavigableColumn(c.id));
    if (!first) return;
    autoFocused.current = true;
    const given = typeof options.autoFocus === "object" ? options.autoFocus : null;
    actions.focusCell(given?.rowIndex ?? 0, given?.columnId ?? first.id);
  }, [options.autoFocus, rows.length, table, actions, store]);

  // the row selection a host sets selects those rows' cells too
  const previousSelection = useRef(rowSelection);
  useEffect(() => {
    if (previousSelection.current === rowSelection) return;
    previousSelection.current = rowSelection;
    if (Object.keys(rowSelection).length === 0 && store.get().selectionState.selectionRange === null) store.set("selectionState", { selectedCells: new Set(), selectionRange: null, isSelecting: false });
  }, [rowSelection, store]);

  const searchQuery = useGridSelector(store, (s) => s.searchQuery);
  const searchOpen = useGridSelector(store, (s) => s.searchOpen);
  const search: GridSearch | null = options.enableSearch
    ? {
        searchQuery,
        searchOpen,
        filteredCount: rows.length,
        totalCount: table.getCoreRowModel().rows.length,
        onSearchOpenChange: (open) =>
          store.batch(() => {
            store.set("searchOpen", open);
            if (!open) {
              store.set("searchQuery", "");
              setGlobalFilter("");
            }
          }),
        onSearchQueryChange: (query) => store.set("searchQuery", query),
        onSearch: (query) => setGlobalFilter(query),
      }
    : null;

  const headers = table.getFlatHeaders();
  const sizingKey = headers.map((h) => `${h.id}:${h.getSize()}`).join("|");
  const columnSizeVars = useMemo(() => {
    const vars: Record<string, string> = {};
    for (const header of headers) {
      vars[sizeVar("header", header.id)] = `${header.getSize()}px`;
      vars[sizeVar("col", header.column.id)] = `${header.column.getSize()}px`;
    }
    // the rows' width without asking the browser to measure their content
    vars["--grid-total-size"] = `${headers.reduce((sum, h) => sum + h.getSize(), 0)}px`;
    return vars;
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the sizes are in the key
  }, [sizingKey]);

  const onRowAdd = options.onRowAdd;
  return {
    table,
    store,
    actions,
    gridRef,
    headerRef,
    footerRef,
    rowElements,
    dir,
    meta: options.meta ?? {},
    virtualizer,
    rows,
    search,
    columnSizeVars,
    rowHeight,
    rowHeightPx,
    scrollMargin: outer ? scrollMargin : 0,
    readOnly,
    rowSelection,
    enableRowSelection,
    onRowHeightChange: (height) => store.set("rowHeight", height),
    hasCustomScroll: outer !== null,
    scrollElement: outer ?? gridRef.current,
    enablePaste: options.enablePaste === true,
    ...(options.onRowOpen ? { openRow: options.onRowOpen } : {}),
    ...(options.onRowsMove ? { moveRows: options.onRowsMove } : {}),
    canDeleteRows: options.onRowsDelete !== undefined,
    ...(onRowAdd ? { onRowAdd: () => void Promise.resolve(onRowAdd()).then((answer) => editAdded(answer ?? null)) } : {}),
  };

  function editAdded(answer: RowAddAnswer | null) {
    nextFrame(() => {
      const count = liveRows.current.length;
      const first = liveColumns.current.find(isNavigableColumn);
      const cell = answer ?? (first && count > 0 ? { rowIndex: count - 1, columnId: first } : null);
      if (!cell) return;
      virtualizer.scrollToIndex(cell.rowIndex, { align: "center" });
      actions.startEditing(cell);
    });
  }
}
