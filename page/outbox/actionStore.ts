// The table of pending actions as one tab sees it: the signed-in user's rows,
// and writes that land in the order they were made. Writes asked for while
// another is in flight go together in the next transaction, so a pass of a
// hundred outcomes costs a couple of commits instead of a hundred.
import type { Table } from "dexie";
import { LocalSessionClosedError, type LocalDatabase } from "../core/db";
import type { SequenceClock } from "./clock";
import type { PendingAction } from "./types";

/** The signed-in user: undefined when no session is managed, null when signed out. */
export type OwnerSource = () => string | null | undefined;

interface QueuedWrite {
  tables: Table[];
  work: () => Promise<unknown>;
  resolve: (value: unknown) => void;
  reject: (error: unknown) => void;
}

type WriteResult = { ok: true; value: unknown } | { ok: false; error: unknown };

export const isOpen = (status: string | undefined) => status === "pending" || status === "sending";

export const bySeq = (a: PendingAction, b: PendingAction) => a.seq - b.seq;

export class ActionStore {
  readonly table: Table<PendingAction, string>;
  private readonly queue: QueuedWrite[] = [];
  private flushing = false;
  private stopped = false;

  constructor(
    readonly db: LocalDatabase,
    private readonly owner: OwnerSource = () => undefined,
  ) {
    this.table = db.table<PendingAction, string>("pendingActions");
  }

  /** The user whose actions this tab sends and stamps; see OwnerSource. */
  user(): string | null | undefined {
    return this.owner();
  }

  /** Whether this session may send the row: its own, or one made before rows carried a user. */
  mine(row: PendingAction): boolean {
    const user = this.owner();
    if (user === null) return false;
    return user === undefined || row.userId === undefined || row.userId === user;
  }

  stop(): void {
    this.stopped = true;
  }

  get isStopped(): boolean {
    return this.stopped;
  }

  /**
   * Runs `work` in a read-write transaction over the queue table and `tables`,
   * after every write asked for before it. Refused once stopped or signed out.
   */
  write<T>(work: () => Promise<T>, tables: Table[] = []): Promise<T> {
    return new Promise<T>((resolve, reject) => {
      this.queue.push({ tables, work, resolve: resolve as (value: unknown) => void, reject });
      if (!this.flushing) void this.flush();
    });
  }

  private async flush(): Promise<void> {
    this.flushing = true;
    try {
      while (this.queue.length > 0) {
        const batch = this.queue.splice(0);
        if (this.stopped) {
          for (const w of batch) w.reject(new Error("outbox stopped"));
          continue;
        }
        const tables = [...new Set([this.table, ...batch.flatMap((w) => w.tables)])];
        const results: WriteResult[] = [];
        try {
          await this.db.transaction("rw", tables, async () => {
            // inside the transaction: it runs after a sign-out's clear that began first
            if (this.owner() === null) throw new LocalSessionClosedError();
            for (const w of batch) {
              try {
                results.push({ ok: true, value: await w.work() });
              } catch (error) {
                results.push({ ok: false, error });
              }
            }
          });
          batch.forEach((w, i) => {
            const result = results[i]!;
            if (result.ok) w.resolve(result.value);
            else w.reject(result.error);
          });
        } catch (error) {
          for (const w of batch) w.reject(error);
        }
      }
    } finally {
      this.flushing = false;
    }
  }

  /** Merges `change` into the stored row inside the caller's write; a missing row (or one the guard refuses) is left alone. */
  async mergeRow(
    id: string,
    change: Partial<PendingAction>,
    guard?: (row: PendingAction) => boolean,
  ): Promise<PendingAction | undefined> {
    const row = await this.table.get(id);
    if (!row || (guard && !guard(row))) return undefined;
    const merged: PendingAction = { ...row, ...change };
    for (const key of Object.keys(change) as (keyof PendingAction)[]) {
      if (change[key] === undefined) delete merged[key];
    }
    await this.table.put(merged);
    return merged;
  }

  /** A status change of its own; undefined when the row is gone, refused by the guard, or the table is unavailable. */
  async update(
    id: string,
    change: Partial<PendingAction>,
    guard?: (row: PendingAction) => boolean,
  ): Promise<PendingAction | undefined> {
    try {
      return await this.write(() => this.mergeRow(id, change, guard));
    } catch {
      return undefined;
    }
  }

  /** Writes a new action with the next `seq` above every stored one, stamped with the signed-in user. */
  async insert(action: PendingAction, clock: SequenceClock): Promise<void> {
    const user = this.owner();
    if (typeof user === "string") action.userId = user;
    try {
      await this.write(async () => {
        // other tabs share the queue: stay above what they gave out, so seq order is enqueue order
        const last = await this.table.orderBy("seq").last();
        if (last) clock.raiseTo(last.seq);
        action.seq = clock.next();
        await this.table.put(action);
      });
    } catch {
      // the action is still returned; an unavailable table only means it was not kept
      if (action.seq === 0) action.seq = clock.next();
    }
  }

  async listOpen(): Promise<PendingAction[]> {
    try {
      const rows = await this.table.where("status").anyOf("pending", "sending").toArray();
      return rows.filter((row) => this.mine(row)).sort(bySeq);
    } catch {
      return [];
    }
  }

  async listAll(): Promise<PendingAction[]> {
    try {
      return (await this.table.orderBy("seq").toArray()).filter((row) => this.mine(row));
    } catch {
      return [];
    }
  }

  /** Deletes this user's rows whose status is one of `statuses`; answers how many. */
  async deleteWithStatus(...statuses: PendingAction["status"][]): Promise<number> {
    try {
      return await this.write(() =>
        this.table
          .where("status")
          .anyOf(statuses)
          .filter((row) => this.mine(row))
          .delete(),
      );
    } catch {
      return 0;
    }
  }

  async highestSeq(): Promise<number | undefined> {
    try {
      return (await this.table.orderBy("seq").last())?.seq;
    } catch {
      return undefined;
    }
  }
}
