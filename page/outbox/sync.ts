// The incremental sync: one request for everything changed since the applied
// cursor; the changes and the new cursor land in one transaction.
import {
  LocalSessionClosedError,
  applyServerRows,
  readByServerIds,
  type LocalDatabase,
  type LocalRow,
  type SyncStateRow,
} from "../core/db";
import type { OutboxEngine } from "./engine";
import { DEFAULT_SYNC_TABLES, parseSyncAnswer, type SyncPlan } from "./syncPlan";

export type SyncResult =
  | { tipo: "sincronizado"; seq: number; mudou: boolean }
  | { tipo: "recarga-completa"; seq: number }
  | { tipo: "adiado"; motivo: "sem-rede" | "fila-pendente" }
  | { tipo: "erro"; erro: unknown };

export type SyncEvent = { tipo: "inicio" } | { tipo: "fim"; resultado: SyncResult };

export interface ApplyCounters {
  gravados: number;
  apagados: number;
  ignoradosPorPendencia: number;
  apagadosDesconhecidos: number;
}

/**
 * Asks the service for the changes of `company` after `seq`; resolves with the
 * answer body, {data: {seq, ...}}. The service answers per company, so the
 * cursor it was asked with is that company's.
 */
export type SyncTransport = (seq: number, company?: string) => Promise<unknown>;

export interface SyncOptions {
  db: LocalDatabase;
  outbox: OutboxEngine;
  transport: SyncTransport;
  isOnline?: () => boolean;
  now?: () => number;
  /** The company this tab works in; each company keeps its own cursor. Absent: one cursor. */
  company?: () => string | undefined;
  /** The signed-in user (undefined when no session is managed); a cursor of another user counts as none. */
  owner?: () => string | null | undefined;
}

const CURSOR_KEY = "cursor";

/** The cursor row's key: one row per company, keyed by its uuid. */
export const cursorKey = (company: string | undefined) => (company ? `${CURSOR_KEY}:${company}` : CURSOR_KEY);

export class SyncEngine {
  /** Counters of the last apply, kept for diagnosis. */
  lastApply: ApplyCounters = { gravados: 0, apagados: 0, ignoradosPorPendencia: 0, apagadosDesconhecidos: 0 };

  private readonly db: LocalDatabase;
  private readonly outbox: OutboxEngine;
  private transport: SyncTransport;
  private readonly isOnline: () => boolean;
  private readonly now: () => number;
  private readonly company: () => string | undefined;
  private readonly owner: () => string | null | undefined;
  private running: Promise<SyncResult> | undefined;
  private again: Promise<SyncResult> | undefined;
  private refetch: (() => Promise<void>) | undefined;
  private readonly listeners = new Set<(event: SyncEvent) => void>();

  constructor(options: SyncOptions) {
    this.db = options.db;
    this.outbox = options.outbox;
    this.transport = options.transport;
    this.isOnline = options.isOnline ?? (() => typeof navigator === "undefined" || navigator.onLine !== false);
    this.now = options.now ?? Date.now;
    this.company = options.company ?? (() => undefined);
    this.owner = options.owner ?? (() => undefined);
  }

  setTransport(transport: SyncTransport): void {
    this.transport = transport;
  }

  setFullRefetchHandler(handler: (() => Promise<void>) | undefined): void {
    this.refetch = handler;
  }

  onSyncEvent(listener: (event: SyncEvent) => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private emit(event: SyncEvent): void {
    for (const listener of [...this.listeners]) {
      try {
        listener(event);
      } catch {
        // a failing listener must not disturb the others
      }
    }
  }

  /** The stored cursor of the company (by default this tab's); 0 when there is none, it is another user's, or the table cannot be read. */
  async syncCursor(company: string | undefined = this.company()): Promise<number> {
    try {
      const row = await this.db.syncState.get(cursorKey(company));
      const user = this.owner();
      if (row?.userId !== undefined && typeof user === "string" && row.userId !== user) return 0;
      const seq = row?.seq;
      return typeof seq === "number" && Number.isFinite(seq) && seq > 0 ? seq : 0;
    } catch {
      return 0;
    }
  }

  /**
   * Runs one sync. Asked while one runs, it runs once more after it: the
   * running one's request may have left before the changes this call is for
   * (a channel confirmed late, a reconnect); every such call shares that one
   * further run. Never rejects.
   */
  sync(): Promise<SyncResult> {
    if (this.running) {
      return (this.again ??= this.running.then(() => {
        this.again = undefined;
        return this.sync();
      }));
    }
    const run: Promise<SyncResult> = Promise.resolve().then(() =>
      this.runOnce(() => {
        if (this.running === run) this.running = undefined;
      }),
    );
    this.running = run;
    return run;
  }

  private async runOnce(clearRunning: () => void): Promise<SyncResult> {
    this.emit({ tipo: "inicio" });
    let result: SyncResult;
    try {
      result = await this.attempt();
    } catch (erro) {
      result = { tipo: "erro", erro };
    }
    clearRunning();
    this.emit({ tipo: "fim", resultado: result });
    return result;
  }

  private async attempt(): Promise<SyncResult> {
    if (!this.isOnline()) return { tipo: "adiado", motivo: "sem-rede" };
    if ((await this.outbox.listOpenActions()).length > 0) {
      await this.outbox.queueRun();
      if ((await this.outbox.listOpenActions()).length > 0) return { tipo: "adiado", motivo: "fila-pendente" };
    }
    // the company and user are taken once: a switch during the request must not file its answer under the other
    const company = this.company();
    const user = this.owner();
    const cursor = await this.syncCursor(company);
    const plan = parseSyncAnswer(await this.transport(cursor, company), (key) => this.tableOf(key));
    if (plan.kind === "full") {
      await this.refetch?.();
      if (plan.seq > 0) {
        await this.db.transaction("rw", this.db.syncState, async () => {
          this.assertSameUser(user);
          await this.db.syncState.put(this.cursorRow(company, user, plan.seq, this.now()));
        });
      }
      this.outbox.serverSeq.markApplied(plan.seq);
      return { tipo: "recarga-completa", seq: plan.seq };
    }
    const mudou = [...plan.tables.values()].some((c) => c.upserted.length > 0 || c.deleted.length > 0);
    this.lastApply = await this.apply(plan, company, user);
    this.outbox.serverSeq.markApplied(plan.seq);
    if (mudou) await this.refetch?.();
    return { tipo: "sincronizado", seq: plan.seq, mudou };
  }

  private tableOf(resourceKey: string): string | undefined {
    const registered = this.outbox.listResources().find((r) => r.syncResourceName === resourceKey);
    const name = registered?.table ?? DEFAULT_SYNC_TABLES[resourceKey];
    return name && this.db.tables.some((t) => t.name === name) ? name : undefined;
  }

  private cursorRow(company: string | undefined, user: string | null | undefined, seq: number, time: number): SyncStateRow {
    const row: SyncStateRow = { key: cursorKey(company), seq, updatedAt: time };
    if (typeof user === "string") row.userId = user;
    return row;
  }

  /** Inside the write: the session that asked must still be the signed-in one (a sign-out's clear may have run first). */
  private assertSameUser(user: string | null | undefined): void {
    const now = this.owner();
    if (now === null || now !== user) throw new LocalSessionClosedError();
  }

  /** Writes the changes and the company's cursor in one read-write transaction; reads and writes go per table in bulk. */
  async apply(
    plan: Extract<SyncPlan, { kind: "changes" }>,
    company: string | undefined = this.company(),
    user: string | null | undefined = this.owner(),
  ): Promise<ApplyCounters> {
    const counters: ApplyCounters = { gravados: 0, apagados: 0, ignoradosPorPendencia: 0, apagadosDesconhecidos: 0 };
    const time = this.now();
    const tables = [...plan.tables.keys()].map((name) => this.db.table<LocalRow, string>(name));
    await this.db.transaction("rw", [...tables, this.db.syncState], async () => {
      this.assertSameUser(user);
      await Promise.all(
        tables.map(async (table) => {
          const changes = plan.tables.get(table.name)!;
          const written = await applyServerRows(table, changes.upserted, time);
          counters.gravados += written.written;
          counters.ignoradosPorPendencia += written.skippedDirty;
          if (changes.deleted.length > 0) {
            const rows = await readByServerIds(table, changes.deleted);
            await table.bulkDelete([...rows.values()].map((r) => r.localId));
            counters.apagados += rows.size;
            counters.apagadosDesconhecidos += new Set(changes.deleted.filter((id) => !rows.has(id))).size;
          }
        }),
      );
      await this.db.syncState.put(this.cursorRow(company, user, plan.seq, time));
    });
    return counters;
  }
}
