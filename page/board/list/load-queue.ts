// Column pages of the list are fetched one at a time, whichever table asks:
// a long list of visible tables never floods the service.
import { dispatchWindowEvent } from "../../core/events";
import { useEffect, useState, type RefObject } from "react";

export class LoadQueue {
  private tail: Promise<unknown> = Promise.resolve();
  private waiting = 0;

  /** Runs `task` after every task asked for before it has settled. */
  run<T>(task: () => Promise<T>): Promise<T> {
    this.waiting++;
    const next = this.tail.then(task, task).finally(() => void this.waiting--);
    this.tail = next.catch(() => undefined);
    return next;
  }

  get pending(): number {
    return this.waiting;
  }
}

export const columnLoadQueue = new LoadQueue();

const STEPS = Array.from({ length: 21 }, (_, i) => i / 20);

/**
 * Whether the element is in view: at least `share` of it inside the
 * viewport (grown by `rootMargin`), or (for a table taller than the screen)
 * at least that share of the viewport covered by it.
 */
export function useInView(ref: RefObject<Element | null>, share = 0.1, rootMargin = "0px"): boolean {
  const [inView, setInView] = useState(false);
  useEffect(() => {
    const el = ref.current;
    if (!el || typeof IntersectionObserver === "undefined") return;
    const observer = new IntersectionObserver(
      (entries) => {
        for (const entry of entries) {
          const rootHeight = entry.rootBounds?.height ?? window.innerHeight;
          const covered = entry.intersectionRect.height >= share * Math.min(rootHeight, entry.boundingClientRect.height) - 0.5;
          setInView(entry.isIntersecting && covered);
        }
      },
      { threshold: STEPS, rootMargin },
    );
    observer.observe(el);
    return () => observer.disconnect();
  }, [ref, share, rootMargin]);
  return inView;
}

export const announceLayoutChange = () => dispatchWindowEvent("layout-changed");
