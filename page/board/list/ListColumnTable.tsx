// One column of the list as a data grid: its cards page by page while the
// table is visible (pages fetched one at a time across tables), rows
// virtualised against the list's shared scroll area, a selection, the field
// order the user arranged, the footer's summaries, and a new row whose typed
// title becomes a card.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { createCardOptimistically, quickAddRequest, useMinuteTick } from "../../cards";
import { useAuth } from "../../auth";
import { generateUuid } from "../../core/db";
import { toast } from "../../core/ui";
import { useEnvironmentContext } from "../../environments";
import { DataGrid, SELECT_COLUMN_ID, useDataGrid } from "../../grid";
import type { BoardCardEntry, BoardPipeline } from "../data/board-types";
import type { ColumnVisibilityMap } from "../data/column-visibility";
import { flattenPagedCards, type PagedCards } from "../data/paged-cards";
import { canUseInitialCards, useColumnCards } from "../data/use-column-cards";
import { BulkActionsBar, type BulkChange, type BulkSettled, type WholeColumn } from "../bulk";
import { columnScopeFilters, rowAfterChange, shownAtOnce } from "./bulk-rows";
import { useEmptyFieldsHidden } from "../data/empty-fields";
import { useColumnOrder } from "./column-order";
import { useColumnSummaries } from "./column-summaries";
import { useListKanbanQueryContext, useListQueryKeys } from "./list-query-context";
import { useListFields } from "./list-fields";
import { useListFileCells } from "./file-cells";
import { fieldColumnId, listGridColumns } from "./list-grid-columns";
import { DRAFT_ROW_ID, listRowMaker, rowVersion, toListRow, type ListRow } from "./list-row";
import { ListTableContext, type ListTableShared } from "./ListGridCells";
import { pendingDescriptions, pendingDueDates, pendingPriorities, usePendingValues } from "./cells/pending-values";
import { announceLayoutChange, columnLoadQueue, useInView } from "./load-queue";
import { emptyLocalRows, forgetOldRows, mergeRows, nextExpiry, type LocalRows } from "./row-merge";
import type { RowActions } from "./row-actions";
import { LIST_COLUMNS, type ListColumnSpec } from "./table-columns";

const ALL_COLUMN_IDS = LIST_COLUMNS.map((c) => c.id);
const PLACEHOLDER_ROWS = 20;
// the section's sticky header above the table, which the grid's header sticks under
const SECTION_HEADER_PX = 40;
// rows drawn beyond each edge of the view, so a fast scroll does not show blanks
const OVERSCAN_ROWS = 8;

export interface ListColumnTableProps {
  column: BoardPipeline;
  /** The cards of the board answer: the table's first page. */
  boardCards: BoardCardEntry[];
  boardTotal: number;
  columns: readonly ListColumnSpec[];
  scrollArea: HTMLElement | null;
  canEdit: boolean;
  /** Told whether this table still has pages to load (the sections after it wait meanwhile). */
  onLoadingChange: (columnId: number | string, hasMore: boolean) => void;
  /** Told when a page starts or ends loading (the list may not scroll past a loading table). */
  onFetchingChange: (columnId: number | string, fetching: boolean) => void;
  actions: RowActions;
  onOpenRow: (row: ListRow, rows: readonly ListRow[]) => void;
  /** The view's column map (custom fields "input_{id}" included). */
  columnVisibility: ColumnVisibilityMap;
  onToggleField: (field: string, shown: boolean) => void;
}

const draftRow = (column: BoardPipeline): ListRow => ({
  ...toListRow({ id: DRAFT_ROW_ID, uuid: `draft-${Date.now()}`, title: "" }, { id: column.id, name: column.name }),
  id: DRAFT_ROW_ID,
});

export function ListColumnTable(p: ListColumnTableProps) {
  const { t, i18n } = useTranslation();
  const { user } = useAuth();
  const { environment } = useEnvironmentContext();
  const query = useListKanbanQueryContext();
  const { column } = p;
  const listKeys = useListQueryKeys(column.id);
  const hideEmpty = useEmptyFieldsHidden(query.environmentId);
  const box = useRef<HTMLDivElement>(null);
  const visible = useInView(box, 0.1);

  const initial = canUseInitialCards(p.boardCards.length, p.boardTotal)
    ? { initialCards: p.boardCards, initialTotal: p.boardTotal, initialHasMore: p.boardCards.length < p.boardTotal }
    : {};
  const cards = useColumnCards({ environmentId: query.environmentId, pipelineId: column.id, view: query.boardView, enabled: visible, ...initial });
  const [rowsOf] = useState(listRowMaker);
  const columnRows = useMemo(() => rowsOf(flattenPagedCards(cards.data as PagedCards<BoardCardEntry> | undefined), column), [rowsOf, cards.data, column]);

  // rows made here that the column does not hold yet, and rows a running bulk action changed
  const local = useRef<LocalRows>(emptyLocalRows());
  const [localVersion, setLocalVersion] = useState(0);
  const bump = () => setLocalVersion((v) => v + 1);
  useEffect(() => {
    if (forgetOldRows(local.current, Date.now())) bump();
    const end = nextExpiry(local.current);
    if (end === null) return;
    const timer = setTimeout(() => forgetOldRows(local.current, Date.now()) && bump(), Math.max(0, end - Date.now()) + 50);
    return () => clearTimeout(timer);
  }, [localVersion, columnRows]);
  const [draft, setDraft] = useState<ListRow | null>(null);
  const rows = useMemo(
    // eslint-disable-next-line react-hooks/refs -- the local rows are kept mutable on purpose; their version below says when they changed
    () => mergeRows(columnRows, local.current, query.searchText),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the local rows change with their version
    [columnRows, query.searchText, localVersion],
  );
  const shown = useMemo(() => (draft ? [...rows, draft] : rows), [rows, draft]);

  // paging: a visible table keeps loading until its last page, one page at a time across the list
  const { hasNextPage, isFetching, isFetchingNextPage, fetchNextPage } = cards;
  const [queued, setQueued] = useState(false);
  useEffect(() => {
    if (!visible || !hasNextPage || isFetching || queued) return;
    // eslint-disable-next-line react-hooks/set-state-in-effect -- marks the page as asked for until the shared queue has fetched it
    setQueued(true);
    void columnLoadQueue.run(() => fetchNextPage()).finally(() => setQueued(false));
  }, [visible, hasNextPage, isFetching, queued, fetchNextPage, rows.length]);
  const { onLoadingChange, onFetchingChange } = p;
  const loadingMore = cards.isPending || Boolean(hasNextPage);
  useEffect(() => onLoadingChange(column.id, loadingMore), [onLoadingChange, column.id, loadingMore]);
  useEffect(() => onFetchingChange(column.id, isFetchingNextPage), [onFetchingChange, column.id, isFetchingNextPage]);
  useEffect(() => () => onLoadingChange(column.id, false), [onLoadingChange, column.id]);

  // selection: service ids only; "Selecionar todos os" widens it to the whole column under the view's
  // filters, which holds every loaded row (pages loaded meanwhile too) until a row is toggled
  const [selection, setSelection] = useState<{ ids: ReadonlySet<number>; whole: boolean }>({ ids: new Set(), whole: false });
  const selectable = useMemo(() => rows.filter((r) => r.id > 0 && Number.isInteger(r.id)), [rows]);
  const selectableIds = useRef<number[]>([]);
  useEffect(() => {
    selectableIds.current = selectable.map((r) => r.id);
  }, [selectable]);
  const wholeColumn = selection.whole && selectable.length > 0;
  const selectedRows = useMemo(() => (wholeColumn ? selectable : selectable.filter((r) => selection.ids.has(r.id))), [selectable, selection, wholeColumn]);
  const selected = useSameSet(selectedRows.map((r) => r.id));
  const toggleRow = useCallback((id: number) => {
    setSelection((now) => {
      const next = new Set(now.whole ? selectableIds.current : now.ids);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return { ids: next, whole: false };
    });
  }, []);
  const allSelected = selectable.length > 0 && selectedRows.length === selectable.length;
  const toggleAll = () => setSelection({ ids: allSelected ? new Set() : new Set(selectable.map((r) => r.id)), whole: false });
  const selectWholeColumn = () => setSelection({ ids: new Set(selectable.map((r) => r.id)), whole: true });
  const pages = (cards.data as { pages?: { total?: number }[] } | undefined)?.pages;
  const columnTotal = Math.max(pages?.at(-1)?.total ?? p.boardTotal, selectable.length);
  const scope: WholeColumn | null = wholeColumn
    ? { pipelineId: Number(column.id), filters: columnScopeFilters(query.searchText, query.boardView), total: columnTotal }
    : null;

  // a bulk action shows on the rows at once; they keep it against column data until the action ends
  const applyBulk = (change: BulkChange) => {
    if (!shownAtOnce(change, wholeColumn)) return;
    const byId = new Map(rows.map((r) => [r.id, r]));
    const before = new Map(change.ids.map((id) => [id, local.current.locked.get(id)]));
    const at = Date.now();
    for (const id of change.ids) {
      const row = byId.get(id);
      if (row) local.current.locked.set(id, { row: rowAfterChange(row, change), at });
    }
    bump();
    return () => {
      for (const [id, lock] of before) {
        if (lock) local.current.locked.set(id, lock);
        else local.current.locked.delete(id);
      }
      bump();
    };
  };
  // the lists were fetched again before the action ended: from here on the rows show the service's values
  const settleBulk = ({ skippedIds, change }: BulkSettled) => {
    for (const id of change.ids) local.current.locked.delete(id);
    bump();
    // rows the job skipped stay selected for another try
    setSelection({ ids: new Set(skippedIds), whole: false });
  };

  // the new row
  const creatingNow = useRef(false);
  // the grid scrolls to the new row and keeps its keys off it while its title is typed
  const addRow = () => {
    if (draft) return null;
    setDraft(draftRow(column));
    return { rowIndex: shown.length, columnId: "title" };
  };
  const cancelDraft = useCallback(() => setDraft(null), []);
  const confirmDraft = async (text: string) => {
    const title = text.trim();
    if (title === "") return setDraft(null);
    if (creatingNow.current || !environment) return;
    creatingNow.current = true;
    setDraft(null);
    const uuid = generateUuid();
    const pending: ListRow = { ...toListRow({ id: 0, uuid, title, created_at: new Date().toISOString(), user_id: user?.id ?? null }, column), id: 0 };
    local.current.creating.push(pending);
    bump();
    const replace = (next: ListRow | null) => {
      local.current.creating = local.current.creating.filter((r) => r.uuid !== uuid);
      if (next) local.current.creating.push(next);
      bump();
    };
    try {
      await createCardOptimistically({
        ...quickAddRequest({ title, column: { id: column.id, uuid: column.uuid, name: column.name, color: column.color }, environment, userId: user?.id ?? null }),
        cardUuid: uuid,
        onOptimisticInsert: (entry) => replace(toListRow(entry as BoardCardEntry, column)),
        onOptimisticSuccess: (_temp, ids) => {
          const card = (ids.card ?? {}) as Record<string, unknown>;
          const id = Number(ids.cardId);
          replace(null);
          if (id > 0) {
            local.current.recent.set(id, { row: toListRow({ ...card, id, uuid: String(card.uuid ?? uuid), title: card.title ?? title }, column), at: Date.now() });
            bump();
          }
        },
      });
    } catch {
      replace(null);
      toast.error(t("pipeline_data_create_row_error", "Não foi possível adicionar uma nova linha."));
    } finally {
      creatingNow.current = false;
    }
  };


  // field order: the list's own fields, then the environment's custom fields
  const inputFields = useListFields(query.environmentId, p.columnVisibility);
  const allIds = useMemo(() => [...ALL_COLUMN_IDS, ...inputFields.map(fieldColumnId)], [inputFields]);
  const { order, arrange } = useColumnOrder(column, query.environmentId, allIds);
  const columns = useMemo(() => {
    const shownIds = new Set<string>([...p.columns.map((c) => c.id), ...inputFields.map(fieldColumnId)]);
    const specs = LIST_COLUMNS.filter((c) => shownIds.has(c.id));
    return listGridColumns(specs, inputFields, t);
  }, [p.columns, inputFields, t]);
  const columnOrder = useMemo(() => order.filter((id) => id === "select" || columns.some((c) => c.id === id)), [order, columns]);

  const summaries = useColumnSummaries(column.id);
  const minute = useMinuteTick();
  // one subscription for all the rows' plain cells
  const pendingVersion = usePendingValues(pendingPriorities) + usePendingValues(pendingDescriptions) + usePendingValues(pendingDueDates);
  const rowSelection = useMemo(() => Object.fromEntries([...selected].map((id) => [String(id), true])), [selected]);
  const onRowSelectionChange = useCallback(
    (change: Record<string, boolean> | ((now: Record<string, boolean>) => Record<string, boolean>)) => {
      const next = typeof change === "function" ? change(rowSelection) : change;
      const ids = Object.keys(next).filter((id) => next[id]).map(Number);
      setSelection({ ids: new Set(ids), whole: false });
    },
    [rowSelection],
  );
  const { onOpenRow } = p;
  // the rows as of the last render: a new page does not make a new handler, which every cell reads from the shared context
  const latestRows = useRef(rows);
  useEffect(() => {
    latestRows.current = rows;
  }, [rows]);
  const openRow = useCallback((row: ListRow) => onOpenRow(row, latestRows.current), [onOpenRow]);
  const servedAt = (index: number) => {
    const row = shown[index];
    return row && row.id > 0 && Number.isInteger(row.id) ? row : undefined;
  };

  // the grid hands the file cells' work a row index in its own order
  const gridRows = useRef<readonly { original: ListRow }[]>([]);
  const fileCells = useListFileCells(inputFields, (index) => gridRows.current[index]?.original, t);
  const { withPending } = fileCells;
  const data = useMemo(() => withPending(shown), [withPending, shown]);

  const grid = useDataGrid<ListRow>({
    data,
    columns,
    getRowId: listRowId,
    customScrollElement: p.scrollArea,
    overscan: OVERSCAN_ROWS,
    readOnly: !p.canEdit,
    initialState: { columnPinning: { left: [SELECT_COLUMN_ID, "title"] } },
    state: { columnOrder },
    onColumnOrderChange: arrange,
    rowSelection,
    onRowSelectionChange,
    preserveRowSelection: true,
    ...(p.canEdit ? { onRowAdd: addRow } : {}),
    onRowOpen: (index) => {
      const row = servedAt(index);
      if (row) openRow(row);
    },
    onFilesUpload: fileCells.onFilesUpload,
    onFilesDelete: fileCells.onFilesDelete,
    meta: {
      onDataUpdate: fileCells.onDataUpdate,
      plainUntilLive: true,
      getRowVersion: rowVersion,
      rowAttributes: rowAttributesOf,
      enableSummaries: true,
      columnSummaries: summaries.map,
      onColumnSummaryChange: summaries.set,
      onColumnVisibilityChange: (columnId, shownNow) => p.onToggleField(columnId, shownNow),
      getContextMenuItems: ({ rowIndices, close }) => {
        const row = rowIndices.length === 1 ? servedAt(rowIndices[0]!) : undefined;
        // rows the service does not know yet have nothing to open, move or delete
        if (!row) return [];
        const act = (work: () => void) => () => {
          close();
          work();
        };
        return [
          { key: "open", label: t("open_text", "Abrir"), onSelect: act(() => openRow(row)) },
          ...(p.actions.canMove ? [{ key: "move", label: t("move_text", "Mover"), onSelect: act(() => p.actions.move(row)) }] : []),
          ...(p.actions.canDelete ? [{ key: "delete", label: t("delete_text", "Excluir"), variant: "destructive" as const, onSelect: act(() => p.actions.remove(row)) }] : []),
        ];
      },
    },
  });

  useEffect(() => {
    gridRows.current = grid.rows;
  }, [grid.rows]);

  const shared: ListTableShared = useMemo(
    () => ({
      canEdit: p.canEdit,
      selected,
      onToggle: toggleRow,
      allSelected,
      onToggleAll: toggleAll,
      onOpen: openRow,
      onConfirmDraft: (title) => void confirmDraft(title),
      onCancelDraft: cancelDraft,
      hideEmpty,
      pendingVersion,
      minute,
      t,
      language: i18n.language,
    }),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the handlers read the table's latest state; the rest says when cells draw again
    [p.canEdit, selected, allSelected, openRow, hideEmpty, pendingVersion, minute, draft, t, i18n.language],
  );

  useEffect(() => {
    const frame = requestAnimationFrame(announceLayoutChange);
    return () => cancelAnimationFrame(frame);
  }, [shown.length, column.id]);

  const loadingRows = cards.isFetchingNextPage || (cards.isPending && rows.length === 0 && visible);
  return (
    <div ref={box} data-slot="list-column-table" data-column-id={String(column.id)} className="relative">
      {selectedRows.length > 0 && (
        <div data-slot="list-selection-line" className="sticky left-0 z-10 flex w-fit max-w-[calc(100vw-320px)] items-center gap-2 px-3 py-1.5">
          <BulkActionsBar
            environmentId={query.environmentId}
            selectedIds={selectedRows.map((r) => r.id)}
            rows={selectedRows}
            invalidateQueryKeys={listKeys()}
            wholeColumn={scope}
            columnTotal={columnTotal}
            onSelectAllColumn={selectWholeColumn}
            onApply={applyBulk}
            onSettled={settleBulk}
          />
        </div>
      )}
      <ListTableContext.Provider value={shared}>
        <DataGrid
          grid={grid}
          className="w-fit min-w-full"
          headerStickyTopOffset={SECTION_HEADER_PX}
          stretchColumns
          statusRow={loadingRows ? <RowsLoading /> : undefined}
        />
      </ListTableContext.Provider>
    </div>
  );
}

/**
 * The set of `ids`, kept as the same object while it holds the same ids: a
 * new page leaves the selection (and what reads it) as it was.
 */
function useSameSet(ids: readonly number[]): ReadonlySet<number> {
  const [kept, setKept] = useState<ReadonlySet<number>>(() => new Set(ids));
  const now = new Set(ids);
  if (now.size === kept.size && ids.every((id) => kept.has(id))) return kept;
  setKept(now);
  return now;
}

const listRowId = (row: ListRow) => (row.id > 0 ? String(row.id) : row.uuid || String(row.id));
const rowAttributesOf = (row: ListRow) => ({ "data-card-id": row.id === DRAFT_ROW_ID ? undefined : String(row.id) });

/** The skeleton rows shown while the table's next page loads. */
function RowsLoading() {
  return (
    <div data-slot="list-rows-loading" aria-hidden className="min-h-[400px]">
      {Array.from({ length: PLACEHOLDER_ROWS }, (_, i) => (
        <div key={i} className="flex h-10 items-center border-b border-gray-100 px-3">
          <div className="h-3 w-1/3 animate-pulse rounded bg-gray-200" />
        </div>
      ))}
    </div>
  );
}
