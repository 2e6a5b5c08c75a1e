// The drop gaps between a column's tiles, kept by the board rather than
// registered with the drag library: each target the library holds is a
// consumer of its context, and the drop (or any change of target) redraws
// every one of them. The collision rule weighs the gaps beside the library's
// own targets, measured when the library measures its own.
import type { ClientRect, DroppableContainer } from "@dnd-kit/core";
import { createContext } from "react";

export interface GapData {
  type: "card-drop";
  columnKey: string;
  placement: "gap";
  insertIndex: number;
}

/** A gap as the collision rule weighs it: a target of the library's shape, and where it was measured. */
export interface MeasuredGap {
  container: DroppableContainer;
  data: GapData;
  rect: ClientRect;
}

export interface DropGaps {
  /** A gap drawn in the page; the answered call takes it away. */
  add(id: string, element: Element, data: GapData): () => void;
  /** Told once after gaps came or went, until they are measured again. */
  onChange(listener: () => void): () => void;
  /**
   * The gaps with their rects: measured again whenever gaps came or went or the library measured its own
   * targets again (`libraryRects` is then a new map), otherwise as they were.
   */
  measured(libraryRects: Map<DroppableContainer["id"], ClientRect>): MeasuredGap[];
}

const plainRect = (element: Element): ClientRect => {
  const r = element.getBoundingClientRect();
  return { top: r.top, left: r.left, width: r.width, height: r.height, bottom: r.bottom, right: r.right };
};

export function createDropGaps(): DropGaps {
  const gaps = new Map<string, { element: Element; data: GapData; container: DroppableContainer }>();
  const listeners = new Set<() => void>();
  let changed = true;
  let told = false;
  let seenLibraryRects: Map<DroppableContainer["id"], ClientRect> | null = null;
  let last: MeasuredGap[] = [];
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
      gaps.set(id, entry);
      change();
      return () => {
        if (gaps.get(id) !== entry) return;
        gaps.delete(id);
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
      last = [...gaps.values()].map(({ element, data, container }) => ({ container, data, rect: plainRect(element) }));
      return last;
    },
  };
}

export const DropGapsContext = createContext<DropGaps | null>(null);
