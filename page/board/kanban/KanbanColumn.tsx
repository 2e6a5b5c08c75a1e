// One column of the kanban board: its cards from the column query and the
// board state, the drop line and targets of a running drag (read by
// selectors, so a move redraws only the columns it changes), and its tiles,
// each drawn again only when its own entry changes.
import { memo, useCallback, useContext, useEffect, useMemo } from "react";
import { useStore } from "zustand";
import { useEnvironmentContext } from "../../environments";
import { BoardColumn, type BoardColumnRecord, type ColumnDragBindings, type QuickAddRequest } from "../column";
import type { BoardView } from "../data/board-types";
import { flattenPagedCards, type PagedCards } from "../data/paged-cards";
import { useColumnCards } from "../data/use-column-cards";
import { CardTile, type BoardCardEntry } from "../tile";
import type { BoardEntry, Obj } from "./board-entry";
import { mayLoadNextPage } from "./board-state";
import { entriesMatchingSearch } from "./board-view";
import { BoardDraggablesContext } from "./board-draggables";
import { DropGap, pressWithoutSelection, useColumnDropArea, useTileDrag } from "./drag-parts";
import { useDragView } from "./drag-view-store";

export interface KanbanColumnProps {
  columnKey: string;
  column: Obj;
  state: { cards: BoardEntry[]; page: { total: number } } | undefined;
  collapsed: boolean;
  onToggleCollapsed: (key: string) => void;
  boardView: BoardView;
  searchText: string;
  feedColumn: (key: string, cards: BoardEntry[]) => void;
  /** Grows each time the board's moves settle: the column feeds its loaded cards again. */
  feedRound: number;
  fieldVisibility: Record<string, boolean>;
  sortLabel: string | null;
  onCreateCard: (column: Obj, request: QuickAddRequest) => unknown;
  /** Where the column starts in the row (see `columnLefts`). */
  left: number;
}

const NO_CARDS: BoardCardEntry[] = [];
const NO_ENTRIES: BoardEntry[] = [];

/**
 * The column's drag bindings, apart from what it draws: the view below
 * redraws only when they hand it something new. The column reads none of the
 * drag library's context: its sortable is the board's (`DraggablesHub`), which
 * hands it its state only while a column is dragged.
 */
export const KanbanColumn = memo(function KanbanColumn(p: KanbanColumnProps) {
  const { columnKey } = p;
  const cardDragging = useDragView((v) => v.cardDragging);
  const draggables = useContext(BoardDraggablesContext);
  const own = useStore(draggables.columnStates, (states) => states[columnKey]);
  const isDragging = own?.isDragging ?? false;
  const columnDrag = useMemo(
    () => ({
      setNodeRef: draggables.columnRef(columnKey),
      style: own?.style,
      // a plain press on the header starts no text selection, as one on a tile
      listeners: { ...(cardDragging ? {} : draggables.columnListeners(columnKey)), onMouseDown: pressWithoutSelection } as Record<string, ((event: never) => void) | undefined>,
      // the attributes the library gives a sortable
      attributes: {
        role: "button",
        tabIndex: 0,
        "aria-disabled": cardDragging,
        "aria-pressed": isDragging ? true : undefined,
        "aria-roledescription": "sortable",
        "aria-describedby": draggables.describedBy,
      },
      isDragging,
    }),
    [draggables, columnKey, own?.style, isDragging, cardDragging],
  );
  return <KanbanColumnView {...p} cardDragging={cardDragging} columnDrag={columnDrag} />;
});

interface KanbanColumnViewProps extends KanbanColumnProps {
  cardDragging: boolean;
  columnDrag: ColumnDragBindings;
}

const KanbanColumnView = memo(function KanbanColumnView(p: KanbanColumnViewProps) {
  const { environment } = useEnvironmentContext();
  const { columnKey, cardDragging, columnDrag } = p;
  const lineAt = useDragView((v) => (v.dropLine?.columnKey === columnKey ? v.dropLine.index : null));
  const isSortedTarget = useDragView((v) => v.sortedTarget === columnKey);
  const dropAreaOver = useDragView((v) => v.dropArea === columnKey);
  const dropZoneRef = useColumnDropArea(columnKey, p.collapsed ? "collapsed" : "empty");
  const query = useColumnCards({ environmentId: environment?.id, pipelineId: p.column.id as number, view: p.boardView, enabled: !p.collapsed });
  const loaded = useMemo(() => flattenPagedCards(query.data as PagedCards<BoardEntry> | undefined), [query.data]);
  const { feedColumn } = p;
  // cards cached before the board state holds the column (seeded with the board) are fed once it does
  const held = p.state !== undefined;
  useEffect(() => {
    if (query.data && held) feedColumn(columnKey, loaded);
  }, [query.data, loaded, feedColumn, columnKey, p.feedRound, held]);

  // the search's words read once per list, not once per card: a column of pushed cards is drawn again per burst
  const cards = useMemo(() => entriesMatchingSearch(p.state?.cards ?? NO_ENTRIES, p.searchText), [p.state, p.searchText]);
  const record: BoardColumnRecord = useMemo(
    () => ({ ...(p.column as BoardColumnRecord), column_key: p.columnKey, total_cards: p.state?.page.total ?? cards.length }),
    [p.column, p.columnKey, p.state, cards.length],
  );
  const isTarget = cardDragging && (lineAt !== null || isSortedTarget || dropAreaOver);
  const color = (p.column.color as string | null) ?? null;
  const renderCard = useCallback(
    (entry: BoardCardEntry) => <DraggableTile entry={entry} columnKey={p.columnKey} color={color} fieldVisibility={p.fieldVisibility} />,
    [p.columnKey, color, p.fieldVisibility],
  );
  // a two-word search shows part of the column: gaps and the drop line name places in the whole list
  const stateCards = p.state?.cards;
  const toStateIndex = useCallback(
    (shown: number) => {
      const all = stateCards ?? [];
      if (cards.length === all.length) return shown;
      if (shown < cards.length) return all.indexOf(cards[shown]!);
      return cards.length === 0 ? all.length : all.indexOf(cards[cards.length - 1]!) + 1;
    },
    [cards, stateCards],
  );
  const renderGap = useCallback((index: number) => <DropGap columnKey={p.columnKey} index={toStateIndex(index)} />, [p.columnKey, toStateIndex]);
  const firstAfterLine = lineAt === null ? -1 : cards.findIndex((_, i) => toStateIndex(i) >= lineAt);
  const shownLine = lineAt === null ? null : firstAfterLine === -1 ? cards.length : firstAfterLine;
  // stable callbacks: the column redraws for what it shows, not whenever the drag library's context moves on
  const { onToggleCollapsed, onCreateCard, column } = p;
  const toggle = useCallback(() => onToggleCollapsed(columnKey), [onToggleCollapsed, columnKey]);
  const { fetchNextPage } = query;
  const pages = (query.data as PagedCards<BoardEntry> | undefined)?.pages.length ?? 0;
  // a refetch of the column (a catch-up after a reconnect) cancels a next page still on its way
  const loadMore = useCallback(async () => {
    const result = await fetchNextPage();
    return result.isFetchNextPageError || ((result.data as PagedCards<BoardEntry> | undefined)?.pages.length ?? 0) > pages;
  }, [fetchNextPage, pages]);
  const create = useCallback((request: QuickAddRequest) => onCreateCard(column, request), [onCreateCard, column]);

  return (
    <BoardColumn
      columnKey={p.columnKey}
      column={record}
      cards={p.collapsed ? NO_CARDS : (cards as BoardCardEntry[])}
      collapsed={p.collapsed}
      onToggleCollapsed={toggle}
      isCardDragActive={cardDragging}
      isDropTarget={isTarget}
      dropLineIndex={shownLine}
      sortedDropLabel={isSortedTarget ? p.sortLabel : null}
      hasNextPage={mayLoadNextPage(query.hasNextPage, loaded.length, p.state?.cards.length ?? 0)}
      isFetchingNextPage={query.isFetchingNextPage}
      onLoadMore={loadMore}
      onCreateCard={create}
      fieldVisibility={p.fieldVisibility}
      renderCard={renderCard}
      renderGap={renderGap}
      left={p.left}
      columnDrag={columnDrag}
      dropZoneRef={dropZoneRef}
    />
  );
});

interface DraggableTileProps {
  entry: BoardCardEntry;
  columnKey: string;
  color: string | null;
  fieldVisibility: Record<string, boolean>;
}

// drawn again only when its entry, column or shown fields change, not on every pointer move
const DraggableTile = memo(function DraggableTile({ entry, columnKey, color, fieldVisibility }: DraggableTileProps) {
  const drag = useTileDrag(entry, columnKey, color);
  return <CardTile entry={entry} columnColor={color} drag={drag} fieldVisibility={fieldVisibility} />;
});

