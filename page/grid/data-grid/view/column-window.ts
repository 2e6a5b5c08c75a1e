// The unpinned columns in view: rows draw those (and a few beyond each edge)
// between two spacers that keep every cell at its place, so a wide grid costs
// what its visible part does. The window is worked out again on a sideways
// scroll, a resize of the scroll area and a change of column sizes, and it
// changes (drawing the rows again) only when it crosses a column.
import { useEffect, useMemo, useRef, useState, type CSSProperties } from "react";
import { followScroll } from "../area-scroll";
import type { ColumnLayout } from "./GridRow";

/** Columns drawn beyond each edge of the view. */
export const COLUMN_OVERSCAN = 2;

export interface ColumnWindow {
  /** Indices into the unpinned columns, `to` excluded. */
  from: number;
  to: number;
}

/**
 * The window of unpinned columns over `[left, left + width)`, in the grid's
 * own coordinates, with `pinnedLeft` px of pinned columns before the first.
 * Null draws them all.
 */
export function columnWindowOf(sizes: readonly number[], pinnedLeft: number, left: number, width: number, overscan = COLUMN_OVERSCAN): ColumnWindow | null {
  if (sizes.length === 0 || width <= 0) return null;
  let start = pinnedLeft;
  let from = sizes.length;
  let to = sizes.length;
  for (let i = 0; i < sizes.length; i++) {
    const end = start + sizes[i]!;
    if (from === sizes.length && end > left) from = i;
    if (start >= left + width) {
      to = i;
      break;
    }
    start = end;
  }
  from = Math.max(0, Math.min(from, sizes.length - 1) - overscan);
  to = Math.min(sizes.length, to + overscan);
  if (from === 0 && to === sizes.length) return null;
  return { from, to };
}

const sizeOf = (column: ColumnLayout) => `var(--col-${column.id.replace(/[^a-zA-Z0-9_-]/g, "_")}-size)`;

function spacer(id: string, skipped: readonly ColumnLayout[]): ColumnLayout {
  const width = skipped.length === 1 ? sizeOf(skipped[0]!) : `calc(${skipped.map(sizeOf).join(" + ")})`;
  const style: CSSProperties = { width, minWidth: width, flex: `0 0 ${width}` };
  return { id: id, style, pinned: false, edge: false, spacer: true };
}

/** The row's layout for a window: pinned columns, the window's columns, and spacers for the others. */
export function windowedLayout(layout: readonly ColumnLayout[], window: ColumnWindow | null): readonly ColumnLayout[] {
  if (!window) return layout;
  const left = layout.filter((c) => c.pinned === "left");
  const right = layout.filter((c) => c.pinned === "right");
  const center = layout.filter((c) => !c.pinned);
  const before = center.slice(0, window.from);
  const after = center.slice(window.to);
  return [
    ...left,
    ...(before.length > 0 ? [spacer("__before", before)] : []),
    ...center.slice(window.from, window.to),
    ...(after.length > 0 ? [spacer("__after", after)] : []),
    ...right,
  ];
}

export interface ColumnWindowInput {
  /** The element that scrolls sideways: the grid, or the host's outer area. */
  scroller: () => HTMLElement | null;
  grid: () => HTMLElement | null;
  /** Sizes of the unpinned columns in their order, and the pinned-left width. */
  sizes: readonly number[];
  pinnedLeft: number;
  /** Off for right to left: every column is drawn. */
  enabled: boolean;
}

const sameWindow = (a: ColumnWindow | null, b: ColumnWindow | null) => a === b || (!!a && !!b && a.from === b.from && a.to === b.to);

export function useColumnWindow({ scroller, grid, sizes, pinnedLeft, enabled }: ColumnWindowInput): ColumnWindow | null {
  const [window, setWindow] = useState<ColumnWindow | null>(null);
  const sizesKey = sizes.join(",");
  const inputs = useRef({ sizesKey, pinnedLeft, enabled });
  const recompute = useRef(() => {});
  // the listeners stay while the elements do: a grid coming near the view again, or new sizes, work from the
  // last reading instead of observing anew (a fresh observer is told at once, and reads the layout at once)
  useEffect(() => {
    const area = scroller();
    const own = grid();
    if (!area || !own) return;
    // the area's sideways scroll and width, and where the grid starts in its content (zero when it scrolls itself)
    let reading = { left: 0, width: 0, offset: 0 };
    let stale = true;
    const apply = () => {
      const now = inputs.current;
      if (!now.enabled) return;
      if (stale) {
        stale = false;
        reading = { left: area.scrollLeft, width: area.clientWidth, offset: area === own ? 0 : own.getBoundingClientRect().left - area.getBoundingClientRect().left + area.scrollLeft };
      }
      const next = columnWindowOf(now.sizesKey.split(",").map(Number), now.pinnedLeft, reading.left - reading.offset, reading.width);
      setWindow((shown) => (sameWindow(shown, next) ? shown : next));
    };
    recompute.current = apply;
    // the sideways offset comes with the vertical one from the listener the grids on the area share, which
    // reads both before any grid draws again; the window is worked out once a frame, and a scroll down
    // leaves it as it is
    let frame = 0;
    const stopFollowing = followScroll(area, (_top, left) => {
      if (left === reading.left) return;
      reading = { ...reading, left };
      frame ||= requestAnimationFrame(() => {
        frame = 0;
        apply();
      });
    });
    // a resize of the area (told once at the start too) reads everything again
    const resized = () => {
      stale = true;
      apply();
    };
    const sized = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(resized);
    if (sized) sized.observe(area);
    else apply();
    return () => {
      stopFollowing();
      cancelAnimationFrame(frame);
      sized?.disconnect();
      recompute.current = () => {};
    };
  }, [scroller, grid]);
  useEffect(() => {
    inputs.current = { sizesKey, pinnedLeft, enabled };
    recompute.current();
  }, [sizesKey, pinnedLeft, enabled]);
  return enabled ? window : null;
}

/** The layout rows draw with, kept while the window stays. */
export function useWindowedLayout(layout: readonly ColumnLayout[], window: ColumnWindow | null): readonly ColumnLayout[] {
  return useMemo(() => windowedLayout(layout, window), [layout, window]);
}
