/* eslint-disable react-hooks/refs -- what the last committed draw showed is read while drawing, to leave out only the rows whose place changed; it is written once committed */
// The rows drawn beyond the edges of the view are there for a scroll to find
// them ready. When a new filter or sort puts other rows at their places, the
// rows in view are drawn at once and those beyond its edges in the next idle
// moment, so a keystroke in the search box costs what the view shows; a scroll
// meanwhile draws them with its own frame, as any other.
import { useEffect, useLayoutEffect, useRef, useState } from "react";

interface Drawn {
  rows: readonly unknown[];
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

interface Waiting {
  /** The rows drawn before the change. */
  before: readonly unknown[];
  rows: readonly unknown[];
  from: number;
  to: number;
}

/**
 * Whether the row at `index` (the row it now shows being `row`) waits for the next idle moment: from
 * the draw where `order` (the filter and the sort, a list kept while they stay) changed, while the rows and the view stay, only
 * outside the view, only where another row was drawn at that place, and never the rows named in
 * `kept` (the focused or edited cell's).
 */
export function useRowsBeyondViewLater(
  rows: readonly unknown[],
  order: readonly unknown[],
  inView: { startIndex: number; endIndex: number } | null,
  kept: readonly (number | undefined)[],
): (index: number, row: unknown) => boolean {
  const drawn = useRef<Drawn | null>(null);
  const waiting = useRef<Waiting | null>(null);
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
    if (wait === null || (index >= wait.from && index <= wait.to) || kept.includes(index) || wait.before[index] === row) return false;
    leftOut.current = true;
    return true;
  };
}
