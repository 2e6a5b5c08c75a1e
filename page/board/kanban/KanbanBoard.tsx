// The kanban board of an environment: one column per visible column of the
// board answer, cards and columns movable by drag and drop, live changes of
// other tabs applied in place, and the open card's details beside it.
import { DndContext, DragOverlay, MeasuringStrategy, type DropAnimation } from "@dnd-kit/core";
import { useQueryClient } from "@tanstack/react-query";
import { memo, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode, type RefObject } from "react";
import { useTranslation } from "react-i18next";
import { useTaskDetails } from "../../cards";
import { useEnterpriseContext } from "../../companies";
import { EnvironmentContext, routeScope, useEnvironmentContext, useEnvironmentPermission } from "../../environments";
import { clearLastAccess, MainContentLayout } from "../../layout";
import { toApiError } from "../../core/api";
import { OfflineState } from "../../core/components";
import { useNavigate } from "react-router";
import { columnLefts, NewColumnButton } from "../column";
import { pipelineStore } from "../columns/page-pipelines";
import { BOARD_PAGE_SIZE, type BoardView, type EnvironmentBoard } from "../data/board-types";
import { useColumnVisibility } from "../data/column-visibility";
import { flattenPagedCards, mapPagedCards, type PagedCards } from "../data/paged-cards";
import { columnQueryKey, findBoardQueryKeys, findColumnQueryKeys } from "../data/query-keys";
import { sentView, useEnvironmentBoard, useSharedEnvironmentBoard } from "../data/use-environment-board";
import { startEarlyBoardRead } from "../data/early-board-read";
import { toBoardViewFilters } from "../data/view-filters";
import { EnvironmentChatLayout, EnvironmentViewTabs, renderEnvironmentChat, useEnvironmentHeader, useEnvironmentMembers } from "../header";
import { ViewToolbarActions } from "../toolbar";
import { useViewEnvironmentFilter } from "../data/view-env-filter";
import { FilterSectionBar } from "../../grid";
import { KanbanSkeleton } from "../KanbanSkeleton";
import { CardTile, TileDetailsScope, TileMenuScope, type BoardCardEntry } from "../tile";
import type { BoardEntry, Obj } from "./board-entry";
import { columnKeyOf } from "./board-state";
import { useBoardFilterSection } from "./board-filter-section";
import { sortKeyOf, useBoardView, type BoardSortKey } from "./board-view";
import { useCollapsedColumns } from "./collapsed-columns";
import { afterNextPaint } from "./after-paint";
import { canAutoScroll, MeasureWithBoardTargets } from "./drag-parts";
import { BoardDraggablesContext, DraggablesHub } from "./board-draggables";
import { DragViewStoreContext, useDragView } from "./drag-view-store";
import { BoardTargetsContext } from "./board-targets";
import { KanbanColumn } from "./KanbanColumn";
import { holdOverlayLayer } from "./overlay-layer";
import { useMoveCardMutation, type MoveScope } from "./move-card";
import { useReorderColumnMutation } from "./reorder-column";
import { useBoardDrag } from "./use-board-drag";
import { useKanbanState } from "./use-kanban-state";
import { useBoardLiveChannel } from "./use-board-live-channel";
import { usePendingCreates } from "./pending-creates";

const AUTO_SCROLL = {
  acceleration: 12,
  interval: 16,
  threshold: { x: 0.2, y: 0.25 },
  layoutShiftCompensation: false,
  canScroll: canAutoScroll,
} as const;

// Opened on a board, the page began this read as the application loaded; on a move to a board it begins
// here, while the board's code and checks are still coming, for its seed to take.
if (typeof window !== "undefined") startEarlyBoardRead(routeScope(window.location.pathname).environmentUuid);

const sortedColumns = (board: EnvironmentBoard | undefined) => [...(board?.pipelines ?? [])].sort((a, b) => Number(a.sort ?? 0) - Number(b.sort ?? 0)) as Obj[];
const isShown = (column: Obj) => Number(column.hide ?? 0) !== 1;
const visibleColumnCount = (board: EnvironmentBoard) => (board.pipelines ?? []).filter(isShown).length;

const SORT_LABELS: Record<string, [string, string]> = {
  custom: ["sort_custom", "Personalizado"],
  desc_created: ["created_at_date", "Data de criação"],
  asc_created: ["created_at_date", "Data de criação"],
};

export default function EnvironmentKanbanView() {
  // the skeleton until an environment provider has resolved the route's environment
  const context = useContext(EnvironmentContext);
  const environment = context?.environment;
  if (!context || !environment || context.isRouteEnvironmentResolving) return <KanbanSkeleton seedKey={String(environment?.id ?? "kanban")} />;
  return <KanbanBoard key={environment.id} isDirty={context.isDirty} clearDirty={() => context.setIsDirty(false)} />;
}

function KanbanBoard({ isDirty, clearDirty }: { isDirty: boolean; clearDirty: () => void }) {
  const { t } = useTranslation();
  const { environment } = useEnvironmentContext();
  const { enterprise } = useEnterpriseContext();
  const { hasMinPermission } = useEnvironmentPermission();
  const environmentId = environment!.id;
  const boardState = useBoardView(environment!.uuid);
  const { view } = boardState;
  const header = useEnvironmentHeader({ layout: "workspace" });
  const ownView: BoardView = useMemo(
    () => ({ search: view.search, order: view.order, sortBy: view.sortBy, filters: { ...view.filters }, from: view.from, to: view.to }),
    [view],
  );
  const members = useEnvironmentMembers(environmentId);
  const envFilter = useViewEnvironmentFilter(environmentId, "kanban", ownView, members.data ?? [], boardState.restoreFilters, boardState.clearFilters);
  const boardView = envFilter.boardView;
  const filterSection = useBoardFilterSection({
    board: boardState,
    members: members.data ?? [],
    creators: envFilter.creators,
    tags: envFilter.tags,
    panel: envFilter.panel,
    saveAsEnvDefault: envFilter.saveAsEnvDefault,
  });
  // only whether the board has visible columns: a pushed card rewrites the answer, and redraws the columns alone
  const board = useEnvironmentBoard(environmentId, boardView, { select: visibleColumnCount });
  const { map: fieldVisibility } = useColumnVisibility("kanban", environment!.uuid);
  const { collapsed, toggle: toggleCollapsed } = useCollapsedColumns(enterprise?.id, environmentId);

  useBoardLiveChannel(environmentId);
  useLeaveWhenRefused(board.error, enterprise?.uuid, environment!.uuid);
  const boardRow = useRef<HTMLDivElement>(null);
  // a column made here: once it has its service id the board scrolls to its right end
  const onColumnCreated = useCallback(() => {
    setTimeout(() => boardRow.current?.scrollTo({ left: boardRow.current.scrollWidth, behavior: "smooth" }), 100);
  }, []);
  useBoardTitle(environment!.name);

  // the dirty mark of the environment ends once the board shows what it fetched
  useEffect(() => {
    if (isDirty && !board.isFetching) clearDirty();
  }, [isDirty, board.isFetching, clearDirty, board.data]);

  const sortLabelOf = (key: BoardSortKey) => {
    const [k, fallback] = SORT_LABELS[key]!;
    const arrow = key === "desc_created" ? " ↓" : key === "asc_created" ? " ↑" : "";
    return t(k, fallback) + arrow;
  };
  const sortLabel = sortLabelOf(sortKeyOf(view.order, view.sortBy));
  // the same elements on every render: a card drop or a pushed card redraws the columns, not the tabs and the toolbar
  const tabs = useMemo(() => <EnvironmentViewTabs />, []);
  const toolbar = useMemo(() => <ViewToolbarActions />, []);
  const frame = (content: ReactNode) => (
    <EnvironmentChatLayout renderPanel={renderEnvironmentChat}>
      <MainContentLayout
        headerTitle={header.headerTitle}
        headerRightContent={header.headerRightContent}
        tabsContent={tabs}
        filterSection={<FilterSectionBar className="px-3 pt-2" section={{ ...filterSection, trailingActions: toolbar }} />}
        disablePaddingX
      >
        {content}
      </MainContentLayout>
      {header.overlays}
    </EnvironmentChatLayout>
  );

  const loading = (board.isPending && board.data === undefined) || (isDirty && board.isFetching);
  // offline with nothing stored for this board: no answer is coming to end the skeleton
  if (board.data === undefined && board.fetchStatus === "paused") return frame(<OfflineState />);
  if (loading) return frame(<KanbanSkeleton seedKey={String(environmentId)} />);
  if (board.data === 0) return frame(<EmptyBoard canCreate={hasMinPermission("edit")} onColumnCreated={onColumnCreated} />);

  return frame(
    <KanbanBoardBody
      environmentId={environmentId}
      enterpriseId={enterprise?.id}
      boardView={boardView}
      view={view}
      fieldVisibility={fieldVisibility}
      collapsed={collapsed}
      onToggleCollapsed={toggleCollapsed}
      canReorderColumns={hasMinPermission("complete_access")}
      sortLabel={sortLabel}
      boardRow={boardRow}
      onColumnCreated={onColumnCreated}
    />,
  );
}

interface KanbanBoardBodyProps {
  environmentId: number;
  enterpriseId: number | undefined;
  boardView: BoardView;
  view: ReturnType<typeof useBoardView>["view"];
  fieldVisibility: Record<string, boolean>;
  collapsed: Set<string>;
  onToggleCollapsed: (key: string) => void;
  canReorderColumns: boolean;
  sortLabel: string;
  boardRow: RefObject<HTMLDivElement | null>;
  onColumnCreated: () => void;
}

/**
 * The columns, their cards and the drag: the board state lives here, apart
 * from the header, tabs and filter bar above it, so a drop or a pushed card
 * redraws the columns it changed and not the page around them.
 */
const KanbanBoardBody = memo(function KanbanBoardBody({
  environmentId,
  enterpriseId,
  boardView,
  view,
  fieldVisibility,
  collapsed,
  onToggleCollapsed,
  canReorderColumns,
  sortLabel,
  boardRow,
  onColumnCreated,
}: KanbanBoardBodyProps) {
  const client = useQueryClient();
  const board = useSharedEnvironmentBoard(environmentId, boardView);
  const boardFetching = board.isFetching;
  // every column of the answer in `sort` order, hidden ones included
  const allColumns = useMemo(() => sortedColumns(board.data), [board.data]);
  const visibleColumns = useMemo(() => allColumns.filter(isShown), [allColumns]);
  const [visibleOrder, setVisibleOrder] = useState<string[] | null>(null);
  const shownColumns = useMemo(() => {
    if (!visibleOrder) return visibleColumns;
    const byKey = new Map(visibleColumns.map((c) => [columnKeyOf(c), c]));
    return visibleOrder.flatMap((k) => (byKey.has(k) ? [byKey.get(k)!] : []));
  }, [visibleColumns, visibleOrder]);
  const shownKeys = useMemo(() => shownColumns.map(columnKeyOf), [shownColumns]);
  const lefts = useMemo(() => columnLefts(shownColumns.map((c) => collapsed.has(columnKeyOf(c)))), [shownColumns, collapsed]);

  const envView = useMemo(() => ({ environmentId, ...boardView }), [environmentId, boardView]);
  const writeColumn = useCallback(
    (columnId: unknown, cards: BoardEntry[]) => {
      for (const key of findColumnQueryKeys(client, envView, columnId as number)) {
        client.setQueryData(key, (data: PagedCards<BoardEntry> | undefined) => mapPagedCards(data, () => cards) ?? data);
      }
    },
    [client, envView],
  );
  const viewKey = JSON.stringify(boardView);
  // what each column's query holds under the key the column reads, for the board's first state
  const cachedCards = useCallback(
    (columnId: unknown) => {
      const data = client.getQueryData<PagedCards<BoardEntry>>(columnQueryKey(environmentId, (columnId as number | string | undefined) ?? "", sentView(boardView), BOARD_PAGE_SIZE));
      return data ? flattenPagedCards(data) : undefined;
    },
    [client, environmentId, boardView],
  );
  const kanban = useKanbanState({ environmentId, columns: visibleColumns, boardFetching, writeColumn, viewKey, cachedCards });

  const scope: MoveScope = useMemo(
    () => ({
      boardKeys: () => {
        const keys = findBoardQueryKeys(client, envView);
        return keys.length > 0 ? keys : client.getQueryCache().findAll({ queryKey: ["environment-board", environmentId] }).map((q) => q.queryKey);
      },
      columnKeys: (columnId) => {
        const keys = findColumnQueryKeys(client, envView, columnId);
        return keys.length > 0 ? keys : client.getQueryCache().findAll({ queryKey: ["pipeline-cards-by-column", environmentId, columnId] }).map((q) => q.queryKey);
      },
    }),
    [client, envView, environmentId],
  );
  const moveView = useMemo(() => {
    const { search, filters } = toBoardViewFilters(boardView);
    return { sort_by: view.sortBy, order: view.order, search, filters };
  }, [boardView, view.order, view.sortBy]);
  const moveMutation = useMoveCardMutation(environmentId, moveView, scope);
  const reorderMutation = useReorderColumnMutation(environmentId, enterpriseId, ({ pipelineId, sort, enterpriseId: company, environmentId: env }) =>
    pipelineStore.pipelineQueue.queueReorderPipeline(pipelineId, sort, company as number, env as number),
  );
  const names = useMemo(() => new Map(allColumns.map((c) => [columnKeyOf(c), String(c.name ?? "")])), [allColumns]);
  const pending = usePendingCreates({ state: kanban.state, commit: kanban.commit, columnIdOf: kanban.columnIdOf, move: moveMutation.mutateAsync });

  const drag = useBoardDrag({
    state: kanban.state,
    commit: kanban.commit,
    columnIdOf: kanban.columnIdOf,
    sorted: view.sorted,
    order: view.order,
    move: moveMutation.mutateAsync,
    pendingMoveCards: pending.pendingMoveCards,
    canReorderColumns,
    columnName: (key) => names.get(key) ?? "",
    allColumns: allColumns.map((c) => ({ key: columnKeyOf(c), hidden: Number(c.hide ?? 0) === 1 })),
    visibleOrder: shownKeys,
    setVisibleOrder,
    reorder: reorderMutation.mutateAsync,
    pauseLive: kanban.pauseLive,
    resumeLive: kanban.resumeLive,
  });

  useSiblings(kanban.state);
  // the same element on every render: a drop redraws the columns it changed, not the new-column popover
  const newColumn = useMemo(() => <NewColumnButton onCreated={onColumnCreated} />, [onColumnCreated]);

  return (
    <DragViewStoreContext.Provider value={drag.view}>
      <BoardTargetsContext.Provider value={drag.targets}>
      <BoardDraggablesContext.Provider value={drag.draggables}>
      <TileDetailsScope>
      <TileMenuScope>
        {/* icons drawn unclipped: each clipped one is a clip of its own that the browser's layer update walks on every frame of a drag */}
        <div ref={boardRow} data-slot="kanban-board" className="flex h-full min-h-0 gap-3 overflow-x-auto p-3 [&_svg]:overflow-visible">
          {shownColumns.map((column, index) => {
            const key = columnKeyOf(column);
            return (
              <KanbanColumn
                key={key}
                left={lefts[index]!}
                columnKey={key}
                column={column}
                state={kanban.state[key]}
                collapsed={collapsed.has(key)}
                onToggleCollapsed={onToggleCollapsed}
                boardView={boardView}
                searchText={view.searchText}
                feedColumn={kanban.feedColumn}
                feedRound={kanban.feedRound}
                fieldVisibility={fieldVisibility}
                sortLabel={view.sorted ? sortLabel : null}
                onCreateCard={pending.createFromColumn}
              />
            );
          })}
          <div className="shrink-0">
            {newColumn}
          </div>
        </div>
        {/* the row is outside the drag library's context, which changes on every pointer move of a drag */}
        <DndContext
          id={drag.draggables.describedBy}
          sensors={drag.sensors}
          collisionDetection={drag.collision}
          accessibility={drag.accessibility}
          measuring={{ droppable: { strategy: MeasuringStrategy.WhileDragging } }}
          autoScroll={AUTO_SCROLL}
          onDragStart={drag.onDragStart}
          onDragOver={drag.onDragOver}
          onDragEnd={drag.onDragEnd}
          onDragCancel={drag.onDragCancel}
        >
          <DraggablesHub draggables={drag.draggables} columnKeys={shownKeys} />
          <BoardDragOverlay fieldVisibility={fieldVisibility} dropAnimation={drag.dropAnimation} />
          <MeasureWithBoardTargets targets={drag.targets} />
        </DndContext>
      </TileMenuScope>
      </TileDetailsScope>
      </BoardDraggablesContext.Provider>
      </BoardTargetsContext.Provider>
    </DragViewStoreContext.Provider>
  );
});

/** The copy under the pointer; it alone redraws when a drag starts or ends. */
function BoardDragOverlay({ fieldVisibility, dropAnimation }: { fieldVisibility: Record<string, boolean>; dropAnimation: DropAnimation }) {
  const overlay = useDragView((v) => v.overlay);
  return (
    <DragOverlay dropAnimation={dropAnimation}>
      {overlay?.kind === "card" && (
        <div ref={holdOverlayLayer} data-slot="drag-copy" className="w-[284px] cursor-grabbing [&_svg]:overflow-visible">
          <CardTile entry={overlay.entry as BoardCardEntry} drag={{ isOverlay: true }} fieldVisibility={fieldVisibility} />
        </div>
      )}
      {overlay?.kind === "column" && (
        <div ref={holdOverlayLayer} className="h-[70vh] rounded-xl bg-gray-400/40" style={{ width: overlay.collapsed ? 35 : 300 }} />
      )}
    </DragOverlay>
  );
}

function EmptyBoard({ canCreate, onColumnCreated }: { canCreate: boolean; onColumnCreated: () => void }) {
  const { t } = useTranslation();
  return (
    <div data-slot="kanban-empty" className="flex flex-1 flex-col items-center justify-center gap-2 p-10 text-center">
      <h2 className="text-lg font-semibold">{t("no_columns_in_this_environment_yet", "Nenhuma coluna nesse ambiente ainda")}</h2>
      <p className="text-sm text-gray-500">
        {canCreate
          ? t("start_building_new_pipeline", "Comece criando uma nova coluna")
          : t("no_permission_to_create_columns", "Você não tem permissão para criar colunas")}
      </p>
      {!canCreate && (
        <p className="text-sm text-gray-500">
          {t("wait_for_an_administrator_to_create_columns_in_this_environment", "Aguarde um administrador criar colunas neste ambiente.")}
        </p>
      )}
      <NewColumnButton onCreated={onColumnCreated} />
    </div>
  );
}

/** A board the caller may no longer see: once per company, environment and status, back to the company. */
function useLeaveWhenRefused(error: unknown, companyUuid: string | undefined, environmentUuid: string) {
  const { setEnvironment } = useEnvironmentContext();
  const navigate = useNavigate();
  const handled = useRef<string | null>(null);
  const status = error ? toApiError(error).status : undefined;
  useEffect(() => {
    if (status !== 403 || !companyUuid) return;
    const once = `${companyUuid}/${environmentUuid}/${status}`;
    if (handled.current === once) return;
    handled.current = once;
    setEnvironment(null);
    clearLastAccess(companyUuid, `/e/${environmentUuid}`);
    navigate(`/c/${companyUuid}`, { replace: true });
  }, [status, companyUuid, environmentUuid, setEnvironment, navigate]);
}

function useBoardTitle(name: string) {
  const { cardUuid, titles } = useTaskDetails();
  useEffect(() => {
    const title = cardUuid ? (titles[cardUuid] ?? "").trim() || "Tarefa" : name.trim() || "Ambiente";
    document.title = `${title} | Vorn`;
  }, [name, cardUuid, titles]);
}

/**
 * The shown cards are the open card's neighbours for previous and next: told
 * while a card is open, after the frame that shows a change (the details'
 * provider sits above the whole page, so its redraw is not the drop's).
 */
function useSiblings(state: Record<string, { cards: BoardEntry[] }>) {
  const { cardUuid, registerTaskSiblings } = useTaskDetails();
  const open = cardUuid !== null;
  const text = useMemo(
    () => (open ? Object.values(state).flatMap((c) => c.cards.map((e) => String(e.card?.uuid ?? "")).filter((u) => u !== "")) : []).join(","),
    [state, open],
  );
  const last = useRef("");
  useEffect(() => {
    if (last.current === text) return;
    return afterNextPaint(() => {
      last.current = text;
      registerTaskSiblings(text === "" ? [] : text.split(","));
    });
  }, [text, registerTaskSiblings]);
  useEffect(() => () => registerTaskSiblings([]), [registerTaskSiblings]);
}
