// Small writes asked for in the same turn of the event loop, committed
// together: under a burst (a public form's submissions) a commit costs more
// than the write it closes, and the writes of one turn share most of the
// pages a commit copies to the log.
import type { Db } from "./database.js";

interface Waiting<T> {
  write: () => T;
  resolve: (value: T) => void;
  reject: (error: unknown) => void;
}

/** Runs a synchronous write with the others of its turn, in one transaction; resolves once it is committed. */
export type TurnWriter<T> = (write: () => T) => Promise<T>;

/**
 * Each write runs in a savepoint of its own, so one that throws is undone
 * alone and rejects only its own caller; a failed commit rejects every write
 * of the turn. The transaction opens and commits in one task, so no other
 * request ever reads inside it. `committed` sees what a turn's kept writes
 * answered, after the commit and before their callers go on; when it throws,
 * those callers get its error (their writes stay).
 */
export function turnWriter<T>(db: Db, committed?: (values: T[]) => void): TurnWriter<T> {
  let waiting: Waiting<T>[] = [];
  // made once: wrapping each write in a transaction function of its own cost more than most writes
  const inSavepoint = db.transaction((write: () => T) => write());
  const commitTurn = () => {
    const turn = waiting;
    waiting = [];
    const kept: T[] = [];
    const outcomes: ((afterwards?: { error: unknown }) => void)[] = [];
    try {
      db.transaction(() => {
        for (const { write, resolve, reject } of turn) {
          try {
            const value = inSavepoint(write);
            kept.push(value);
            outcomes.push((afterwards) => (afterwards ? reject(afterwards.error) : resolve(value)));
          } catch (error) {
            outcomes.push(() => reject(error));
          }
        }
      })();
    } catch (error) {
      for (const { reject } of turn) reject(error);
      return;
    }
    // a failure after the commit reaches the callers of the writes it followed, as it would have in their own turn
    let afterwards: { error: unknown } | undefined;
    try {
      if (kept.length > 0) committed?.(kept);
    } catch (error) {
      afterwards = { error };
    }
    for (const settle of outcomes) settle(afterwards);
  };
  return (write) =>
    new Promise<T>((resolve, reject) => {
      if (waiting.length === 0) setImmediate(commitTurn);
      waiting.push({ write, resolve, reject });
    });
}
