// One column of the list as a table: its cards page by page while the table
// is visible (pages fetched one at a time across tables), rows virtualised
// against the list's shared scroll area, a selection, the field order the
// user arranged, and a new row whose typed title becomes a card.
import { onWindowEvent } from "../../core/events";
import { closestCenter, DndContext, PointerSensor, useSensor, useSensors, type DragEndEvent } from "@dnd-kit/core";
import { arrayMove, horizontalListSortingStrategy, SortableContext, useSortable } from "@dnd-kit/sortable";
import { useVirtualizer } from "@tanstack/react-virtual";
import { Plus } from "lucide-react";
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type CSSProperties, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { createCardOptimistically, quickAddRequest, useMinuteTick } from "../../cards";
import { useAuth } from "../../auth";
import { generateUuid } from "../../core/db";
import { Checkbox, cn, toast } from "../../core/ui";
import { useEnvironmentContext } from "../../environments";
import type { BoardCardEntry, BoardPipeline } from "../data/board-types";
import { flattenPagedCards, type PagedCards } from "../data/paged-cards";
import { canUseInitialCards, useColumnCards } from "../data/use-column-cards";
import { BulkActionsBar, type BulkChange, type BulkSettled, type WholeColumn } from "../bulk";
import { columnScopeFilters, rowAfterChange, shownAtOnce } from "./bulk-rows";
import { useEmptyFieldsHidden } from "../data/empty-fields";
import { useColumnOrder } from "./column-order";
import { useListKanbanQueryContext, useListQueryKeys } from "./list-query-context";
import { DRAFT_ROW_ID, rowVersion, toListRow, type ListRow } from "./list-row";
import { pendingDescriptions, pendingDueDates, pendingPriorities, usePendingValues } from "./cells/pending-values";
import { announceLayoutChange, columnLoadQueue, useInView } from "./load-queue";
import { emptyLocalRows, forgetOldRows, mergeRows, nextExpiry, type LocalRows } from "./row-merge";
import { ListTableRow, ROW_HEIGHT } from "./ListTableRow";
import { RowActionsMenu, type RowActions } from "./RowActionsMenu";
import { LIST_COLUMNS, type ListColumnSpec } from "./table-columns";

const ALL_COLUMN_IDS = LIST_COLUMNS.map((c) => c.id);
const PLACEHOLDER_ROWS = 20;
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
}

const draftRow = (column: BoardPipeline): ListRow => ({
  ...toListRow({ id: DRAFT_ROW_ID, uuid: `draft-${Date.now()}`, title: "" }, { id: column.id, name: column.name }),
  id: DRAFT_ROW_ID,
});

export function ListColumnTable(p: ListColumnTableProps) {
  const { t } = useTranslation();
  const { user } = useAuth();
  const { environment } = useEnvironmentContext();
  const query = useListKanbanQueryContext();
  const { column } = p;
  const listKeys = useListQueryKeys(column.id);
  const hideEmpty = useEmptyFieldsHidden(query.environmentId);
  const box = useRef<HTMLDivElement>(null);
  const visible = useInView(box, 0.1);
  // rows are drawn only for tables within a screen of the view: the others keep still while the list scrolls
  const near = useInView(box, 0, "100% 0px");

  const initial = canUseInitialCards(p.boardCards.length, p.boardTotal)
    ? { initialCards: p.boardCards, initialTotal: p.boardTotal, initialHasMore: p.boardCards.length < p.boardTotal }
    : {};
  const cards = useColumnCards({ environmentId: query.environmentId, pipelineId: column.id, view: query.boardView, enabled: visible, ...initial });
  const columnRows = useMemo(
    () => flattenPagedCards(cards.data as PagedCards<BoardCardEntry> | undefined).map((entry) => toListRow(entry, column)),
    [cards.data, column],
  );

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
  const selected = useMemo(() => new Set(selectedRows.map((r) => r.id)), [selectedRows]);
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

  // field order
  const { order, arrange } = useColumnOrder(column, query.environmentId, ALL_COLUMN_IDS);
  const byId = useMemo(() => new Map(p.columns.map((c) => [c.id as string, c])), [p.columns]);
  const fields = useMemo(() => order.flatMap((id) => (byId.has(id) ? [byId.get(id)!] : [])), [order, byId]);
  const width = fields.reduce((sum, f) => sum + f.width, 0);

  // rows are virtualised against the list's scroll area, from this table's offset in it
  const body = useRef<HTMLDivElement>(null);
  const [offset, setOffset] = useState(0);
  useLayoutEffect(() => {
    const area = p.scrollArea;
    const measure = () => {
      const el = body.current;
      if (!el || !area) return;
      setOffset(el.getBoundingClientRect().top - area.getBoundingClientRect().top + area.scrollTop);
    };
    measure();
    const stopHearing = onWindowEvent("layout-changed", measure);
    const observer = typeof ResizeObserver === "undefined" || !area ? null : new ResizeObserver(measure);
    if (area && observer) for (const child of Array.from(area.children)) observer.observe(child);
    return () => {
      stopHearing();
      observer?.disconnect();
    };
  }, [p.scrollArea]);
  useEffect(() => {
    const frame = requestAnimationFrame(announceLayoutChange);
    return () => cancelAnimationFrame(frame);
  }, [shown.length, column.id]);

  // the new row
  const creatingNow = useRef(false);
  const addRow = () => {
    if (draft) return;
    setDraft(draftRow(column));
    setTimeout(() => {
      const area = p.scrollArea;
      const el = box.current;
      if (!area || !el) return;
      const bottom = el.getBoundingClientRect().bottom - area.getBoundingClientRect().bottom;
      if (bottom > 0) area.scrollBy({ top: bottom + 8 });
    }, 100);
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

  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 6 } }));
  const onHeaderDragEnd = (event: DragEndEvent) => {
    const from = order.indexOf(String(event.active.id));
    const to = event.over ? order.indexOf(String(event.over.id)) : -1;
    if (from < 0 || to < 0 || from === to) return;
    arrange(arrayMove(order, from, to));
  };
  const movable = fields.filter((f) => f.id !== "select" && f.id !== "title").map((f) => f.id);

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
      <div role="table" aria-label={column.name ?? ""} style={{ width }} className="text-sm">
        <DndContext sensors={sensors} collisionDetection={closestCenter} onDragEnd={onHeaderDragEnd}>
          <SortableContext items={movable} strategy={horizontalListSortingStrategy}>
            <div role="row" data-slot="list-header-row" className="flex h-8 border-b border-gray-200 text-xs font-medium text-gray-500">
              {fields.map((f) => (
                <HeaderCell key={f.id} field={f} movable={movable.includes(f.id)}>
                  {f.id === "select" ? (
                    p.canEdit && (
                      <Checkbox aria-label={t("pipeline_data_select_all", "Selecionar todos")} checked={allSelected} onCheckedChange={toggleAll} />
                    )
                  ) : (
                    t(...f.header)
                  )}
                </HeaderCell>
              ))}
            </div>
          </SortableContext>
        </DndContext>
        <RowActionsMenu actions={p.actions} rowOf={(index) => shown[index]} onOpen={(row) => p.onOpenRow(row, rows)}>
          <div ref={body} role="rowgroup" style={{ height: shown.length * ROW_HEIGHT, position: "relative" }}>
            <VirtualRows
              shown={shown}
              rows={rows}
              near={near}
              scrollArea={p.scrollArea}
              offset={offset}
              fields={fields}
              canEdit={p.canEdit}
              selected={selected}
              onToggle={toggleRow}
              onOpen={p.onOpenRow}
              onConfirmDraft={confirmDraft}
              onCancelDraft={cancelDraft}
              hideEmpty={hideEmpty}
            />
          </div>
        </RowActionsMenu>
        {(cards.isFetchingNextPage || (cards.isPending && rows.length === 0 && visible)) && (
          <div data-slot="list-rows-loading" aria-hidden className="min-h-[400px]">
            {Array.from({ length: PLACEHOLDER_ROWS }, (_, i) => (
              <div key={i} className="flex h-9 items-center border-b border-gray-100 px-3">
                <div className="h-3 w-1/3 animate-pulse rounded bg-gray-200" />
              </div>
            ))}
          </div>
        )}
        {p.canEdit && !draft && (
          <button
            type="button"
            data-slot="list-add-row"
            onClick={addRow}
            className="sticky left-0 flex h-8 items-center gap-1.5 px-3 text-sm text-gray-500 hover:text-gray-800"
          >
            <Plus className="size-4" aria-hidden />
            {t("add_new", "Adicionar novo")}
          </button>
        )}
      </div>
    </div>
  );
}

function HeaderCell({ field, movable, children }: { field: ListColumnSpec; movable: boolean; children: ReactNode }) {
  const { setNodeRef, attributes, listeners, transform, transition, isDragging } = useSortable({ id: field.id, disabled: !movable });
  const style: CSSProperties = {
    width: field.width,
    transform: transform ? `translate3d(${transform.x}px, 0, 0)` : undefined,
    transition,
  };
  return (
    <div
      ref={setNodeRef}
      {...(movable ? { ...attributes, ...listeners } : {})}
      role="columnheader"
      data-column={field.id}
      style={style}
      className={cn("flex shrink-0 items-center px-2", movable && "cursor-grab", isDragging && "z-10 bg-gray-100")}
    >
      {children}
    </div>
  );
}

interface VirtualRowsProps {
  /** The rows drawn, the new row last. */
  shown: readonly ListRow[];
  /** The column's rows (what an opened card steps through). */
  rows: readonly ListRow[];
  near: boolean;
  scrollArea: HTMLElement | null;
  offset: number;
  fields: readonly ListColumnSpec[];
  canEdit: boolean;
  selected: ReadonlySet<number>;
  onToggle: (id: number) => void;
  onOpen: (row: ListRow, rows: readonly ListRow[]) => void;
  onConfirmDraft: (title: string) => void;
  onCancelDraft: () => void;
  hideEmpty: boolean;
}

/**
 * The rows in view, virtualised against the list's shared scroll area from the
 * table's offset in it. Kept apart from the table so a scroll redraws only this.
 */
function VirtualRows(p: VirtualRowsProps) {
  const { t } = useTranslation();
  const minute = useMinuteTick();
  // one subscription for all the rows' plain cells
  const pendingVersion = usePendingValues(pendingPriorities) + usePendingValues(pendingDescriptions) + usePendingValues(pendingDueDates);
  const { shown, scrollArea } = p;
  // eslint-disable-next-line react-hooks/incompatible-library -- the virtualiser hands back functions by design
  const virtualizer = useVirtualizer({
    enabled: p.near,
    count: shown.length,
    getScrollElement: () => scrollArea,
    estimateSize: () => ROW_HEIGHT,
    scrollMargin: p.offset,
    // the area is shared: a table drawn later starts from where the list is, never scrolls it back
    initialOffset: () => scrollArea?.scrollTop ?? 0,
    overscan: OVERSCAN_ROWS,
    getItemKey: (index) => shown[index]?.uuid || String(shown[index]?.id ?? index),
  });
  const anySelected = p.selected.size > 0;
  return virtualizer.getVirtualItems().map((item) => {
    const row = shown[item.index]!;
    return (
      <ListTableRow
        key={item.key}
        index={item.index}
        row={row}
        version={rowVersion(row)}
        top={item.start - p.offset}
        fields={p.fields}
        canEdit={p.canEdit}
        selected={p.selected.has(row.id)}
        anySelected={anySelected}
        onToggle={p.onToggle}
        onOpen={p.onOpen}
        allRows={p.rows}
        onConfirmDraft={p.onConfirmDraft}
        onCancelDraft={p.onCancelDraft}
        t={t}
        pendingVersion={pendingVersion}
        minute={minute}
        hideEmpty={p.hideEmpty}
      />
    );
  });
}
