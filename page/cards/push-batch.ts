// Pushed card events arrive one socket message at a time: hundreds a second
// when a public form is busy. Gathered until the next frame, a burst is
// written into the caches (and the local database) once and drawn once.

/** Runs `flush` later, once for everything pushed before it runs. */
export type BatchSchedule = (flush: () => void) => void;

/** Right away: every push is its own batch. */
export const immediately: BatchSchedule = (flush) => flush();

const HIDDEN_PAGE_MS = 50;

/** Before the next frame is drawn, or after a short wait when the page draws none (a hidden tab). */
export const beforeNextFrame: BatchSchedule = (flush) => {
  let done = false;
  const once = () => {
    if (done) return;
    done = true;
    clearTimeout(timer);
    flush();
  };
  const timer = setTimeout(once, HIDDEN_PAGE_MS);
  if (typeof requestAnimationFrame === "function") requestAnimationFrame(once);
};

export interface PushBatch<T> {
  push(item: T): void;
  /** Applies what waits now (before an event that must see it). */
  flush(): void;
}

/** Items pushed until the schedule runs, handed to `apply` together in their order. */
export function pushBatch<T>(apply: (items: T[]) => void, schedule: BatchSchedule): PushBatch<T> {
  let waiting: T[] = [];
  let scheduled = false;
  const flush = () => {
    scheduled = false;
    if (waiting.length === 0) return;
    const items = waiting;
    waiting = [];
    apply(items);
  };
  return {
    push(item) {
      waiting.push(item);
      if (scheduled) return;
      scheduled = true;
      schedule(flush);
    },
    flush,
  };
}
