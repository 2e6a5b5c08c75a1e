// What a running drag shows on the board (the drop line, the sorted target,
// the overlay), held outside React: a pointer move that moves the drop line
// redraws only the columns whose selected part changed, not the whole board.
import { createContext, useContext } from "react";
import { createStore, useStore, type StoreApi } from "zustand";
import type { BoardEntry } from "./board-entry";

export type DragOverlayView = { kind: "card"; entry: BoardEntry; columnKey: string } | { kind: "column"; columnKey: string; collapsed: boolean };

export interface BoardDragView {
  /** A card is being dragged (columns cannot be dragged meanwhile). */
  cardDragging: boolean;
  /** The drag id of the tile being dragged, from the drag's start to its drop. */
  draggedTile: string | null;
  /** The tile the dropped card's copy is flying to: drawn hidden until the copy is on it. */
  landingTile: string | null;
  /** Custom sort: the line marking where the card will land. */
  dropLine: { columnKey: string; index: number } | null;
  /** Sorted board: the column the card would move to. */
  sortedTarget: string | null;
  /** The column whose drop area (its empty body, or the collapsed column) is under the card. */
  dropArea: string | null;
  /** A column is being dragged. */
  columnDragging: boolean;
  /** The copy that follows the pointer. */
  overlay: DragOverlayView | null;
}

export const IDLE_DRAG_VIEW: BoardDragView = { cardDragging: false, draggedTile: null, landingTile: null, columnDragging: false, dropLine: null, sortedTarget: null, dropArea: null, overlay: null };

/** `setState` with the next view from the current one; answering the same object tells no one. */
export type DragViewStore = StoreApi<BoardDragView>;

export const createDragViewStore = (initial: BoardDragView = IDLE_DRAG_VIEW): DragViewStore => createStore<BoardDragView>()(() => initial);

const IDLE_STORE = createDragViewStore();
export const DragViewStoreContext = createContext<DragViewStore>(IDLE_STORE);

/** The part of the drag view a component draws; it redraws only when that part changes (compared with Object.is). */
export function useDragView<T>(select: (view: BoardDragView) => T): T {
  const store = useContext(DragViewStoreContext);
  return useStore(store, select);
}
