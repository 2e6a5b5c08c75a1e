import { useSyncExternalStore } from "react";

const TICK_LAG_MS = 50;

/** One page-wide clock that ticks 50 ms after every whole minute while anyone listens. */
export function createMinuteClock(now: () => number = () => Date.now()) {
  let tick = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const listeners = new Set<() => void>();

  const schedule = () => {
    const delay = 60_000 - (now() % 60_000) + TICK_LAG_MS;
    timer = setTimeout(() => {
      tick = now();
      for (const listener of [...listeners]) listener();
      if (listeners.size > 0) schedule();
      else timer = undefined;
    }, delay);
  };

  return {
    subscribe(listener: () => void): () => void {
      listeners.add(listener);
      if (timer === undefined) schedule();
      return () => {
        listeners.delete(listener);
        if (listeners.size === 0 && timer !== undefined) {
          clearTimeout(timer);
          timer = undefined;
        }
      };
    },
    current: () => tick,
  };
}

const minuteClock = createMinuteClock();

/** The time of the last whole-minute tick (0 before the first); renders again at each tick. */
export function useMinuteTick(): number {
  return useSyncExternalStore(minuteClock.subscribe, minuteClock.current, () => 0);
}
