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
}

export function earlyAnswer<T>(): EarlyAnswer<T> {
  let kept: { key: string; token: string; answer: Promise<T> } | undefined;
  return {
    start(key, ask) {
      const token = getStoredToken();
      if (kept && kept.key === key && kept.token === token) return kept.answer;
      kept = undefined;
      if (token === null || (typeof navigator !== "undefined" && navigator.onLine === false)) return undefined;
      const answer = ask();
      // one who takes it sees the failure; nobody may
      answer.catch(() => undefined);
      kept = { key, token, answer };
      return answer;
    },
    take(key) {
      const run = kept;
      kept = undefined;
      return run && run.key === key && run.token === getStoredToken() ? run.answer : undefined;
    },
  };
}
