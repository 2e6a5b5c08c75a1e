// Small writes asked for in the same turn of the event loop, committed
// together: under a burst (a public form's submissions) a commit costs more
// than the write it closes, and the writes of one turn share most of the
// pages a commit copies to the log.
import type { Db } from "./database.js";

interface Waiting {
  write: () => unknown;
  resolve: (value: unknown) => void;
  reject: (error: unknown) => void;
}

/** Runs a synchronous write with the others of its turn, in one transaction; resolves once it is committed. */
export type TurnWriter = <T>(write: () => T) => Promise<T>;

/**
 * Each write runs in a savepoint of its own, so one that throws is undone
 * alone and rejects only its own caller; a failed commit rejects every write
 * of the turn. The transaction opens and commits in one task, so no other
 * request ever reads inside it.
 */
export function turnWriter(db: Db): TurnWriter {
  let waiting: Waiting[] = [];
  const commitTurn = () => {
    const turn = waiting;
    waiting = [];
    const outcomes: (() => void)[] = [];
    try {
      db.transaction(() => {
        for (const { write, resolve, reject } of turn) {
          try {
            const value = db.transaction(write)();
            outcomes.push(() => resolve(value));
          } catch (error) {
            outcomes.push(() => reject(error));
          }
        }
      })();
    } catch (error) {
      for (const { reject } of turn) reject(error);
      return;
    }
    for (const settle of outcomes) settle();
  };
  return <T>(write: () => T) =>
    new Promise<T>((resolve, reject) => {
      if (waiting.length === 0) setImmediate(commitTurn);
      waiting.push({ write, resolve: resolve as (value: unknown) => void, reject });
    });
}
