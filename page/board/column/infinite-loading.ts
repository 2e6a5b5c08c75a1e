import { useEffect, useRef, type RefObject } from "react";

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

function checkColumn(element: HTMLElement | null, { state, loadMore }: { state: LoadMoreState; loadMore: (() => void) | undefined }, requestedAt: { current: number | null }) {
  if (!element || !loadMore) return;
  if (!state.hasNextPage || state.isFetchingNextPage || state.isCardDragActive || state.bottomQuickAddOpen) return;
  if (requestedAt.current === state.loadedCount || !nearEnd(element)) return;
  requestedAt.current = state.loadedCount;
  loadMore();
}

/**
 * Asks for the next page of a column while its body is scrolled, checked once
 * per animation frame and at most once per number of loaded cards. A column
 * whose cards do not fill its body is checked when its cards change too: it
 * never scrolls, so it would otherwise never reach its further pages.
 */
export function useInfiniteColumn(body: RefObject<HTMLElement | null>, state: LoadMoreState, loadMore: (() => void) | undefined) {
  const latest = useRef({ state, loadMore });
  const requestedAt = useRef<number | null>(null);
  const frame = useRef(0);

  useEffect(() => {
    latest.current = { state, loadMore };
  });

  const onScroll = () => {
    if (frame.current !== 0) return;
    frame.current = requestAnimationFrame(() => {
      frame.current = 0;
      checkColumn(body.current, latest.current, requestedAt);
    });
  };

  useEffect(() => () => cancelAnimationFrame(frame.current), []);

  // A body that does not overflow gets no scroll events. Its size is read only when a page could be asked
  // for, and in the next frame: the read forces a layout, cards pushed in one after another change the
  // count each time, and read right after a drop it would lay the whole board out before that frame.
  useEffect(() => {
    const element = body.current;
    if (!element || !state.hasNextPage || state.isFetchingNextPage) return;
    const check = requestAnimationFrame(() => {
      if (element.scrollHeight > element.clientHeight || element.scrollHeight === 0) return;
      checkColumn(element, latest.current, requestedAt);
    });
    return () => cancelAnimationFrame(check);
  }, [body, state.loadedCount, state.hasNextPage, state.isFetchingNextPage]);

  return onScroll;
}
