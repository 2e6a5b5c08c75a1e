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

/** A status change: batched with its neighbours into one read and one write of the rows. */
interface RowChange {
  id: string;
  change: Partial<PendingAction>;
  guard: ((row: PendingAction) => boolean) | undefined;
}

interface QueuedWrite {
  tables: Table[];
  work: (() => Promise<unknown>) | RowChange;
  resolve: (value: unknown) => void;
  reject: (error: unknown) => void;
}

function merged(row: PendingAction, change: Partial<PendingAction>): PendingAction {
  const out: PendingAction = { ...row, ...change };
  for (const key of Object.keys(change) as (keyof PendingAction)[]) {
    if (change[key] === undefined) delete out[key];
  }
  return out;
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
    return this.enqueueWrite(work, tables) as Promise<T>;
  }

  private enqueueWrite(work: QueuedWrite["work"], tables: Table[]): Promise<unknown> {
    return new Promise((resolve, reject) => {
      this.queue.push({ tables, work, resolve, reject });
      if (!this.flushing) void this.flush();
    });
  }

  /** Runs the batch in order; neighbouring row changes share one bulk read and one bulk write. */
  private async runBatch(batch: QueuedWrite[], results: WriteResult[]): Promise<void> {
    for (let i = 0; i < batch.length; ) {
      const work = batch[i]!.work;
      if (typeof work === "function") {
        try {
          results.push({ ok: true, value: await work() });
        } catch (error) {
          results.push({ ok: false, error });
        }
        i++;
        continue;
      }
      let end = i;
      while (end < batch.length && typeof batch[end]!.work !== "function") end++;
      const changes = batch.slice(i, end).map((w) => w.work as RowChange);
      const ids = [...new Set(changes.map((c) => c.id))];
      const rows = new Map<string, PendingAction>();
      (await this.table.bulkGet(ids)).forEach((row) => row && rows.set(row.id, row));
      const touched = new Set<string>();
      for (const { id, change, guard } of changes) {
        const row = rows.get(id);
        if (!row || (guard && !guard(row))) {
          results.push({ ok: true, value: undefined });
          continue;
        }
        const next = merged(row, change);
        rows.set(id, next);
        touched.add(id);
        results.push({ ok: true, value: next });
      }
      if (touched.size > 0) await this.table.bulkPut([...touched].map((id) => rows.get(id)!));
      i = end;
    }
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
            await this.runBatch(batch, results);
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
    const next = merged(row, change);
    await this.table.put(next);
    return next;
  }

  /** A status change of its own; undefined when the row is gone, refused by the guard, or the table is unavailable. */
  async update(
    id: string,
    change: Partial<PendingAction>,
    guard?: (row: PendingAction) => boolean,
  ): Promise<PendingAction | undefined> {
    try {
      return (await this.enqueueWrite({ id, change, guard }, [])) as PendingAction | undefined;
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

  /** Every open row of every user by `seq`, inside or outside a write; two plain range reads, which beat a cursor. */
  async openRows(): Promise<PendingAction[]> {
    const [pending, sending] = await Promise.all([
      this.table.where("status").equals("pending").toArray(),
      this.table.where("status").equals("sending").toArray(),
    ]);
    return [...pending, ...sending].sort(bySeq);
  }

  async listOpen(): Promise<PendingAction[]> {
    try {
      return (await this.openRows()).filter((row) => this.mine(row));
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
