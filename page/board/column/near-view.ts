// Whether a column stands within half a screen's width of the board's visible
// part. Columns further away draw no tiles: a wide board then mounts and lays
// out only the few columns one can see (and the next one or two a sideways
// scroll brings), and a drag walks a small tree. The first paint holds the
// columns in view; the ones beside it follow right after.
import { useCallback, useState } from "react";

/** The board row that scrolls the columns sideways. */
const SCROLLER = '[data-slot="kanban-board"]';

/** How far beyond each side of the board's view a column still draws its tiles, as a share of the view's width. */
const NEAR_SHARE = 0.5;

// Rows the user or the page has scrolled sideways since their first column attached. Until then every column
// stands where `left` says, and reading its place as it attaches would lay the whole page out in the middle of
// the board's first commit, before the paint lays it out again.
const watchedRows = new WeakSet<Element>();
const scrolledRows = new WeakSet<Element>();
function watchScroll(root: Element) {
  if (watchedRows.has(root)) return;
  watchedRows.add(root);
  root.addEventListener("scroll", () => scrolledRows.add(root), { once: true, passive: true });
}

const inView = (element: Element, root: Element) => {
  const box = element.getBoundingClientRect();
  const view = root.getBoundingClientRect();
  return box.right >= view.left && box.left <= view.right;
};

// the widths and spacing the board row's classes draw: an expanded column (w-[300px]), a collapsed one
// (w-[35px]), the row's gap and padding (gap-3, p-3)
const EXPANDED_PX = 300;
const COLLAPSED_PX = 35;
const SPACING_PX = 12;

/** Where each column of the row starts when the row is not scrolled, from whether each is collapsed. */
export function columnLefts(collapsed: readonly boolean[]): number[] {
  let left = SPACING_PX;
  return collapsed.map((isCollapsed) => {
    const at = left;
    left += (isCollapsed ? COLLAPSED_PX : EXPANDED_PX) + SPACING_PX;
    return at;
  });
}

/**
 * A ref callback for the column's element (answering its cleanup) and whether
 * it is near the board's view. `left` is where the column starts in the row:
 * one starting within the window's width is taken as near from its first
 * render, so the columns in view draw their tiles in it (a state set as the
 * column mounts would make React render again, and run every pending effect,
 * before the paint); the observer's first answer, after that paint, corrects
 * it. While `hold` is on (a drag runs) a column that was near stays so,
 * keeping the dragged tile mounted. Where the page has no intersection
 * observer (tests) every column is near.
 */
export function useNearView(hold: boolean, left: number): [(element: HTMLElement) => () => void, boolean] {
  const supported = typeof IntersectionObserver !== "undefined";
  const [near, setNear] = useState(() => !supported || left < window.innerWidth);
  const [held, setHeld] = useState(false);
  if (hold && near && !held) setHeld(true);
  if (!hold && held) setHeld(false);

  // read when the element is attached, before the first paint, for a column in view that the guess left out
  // (one mounting into a row already scrolled); the observer's first answer, after that paint, adds the
  // columns within the margin and drops those guessed wrongly
  const attach = useCallback(
    (element: HTMLElement) => {
      const root = supported ? element.closest(SCROLLER) : null;
      if (!root) {
        setNear(true);
        return () => undefined;
      }
      watchScroll(root);
      if (scrolledRows.has(root) && inView(element, root)) setNear(true);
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
