// One scroll listener per scrolling element, shared by every grid that
// follows it (the list's sections all scroll in one area). It reads the
// offsets once per event, before any grid draws again, and tells every grid
// in the same call, so their new rows are drawn in one pass: a listener per
// grid read the offsets after the previous grid had drawn, forcing a layout
// per grid and event.

export type ScrollListener = (top: number, left: number, scrolling: boolean) => void;

interface Followed {
  listeners: Set<ScrollListener>;
  stop: () => void;
}

const followed = new WeakMap<HTMLElement, Followed>();
/** Without a scroll end event, scrolling counts as ended after this long without a scroll. */
const SCROLL_END_MS = 150;

function start(element: HTMLElement): Followed {
  const listeners = new Set<ScrollListener>();
  const tell = (scrolling: boolean) => {
    const top = element.scrollTop;
    const left = element.scrollLeft;
    for (const listener of [...listeners]) listener(top, left, scrolling);
  };
  const withEndEvent = "onscrollend" in element;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const onScroll = () => {
    tell(true);
    if (withEndEvent) return;
    clearTimeout(timer);
    timer = setTimeout(() => tell(false), SCROLL_END_MS);
  };
  const onEnd = () => tell(false);
  // capturing: at the element itself that runs before the listeners that do not capture
  const options = { passive: true, capture: true };
  element.addEventListener("scroll", onScroll, options);
  if (withEndEvent) element.addEventListener("scrollend", onEnd, options);
  return {
    listeners,
    stop: () => {
      element.removeEventListener("scroll", onScroll, options);
      if (withEndEvent) element.removeEventListener("scrollend", onEnd, options);
      clearTimeout(timer);
    },
  };
}

/** Calls `listener` with the element's offsets on each of its scroll events and at their end; answers the stop. */
export function followScroll(element: HTMLElement, listener: ScrollListener): () => void {
  let entry = followed.get(element);
  if (!entry) followed.set(element, (entry = start(element)));
  const shared = entry;
  shared.listeners.add(listener);
  return () => {
    shared.listeners.delete(listener);
    if (shared.listeners.size > 0 || followed.get(element) !== shared) return;
    shared.stop();
    followed.delete(element);
  };
}
