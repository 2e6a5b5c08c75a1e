// Pushed card events arrive one socket message at a time: hundreds a second
// when a public form is busy. Gathered while messages keep waiting, a burst
// is written into the caches (and the local database) once and drawn once.

/** Runs `flush` later, once for everything pushed before it runs. */
export type BatchSchedule = (flush: () => void) => void;

/** Right away: every push is its own batch. */
export const immediately: BatchSchedule = (flush) => flush();

/** The longest a burst waits for the next frame (a hidden page draws none). */
const FRAME_WAIT_MS = 100;

/**
 * In a task of its own, after the socket messages already waiting: they make
 * one burst, and it reaches the board before the next frame is drawn. Held
 * until that frame instead, a column kept at its end showed the cards one
 * frame later, because its scroll to the new end came a frame after them.
 * Once per `frames` frames, though: a burst that comes after one was applied
 * within the last `frames` frames waits for the task after the `frames`-th
 * frame from it, so the frames between lay out no burst's tiles and the tiles
 * already in are not held behind the next burst's work.
 */
export function oncePerFrames(frames: number): BatchSchedule {
  let appliedLately = false;
  const afterFrames = (then: () => void, left = frames) => requestAnimationFrame(() => (left > 1 ? afterFrames(then, left - 1) : then()));
  const noteApplied = () => {
    if (appliedLately) return;
    appliedLately = true;
    afterFrames(() => {
      appliedLately = false;
    });
  };
  return (flush) => {
    const run = () => {
      noteApplied();
      flush();
    };
    if (!appliedLately) {
      setTimeout(run, 0);
      return;
    }
    let ran = false;
    const once = () => {
      if (ran) return;
      ran = true;
      clearTimeout(timer);
      run();
    };
    const timer = setTimeout(once, FRAME_WAIT_MS);
    afterFrames(() => setTimeout(once, 0));
  };
}

export interface PushBatch<T> {
  push(item: T): void;
  /** Applies what waits now (before an event that must see it). */
  flush(): void;
}

/**
 * Items pushed until the schedule runs, handed to `apply` together in their
 * order: at most `most` of them per run, the rest in the runs scheduled after
 * it, so no run grows with the length of a burst.
 */
export function pushBatch<T>(apply: (items: T[]) => void, schedule: BatchSchedule, most = Infinity): PushBatch<T> {
  let waiting: T[] = [];
  let scheduled = false;
  const take = (count: number) => {
    const items = count >= waiting.length ? waiting : waiting.slice(0, count);
    waiting = count >= waiting.length ? [] : waiting.slice(count);
    return items;
  };
  const run = () => {
    scheduled = false;
    if (waiting.length === 0) return;
    const items = take(most);
    if (waiting.length > 0) {
      scheduled = true;
      schedule(run);
    }
    apply(items);
  };
  return {
    push(item) {
      waiting.push(item);
      if (scheduled) return;
      scheduled = true;
      schedule(run);
    },
    flush() {
      if (waiting.length > 0) apply(take(Infinity));
    },
  };
}
