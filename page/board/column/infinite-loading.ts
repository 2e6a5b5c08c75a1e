import { useEffect, useRef, useState, type RefObject } from "react";

export interface LoadMoreState {
  hasNextPage: boolean;
  isFetchingNextPage: boolean;
  isCardDragActive: boolean;
  bottomQuickAddOpen: boolean;
  loadedCount: number;
}

const SCROLLED_PART = 0.6;
const REMAINING_PX = 800;

/** Whether the body's position asks for the next page: 60 % scrolled, or at most 800 px left below. */
export function nearEnd(body: Pick<HTMLElement, "scrollTop" | "clientHeight" | "scrollHeight">): boolean {
  const seen = body.scrollTop + body.clientHeight;
  const part = body.scrollHeight > 0 ? seen / body.scrollHeight : 1;
  return part >= SCROLLED_PART || body.scrollHeight - seen <= REMAINING_PX;
}

/** Whether the column may ask for a page now, wherever its body stands. */
const mayAsk = (state: LoadMoreState) => state.hasNextPage && !state.isFetchingNextPage && !state.isCardDragActive && !state.bottomQuickAddOpen;

/**
 * Asks for a column's next page; resolves whether it came in (or failed). False when another fetch of the
 * column took its place, as a refetch of the whole column does, cancelling it.
 */
export type LoadMore = () => Promise<boolean> | void;

/**
 * Asks for the next page of a column while its body is scrolled, checked once
 * per animation frame and at most once per number of loaded cards. A column
 * whose cards do not fill its body is checked when its cards change too: it
 * never scrolls, so it would otherwise never reach its further pages. A
 * scroll made while the column could not ask (its next page not yet known, a
 * page or a drag under way), and a page that did not come in, are checked
 * again once it can: a body left at its end gets no further scroll events.
 */
export function useInfiniteColumn(body: RefObject<HTMLElement | null>, state: LoadMoreState, loadMore: LoadMore | undefined) {
  const latest = useRef({ state, loadMore });
  const requestedAt = useRef<number | null>(null);
  const frame = useRef(0);
  const heldScroll = useRef(false);

  useEffect(() => {
    latest.current = { state, loadMore };
  });

  // made once: they read the column's latest state through the refs
  const [{ check, look }] = useState(() => {
    const ask = (element: HTMLElement | null) => {
      const { state: now, loadMore: load } = latest.current;
      if (!element || !load || !mayAsk(now)) return;
      if (requestedAt.current === now.loadedCount || !nearEnd(element)) return;
      const count = now.loadedCount;
      requestedAt.current = count;
      void load()?.then((came) => {
        if (came || requestedAt.current !== count) return;
        requestedAt.current = null;
        next();
      });
    };
    // in the next frame; when the column may not ask then, once it may
    const next = () => {
      if (frame.current !== 0) return;
      frame.current = requestAnimationFrame(() => {
        frame.current = 0;
        heldScroll.current = !mayAsk(latest.current.state);
        ask(body.current);
      });
    };
    return { check: ask, look: next };
  });

  useEffect(() => () => cancelAnimationFrame(frame.current), []);

  const canAsk = mayAsk(state);
  useEffect(() => {
    if (!canAsk || !heldScroll.current) return;
    const later = requestAnimationFrame(() => {
      heldScroll.current = false;
      check(body.current);
    });
    return () => cancelAnimationFrame(later);
  }, [body, canAsk, check]);

  // A body that does not overflow gets no scroll events. Its size is read only when a page could be asked
  // for, and in the next frame: the read forces a layout, cards pushed in one after another change the
  // count each time, and read right after a drop it would lay the whole board out before that frame.
  useEffect(() => {
    const element = body.current;
    if (!element || !state.hasNextPage || state.isFetchingNextPage) return;
    const measured = requestAnimationFrame(() => {
      if (element.scrollHeight > element.clientHeight || element.scrollHeight === 0) return;
      check(element);
    });
    return () => cancelAnimationFrame(measured);
  }, [body, state.loadedCount, state.hasNextPage, state.isFetchingNextPage, check]);

  return look;
}
