/* eslint-disable react-hooks/refs -- what the last committed draw showed is read while drawing, to leave out only the rows whose place changed; it is written once committed */
// The rows drawn beyond the edges of the view are there for a scroll to find
// them ready. When a new filter or sort puts other rows at their places, the
// rows in view are drawn at once and those beyond its edges in the next idle
// moment, so a keystroke in the search box costs what the view shows; a scroll
// meanwhile draws them with its own frame, as any other.
import { useEffect, useLayoutEffect, useRef, useState } from "react";

interface Drawn<R> {
  rows: readonly R[];
  order: readonly unknown[];
}

const sameOrder = (a: readonly unknown[], b: readonly unknown[]) => a.length === b.length && a.every((value, i) => Object.is(value, b[i]));

// read at each call, so a page (or a test) that brings its own idle callbacks has them used
function idle(work: () => void): () => void {
  if (typeof requestIdleCallback === "function") {
    const id = requestIdleCallback(work, { timeout: 200 });
    return () => cancelIdleCallback(id);
  }
  const id = setTimeout(work, 0);
  return () => clearTimeout(id);
}

interface Waiting<R> {
  /** The rows drawn before the change. */
  before: readonly R[];
  rows: readonly R[];
  from: number;
  to: number;
}

/**
 * The row to draw at `index`, where the list now shows `row`: from the draw where `order` (the filter
 * and the sort, a list kept while they stay) changed, while the rows and the view stay, a row outside
 * the view waits for the next idle moment where another row was drawn at that place, unless it is
 * named in `kept` (the focused or edited cell's). A waiting row is not drawn (null), or, with
 * `keepDrawn` (rows drawn in slots, whose elements stay in place), the row drawn there before is drawn
 * as it was, so its elements stay untouched instead of being taken down now and built again when idle.
 */
export function useRowsBeyondViewLater<R>(
  rows: readonly R[],
  order: readonly unknown[],
  inView: { startIndex: number; endIndex: number } | null,
  kept: readonly (number | undefined)[],
  keepDrawn: boolean,
): (index: number, row: R) => R | null {
  const drawn = useRef<Drawn<R> | null>(null);
  const waiting = useRef<Waiting<R> | null>(null);
  const [, drawAll] = useState(0);
  const last = drawn.current;
  if (last && inView && last.rows !== rows && !sameOrder(last.order, order)) {
    waiting.current = { before: waiting.current?.before ?? last.rows, rows, from: inView.startIndex, to: inView.endIndex };
  } else if (waiting.current) {
    // new rows of another kind (an edit) or a scroll draw everything, as they would have
    const { rows: waited, from, to } = waiting.current;
    if (waited !== rows || !inView || inView.startIndex !== from || inView.endIndex !== to) waiting.current = null;
  }
  const wait = waiting.current;
  // the idle draw only when a row was left out (a query every shown row still holds leaves none)
  const leftOut = useRef(false);
  leftOut.current = false;

  // neither runs on the draws of a scroll, which change neither
  useLayoutEffect(() => {
    drawn.current = { rows, order };
  }, [rows, order]);
  useEffect(() => {
    if (!wait) return;
    return idle(() => {
      if (waiting.current !== wait) return;
      waiting.current = null;
      if (leftOut.current) drawAll((n) => n + 1);
    });
  }, [wait]);

  return (index, row) => {
    if (wait === null || (index >= wait.from && index <= wait.to) || kept.includes(index)) return row;
    const before = wait.before[index];
    if (before === row) return row;
    leftOut.current = true;
    return keepDrawn && before !== undefined ? before : null;
  };
}
