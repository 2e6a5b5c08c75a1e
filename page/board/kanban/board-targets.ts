// The tiles, the drop gaps between them and the drop areas of empty and
// collapsed columns as drop targets, kept by the board
// rather than registered with the drag library: each target the library holds
// is a consumer of its context, and the drop (or any change of target) redraws
// every one of them. The collision rule weighs these targets beside the
// library's own, measured when the library measures its own.
import type { ClientRect, DroppableContainer } from "@dnd-kit/core";
import { createContext } from "react";

export interface GapData {
  type: "card-drop";
  columnKey: string;
  placement: "gap";
  insertIndex: number;
}

export interface TileData {
  type: "card";
  columnKey: string;
}

/** The body of a column without cards, or a collapsed column. */
export interface AreaData {
  type: "card-drop";
  columnKey: string;
  placement: "empty" | "collapsed";
}

export type BoardTargetData = GapData | TileData | AreaData;

/** A target as the collision rule weighs it: of the library's shape, where it was measured. */
export interface MeasuredTarget {
  container: DroppableContainer;
  data: BoardTargetData;
  rect: ClientRect;
}

export interface BoardTargets {
  /** A target drawn in the page; the answered call takes it away. */
  add(id: string, element: Element, data: BoardTargetData): () => void;
  /** Told once after targets came or went, until they are measured again. */
  onChange(listener: () => void): () => void;
  /**
   * The targets with their rects: measured again whenever targets came or went or the library measured its
   * own again (`libraryRects` is then a new map), otherwise as they were.
   */
  measured(libraryRects: Map<DroppableContainer["id"], ClientRect>): MeasuredTarget[];
  /** How far a column's tiles moved with the scrolling of the board and of the column since they were measured. */
  scrolled(columnKey: string): { x: number; y: number };
}

const SCROLLERS = '[data-slot="column-body"], [data-slot="kanban-board"]';

/** The elements whose scrolling moves a tile: its column's body and the board row. */
const boardScrollers = (element: Element): Element[] => {
  const scrollers: Element[] = [];
  for (let at = element.parentElement?.closest(SCROLLERS); at; at = at.parentElement?.closest(SCROLLERS)) scrollers.push(at);
  return scrollers;
};

const plainRect = (element: Element): ClientRect => {
  const r = element.getBoundingClientRect();
  return { top: r.top, left: r.left, width: r.width, height: r.height, bottom: r.bottom, right: r.right };
};

const NOT_SCROLLED = { x: 0, y: 0 };

export function createBoardTargets(scrollersOf: (element: Element) => Element[] = boardScrollers): BoardTargets {
  const targets = new Map<string, { element: Element; data: BoardTargetData; container: DroppableContainer }>();
  const listeners = new Set<() => void>();
  let changed = true;
  let told = false;
  let seenLibraryRects: Map<DroppableContainer["id"], ClientRect> | null = null;
  let last: MeasuredTarget[] = [];
  // per column, its scrolling elements and their offsets when its targets were measured
  let scrollAt = new Map<string, { element: Element; top: number; left: number }[]>();
  const change = () => {
    changed = true;
    if (told) return;
    told = true;
    for (const listener of listeners) listener();
  };
  return {
    add(id, element, data) {
      const container = { id, key: id, data: { current: data }, disabled: false, node: { current: element }, rect: { current: null } } as unknown as DroppableContainer;
      const entry = { element, data, container };
      targets.set(id, entry);
      change();
      return () => {
        if (targets.get(id) !== entry) return;
        targets.delete(id);
        change();
      };
    },
    onChange(listener) {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    measured(libraryRects) {
      if (!changed && libraryRects === seenLibraryRects) return last;
      changed = false;
      told = false;
      seenLibraryRects = libraryRects;
      scrollAt = new Map();
      last = [...targets.values()].map(({ element, data, container }) => {
        if (!scrollAt.has(data.columnKey)) {
          scrollAt.set(data.columnKey, scrollersOf(element).map((s) => ({ element: s, top: s.scrollTop, left: s.scrollLeft })));
        }
        return { container, data, rect: plainRect(element) };
      });
      return last;
    },
    scrolled(columnKey) {
      const scrollers = scrollAt.get(columnKey);
      if (!scrollers) return NOT_SCROLLED;
      let x = 0;
      let y = 0;
      for (const s of scrollers) {
        x += s.left - s.element.scrollLeft;
        y += s.top - s.element.scrollTop;
      }
      return { x, y };
    },
  };
}

export const BoardTargetsContext = createContext<BoardTargets | null>(null);
