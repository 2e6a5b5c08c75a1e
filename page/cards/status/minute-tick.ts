// One timer for the page that fires just after each whole minute, so every
// time-dependent label ("Hoje 09:00" turning red) is redrawn together.
import { useSyncExternalStore } from "react";

export const MINUTE_MS = 60_000;
/** After the minute has turned, so a label compared with "now" sees the new minute. */
export const TICK_LATE_MS = 50;

export class MinuteClock {
  private readonly subscribers = new Set<() => void>();
  private timer: ReturnType<typeof setTimeout> | undefined;
  private last = 0;

  constructor(private readonly now: () => number = Date.now) {}

  lastTick = (): number => this.last;

  subscribe = (subscriber: () => void): (() => void) => {
    this.subscribers.add(subscriber);
    if (this.timer === undefined) this.schedule();
    return () => {
      this.subscribers.delete(subscriber);
      if (this.subscribers.size === 0 && this.timer !== undefined) {
        clearTimeout(this.timer);
        this.timer = undefined;
      }
    };
  };

  private schedule(): void {
    const wait = MINUTE_MS - (this.now() % MINUTE_MS) + TICK_LATE_MS;
    this.timer = setTimeout(() => {
      this.timer = undefined;
      this.last = this.now();
      for (const subscriber of [...this.subscribers]) subscriber();
      if (this.subscribers.size > 0) this.schedule();
    }, wait);
  }
}

const pageClock = new MinuteClock();

/** Re-renders the caller at every minute; the time of the last tick (0 before the first). */
export function useMinuteTick(): number {
  return useSyncExternalStore(pageClock.subscribe, pageClock.lastTick, pageClock.lastTick);
}
