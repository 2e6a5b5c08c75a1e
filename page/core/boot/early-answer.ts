// Answers the signed-in application asks for as it loads, before the screen
// that needs one mounts: that screen's own request would start only after the
// application's first render, seconds later on a busy start. Each answer is
// handed over once, to the first that asks for the same thing in the session
// it was asked in; a failure is handed over like an answer.
import { getStoredToken } from "../api";

export interface EarlyAnswer<T> {
  /**
   * Asks for `key` now, when signed in and online; a run for the same key in the same session is kept, any
   * other dropped. Answers the run, or undefined when nothing was asked.
   */
  start(key: string, ask: () => Promise<T>): Promise<T> | undefined;
  /** The run for `key`, once; undefined when none is kept for it in this session. */
  take(key: string): Promise<T> | undefined;
  /**
   * The answer of the kept run for `key` when it is already in, without taking it: a render that must draw
   * it at once reads it here. Undefined while it is on its way, after a failure, or when none is kept.
   */
  peek(key: string): { value: T } | undefined;
}

export function earlyAnswer<T>(): EarlyAnswer<T> {
  interface Run {
    key: string;
    token: string;
    answer: Promise<T>;
    settled?: { value: T };
  }
  let kept: Run | undefined;
  const fits = (run: Run | undefined, key: string): run is Run => run !== undefined && run.key === key && run.token === getStoredToken();
  return {
    start(key, ask) {
      const token = getStoredToken();
      if (kept && kept.key === key && kept.token === token) return kept.answer;
      kept = undefined;
      if (token === null || (typeof navigator !== "undefined" && navigator.onLine === false)) return undefined;
      const answer = ask();
      const run: Run = { key, token, answer };
      // one who takes it sees the failure; nobody may
      answer.then(
        (value) => void (run.settled = { value }),
        () => undefined,
      );
      kept = run;
      return answer;
    },
    take(key) {
      const run = kept;
      kept = undefined;
      return fits(run, key) ? run.answer : undefined;
    },
    peek(key) {
      return fits(kept, key) ? kept.settled : undefined;
    },
  };
}
