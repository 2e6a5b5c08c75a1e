// Whether a column stands within half a screen's width of the board's visible
// part. Columns further away draw no tiles: a wide board then mounts and lays
// out only the few columns one can see (and the next one or two a sideways
// scroll brings), and a drag walks a small tree. The first paint holds only the
// columns in view; the ones beside it follow right after.
import { useCallback, useState } from "react";

/** The board row that scrolls the columns sideways. */
const SCROLLER = '[data-slot="kanban-board"]';

/** How far beyond each side of the board's view a column still draws its tiles, as a share of the view's width. */
const NEAR_SHARE = 0.5;

const inView = (element: Element, root: Element) => {
  const box = element.getBoundingClientRect();
  const view = root.getBoundingClientRect();
  return box.right >= view.left && box.left <= view.right;
};

/**
 * A ref callback for the column's element (answering its cleanup) and whether
 * it is near the board's view. While `hold` is on (a drag runs) a column that
 * was near stays so, keeping the dragged tile mounted. Where the page has no
 * intersection observer (tests) every column is near.
 */
export function useNearView(hold: boolean): [(element: HTMLElement) => () => void, boolean] {
  const supported = typeof IntersectionObserver !== "undefined";
  const [near, setNear] = useState(!supported);
  const [held, setHeld] = useState(false);
  if (hold && near && !held) setHeld(true);
  if (!hold && held) setHeld(false);

  // read when the element is attached, before the first paint, so the columns in view draw their tiles at once;
  // the observer's first answer, after that paint, adds the columns within the margin
  const attach = useCallback(
    (element: HTMLElement) => {
      const root = supported ? element.closest(SCROLLER) : null;
      if (!root) {
        setNear(true);
        return () => undefined;
      }
      setNear(inView(element, root));
      const observer = new IntersectionObserver((entries) => setNear(entries[entries.length - 1]!.isIntersecting), {
        root,
        rootMargin: `0px ${NEAR_SHARE * 100}% 0px ${NEAR_SHARE * 100}%`,
      });
      observer.observe(element);
      return () => observer.disconnect();
    },
    [supported],
  );

  return [attach, near || held];
}
