// The board's draggables as the drag library knows them: one for all the
// tiles and one per column, held apart from the board's row. Each consumer of
// the library's context is drawn again whenever it changes (a drag's start,
// each move, each new target, the drop), and React walks every component
// under the library's providers looking for them; the tiles and columns are
// under none, and read only what the board hands each of them.
import { useDraggable, type DraggableSyntheticListeners } from "@dnd-kit/core";
import { horizontalListSortingStrategy, SortableContext, useSortable } from "@dnd-kit/sortable";
import { createContext, memo, useEffect, useLayoutEffect, useMemo, useRef, useState, type CSSProperties, type PointerEvent as ReactPointerEvent } from "react";
import { flushSync } from "react-dom";
import { createStore, type StoreApi } from "zustand";
import { useDragView } from "./drag-view-store";
import { columnDragId } from "./move-rules";

/** A press on a tile: what the drag library is handed to drag it. */
export interface TilePress {
  id: string;
  data: Record<string, unknown>;
}

type PressHandler = (press: TilePress, event: ReactPointerEvent<HTMLElement>) => void;
type Listeners = Record<string, ((event: never) => void) | undefined>;

/** What a column shows of its own drag: set only while a column is dragged. */
export interface ColumnDragState {
  style: CSSProperties | undefined;
  isDragging: boolean;
}

interface ColumnBinding {
  setNodeRef: (element: HTMLElement | null) => void;
  listeners: () => DraggableSyntheticListeners;
}

export interface BoardDraggables {
  /** The id of the drag library's instructions for screen readers (the board's `DndContext` id). */
  describedBy: string;
  /** A tile pressed: handed to the library through the hub. */
  press: PressHandler;
  /** The hub taking the presses; the answered call lets it go. */
  connectPresses(handler: PressHandler): () => void;
  /** A tile's element ref, told the element it held before (a tile moved to another column is drawn anew there). */
  tileRef(id: string, element: HTMLElement | null, before: HTMLElement | null): void;
  /**
   * Hands `setNode` the element of the tile drawn with this id, now and whenever it changes, until the answered
   * call: the library measures the dragged tile's element again at the drop, by then the one in its new column.
   */
  followTile(id: string, setNode: (element: HTMLElement | null) => void): () => void;
  /** A column's element ref, the same function for the column's whole life. */
  columnRef(columnKey: string): (element: HTMLElement | null) => void;
  /** A column header's press listeners, the same object for the column's whole life. */
  columnListeners(columnKey: string): Listeners;
  /** The hub's sortable of a column: handed the column's element now and whenever it changes. */
  bindColumn(columnKey: string, binding: ColumnBinding): () => void;
  columnStates: StoreApi<Record<string, ColumnDragState | undefined>>;
}

export function createBoardDraggables(describedBy: string): BoardDraggables {
  let presses: PressHandler | null = null;
  const tiles = new Map<string, HTMLElement>();
  let follower: { id: string; setNode: (element: HTMLElement | null) => void } | null = null;
  const elements = new Map<string, HTMLElement | null>();
  const bound = new Map<string, ColumnBinding>();
  const refs = new Map<string, (element: HTMLElement | null) => void>();
  const listenerSets = new Map<string, Listeners>();
  return {
    describedBy,
    press: (press, event) => presses?.(press, event),
    connectPresses(handler) {
      presses = handler;
      return () => {
        if (presses === handler) presses = null;
      };
    },
    tileRef(id, element, before) {
      if (element) tiles.set(id, element);
      else if (tiles.get(id) === before) tiles.delete(id);
      if (follower?.id === id) follower.setNode(tiles.get(id) ?? null);
    },
    followTile(id, setNode) {
      const own = { id, setNode };
      follower = own;
      setNode(tiles.get(id) ?? null);
      return () => {
        if (follower === own) follower = null;
      };
    },
    columnRef(columnKey) {
      let ref = refs.get(columnKey);
      if (!ref) {
        ref = (element) => {
          elements.set(columnKey, element);
          bound.get(columnKey)?.setNodeRef(element);
        };
        refs.set(columnKey, ref);
      }
      return ref;
    },
    columnListeners(columnKey) {
      let listeners = listenerSets.get(columnKey);
      if (!listeners) {
        listeners = { onPointerDown: (event: never) => bound.get(columnKey)?.listeners()?.onPointerDown?.(event) };
        listenerSets.set(columnKey, listeners);
      }
      return listeners;
    },
    bindColumn(columnKey, binding) {
      bound.set(columnKey, binding);
      binding.setNodeRef(elements.get(columnKey) ?? null);
      return () => {
        if (bound.get(columnKey) === binding) bound.delete(columnKey);
      };
    },
    columnStates: createStore<Record<string, ColumnDragState | undefined>>()(() => ({})),
  };
}

export const BoardDraggablesContext = createContext<BoardDraggables>(createBoardDraggables(""));

const NO_TILE = "tile-press:none";

/** The one draggable for all the tiles: a press hands it the pressed tile, then goes to the library's own press handler. */
function TilePressHub({ draggables }: { draggables: BoardDraggables }) {
  const [pressed, setPressed] = useState<TilePress | null>(null);
  const { setNodeRef, listeners } = useDraggable({ id: pressed?.id ?? NO_TILE, data: pressed?.data });
  const latest = useRef(listeners);
  useLayoutEffect(() => {
    latest.current = listeners;
  });
  const pressedId = pressed?.id;
  useLayoutEffect(() => (pressedId === undefined ? undefined : draggables.followTile(pressedId, setNodeRef)), [draggables, pressedId, setNodeRef]);
  useEffect(
    () =>
      draggables.connectPresses((press, event) => {
        // registered with the library before its handler looks the pressed id up
        flushSync(() => setPressed(press));
        latest.current?.onPointerDown?.(event);
      }),
    [draggables],
  );
  return null;
}

const sameState = (a: ColumnDragState | undefined, b: ColumnDragState) =>
  (a?.isDragging ?? false) === b.isDragging && a?.style?.transform === b.style?.transform && a?.style?.transition === b.style?.transition;

/** A column's own drag (by its header); its state goes to the column only when it changes. */
function ColumnSortable({ columnKey, draggables }: { columnKey: string; draggables: BoardDraggables }) {
  const columnDragging = useDragView((v) => v.columnDragging);
  const sortable = useSortable({ id: columnDragId(columnKey), data: { type: "column", columnKey } });
  const { setNodeRef, transform, transition, isDragging, listeners } = sortable;
  const latest = useRef(listeners);
  useLayoutEffect(() => {
    latest.current = listeners;
  });
  useLayoutEffect(() => draggables.bindColumn(columnKey, { setNodeRef, listeners: () => latest.current }), [draggables, columnKey, setNodeRef]);
  const style: CSSProperties | undefined =
    columnDragging && transform ? { transform: `translate3d(${transform.x}px, 0, 0)`, transition: transition ?? undefined } : undefined;
  const state: ColumnDragState = { style, isDragging };
  useLayoutEffect(() => {
    if (sameState(draggables.columnStates.getState()[columnKey], state)) return;
    draggables.columnStates.setState({ [columnKey]: state });
  });
  return null;
}

/**
 * The draggables the library knows, inside its context: the tiles' one, and the columns' in their sorted order.
 * While a card is dragged the columns are no draggables nor targets: their sortables are taken down, so the
 * library's context changes of the drag and its drop draw none of them (they are back after the drop's frame).
 */
export const DraggablesHub = memo(function DraggablesHub({ draggables, columnKeys }: { draggables: BoardDraggables; columnKeys: string[] }) {
  const items = useMemo(() => columnKeys.map(columnDragId), [columnKeys]);
  const cardDragging = useDragView((v) => v.cardDragging);
  return (
    <>
      <TilePressHub draggables={draggables} />
      <SortableContext items={items} strategy={horizontalListSortingStrategy}>
        {!cardDragging && columnKeys.map((key) => <ColumnSortable key={key} columnKey={key} draggables={draggables} />)}
      </SortableContext>
    </>
  );
});
