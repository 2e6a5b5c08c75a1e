// Where each grid's rows start in an outer scroll area that several grids
// share (the list's sections). The offsets of every grid in an area are read
// together in one pass, from a resize observer's notice, which comes after
// the browser's own layout of the frame: a page of rows arriving in one grid
// costs one read of the layout instead of one forced layout per grid.
import { onWindowEvent } from "../../core/events";

interface Watched {
  rows: () => HTMLElement | null;
  onOffset: (px: number) => void;
}

interface Area {
  watched: Set<Watched>;
  observer: ResizeObserver | null;
  stop: () => void;
}

const areas = new WeakMap<HTMLElement, Area>();

function readAll(outer: HTMLElement, watched: Iterable<Watched>) {
  const origin = outer.getBoundingClientRect().top - outer.scrollTop;
  for (const one of watched) {
    const el = one.rows();
    if (el) one.onOffset(el.getBoundingClientRect().top - origin);
  }
}

function areaOf(outer: HTMLElement): Area {
  const known = areas.get(outer);
  if (known) return known;
  const watched = new Set<Watched>();
  const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(() => readAll(outer, watched));
  // the area's children move the grids below them as they grow (children added later are observed at the
  // next layout change)
  const observeChildren = () => {
    for (const child of Array.from(outer.children)) observer?.observe(child);
  };
  observeChildren();
  // a child observed anew is noticed once more after the next layout: a layout change the observer cannot see
  // asks for a reading that way, instead of reading at once
  const ask = () => {
    const first = outer.firstElementChild;
    if (!observer || !first) return readAll(outer, watched);
    observer.unobserve(first);
    observeChildren();
  };
  const stop = onWindowEvent("layout-changed", ask);
  const area: Area = { watched, observer, stop };
  areas.set(outer, area);
  return area;
}

/**
 * Tells `onOffset` where `rows` starts in the content of `outer` (px from its
 * top), now and after every change of the area's layout; answers the stop.
 */
export function watchRowsOffset(outer: HTMLElement, rows: () => HTMLElement | null, onOffset: (px: number) => void): () => void {
  const area = areaOf(outer);
  const one: Watched = { rows, onOffset };
  area.watched.add(one);
  readAll(outer, [one]);
  return () => {
    area.watched.delete(one);
    if (area.watched.size > 0) return;
    area.stop();
    area.observer?.disconnect();
    areas.delete(outer);
  };
}
