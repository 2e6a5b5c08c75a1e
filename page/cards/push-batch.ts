// Pushed card events arrive one socket message at a time: hundreds a second
// when a public form is busy. Gathered while messages keep waiting, a burst
// is written into the caches (and the local database) once and drawn once.

/** Runs `flush` later, once for everything pushed before it runs. */
export type BatchSchedule = (flush: () => void) => void;

/** Right away: every push is its own batch. */
export const immediately: BatchSchedule = (flush) => flush();

/**
 * In a task of its own, after the socket messages already waiting: they make
 * one burst, and it reaches the board before the next frame is drawn. Held
 * until that frame instead, a column kept at its end showed the cards one
 * frame later, because its scroll to the new end came a frame after them.
 */
export const afterWaitingMessages: BatchSchedule = (flush) => {
  setTimeout(flush, 0);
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
