// The incremental sync: one request for everything changed since the applied
// cursor; the changes and the new cursor land in one transaction.
import { applyServerRows, type LocalDatabase, type LocalRow } from "../core/db";
import type { OutboxEngine } from "./engine";
import { DEFAULT_SYNC_TABLES, parseSyncAnswer, type SyncPlan } from "./syncPlan";

export type SyncResult =
  | { tipo: "sincronizado"; seq: number; mudou: boolean }
  | { tipo: "recarga-completa"; seq: number }
  | { tipo: "adiado"; motivo: "ja-em-curso" | "sem-rede" | "fila-pendente" }
  | { tipo: "erro"; erro: unknown };

export type SyncEvent = { tipo: "inicio" } | { tipo: "fim"; resultado: SyncResult };

export interface ApplyCounters {
  gravados: number;
  apagados: number;
  ignoradosPorPendencia: number;
  apagadosDesconhecidos: number;
}

/** Asks the service for the changes after `seq`; resolves with the answer body, {data: {seq, ...}}. */
export type SyncTransport = (seq: number) => Promise<unknown>;

export interface SyncOptions {
  db: LocalDatabase;
  outbox: OutboxEngine;
  transport: SyncTransport;
  isOnline?: () => boolean;
  now?: () => number;
}

const CURSOR_KEY = "cursor";

export class SyncEngine {
  /** Counters of the last apply, kept for diagnosis. */
  lastApply: ApplyCounters = { gravados: 0, apagados: 0, ignoradosPorPendencia: 0, apagadosDesconhecidos: 0 };

  private readonly db: LocalDatabase;
  private readonly outbox: OutboxEngine;
  private transport: SyncTransport;
  private readonly isOnline: () => boolean;
  private readonly now: () => number;
  private running: Promise<SyncResult> | undefined;
  private refetch: (() => Promise<void>) | undefined;
  private readonly listeners = new Set<(event: SyncEvent) => void>();

  constructor(options: SyncOptions) {
    this.db = options.db;
    this.outbox = options.outbox;
    this.transport = options.transport;
    this.isOnline = options.isOnline ?? (() => typeof navigator === "undefined" || navigator.onLine !== false);
    this.now = options.now ?? Date.now;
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

  async syncCursor(): Promise<number> {
    try {
      const row = await this.db.syncState.get(CURSOR_KEY);
      const seq = row?.seq;
      return typeof seq === "number" && Number.isFinite(seq) && seq > 0 ? seq : 0;
    } catch {
      return 0;
    }
  }

  /** Runs one sync, or joins the running one (answered as deferred). Never rejects. */
  sync(): Promise<SyncResult> {
    if (this.running) {
      return this.running.then(() => ({ tipo: "adiado", motivo: "ja-em-curso" }) as const);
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
    const cursor = await this.syncCursor();
    const plan = parseSyncAnswer(await this.transport(cursor), (key) => this.tableOf(key));
    if (plan.kind === "full") {
      await this.refetch?.();
      if (plan.seq > 0) await this.db.syncState.put({ key: CURSOR_KEY, seq: plan.seq, updatedAt: this.now() });
      this.outbox.serverSeq.markApplied(plan.seq);
      return { tipo: "recarga-completa", seq: plan.seq };
    }
    const mudou = [...plan.tables.values()].some((c) => c.upserted.length > 0 || c.deleted.length > 0);
    this.lastApply = await this.apply(plan);
    this.outbox.serverSeq.markApplied(plan.seq);
    if (mudou) await this.refetch?.();
    return { tipo: "sincronizado", seq: plan.seq, mudou };
  }

  private tableOf(resourceKey: string): string | undefined {
    const registered = this.outbox.listResources().find((r) => r.syncResourceName === resourceKey);
    const name = registered?.table ?? DEFAULT_SYNC_TABLES[resourceKey];
    return name && this.db.tables.some((t) => t.name === name) ? name : undefined;
  }

  /** Writes the changes and the cursor in one read-write transaction. */
  async apply(plan: Extract<SyncPlan, { kind: "changes" }>): Promise<ApplyCounters> {
    const counters: ApplyCounters = { gravados: 0, apagados: 0, ignoradosPorPendencia: 0, apagadosDesconhecidos: 0 };
    const time = this.now();
    const tables = [...plan.tables.keys()].map((name) => this.db.table<LocalRow, string>(name));
    await this.db.transaction("rw", [...tables, this.db.syncState], async () => {
      for (const table of tables) {
        const changes = plan.tables.get(table.name)!;
        const written = await applyServerRows(table, changes.upserted, time);
        counters.gravados += written.written;
        counters.ignoradosPorPendencia += written.skippedDirty;
        if (changes.deleted.length > 0) {
          const rows = await table.where("serverId").anyOf(changes.deleted).toArray();
          const present = new Set(rows.map((r) => r.serverId));
          await table.bulkDelete(rows.map((r) => r.localId));
          counters.apagados += rows.length;
          counters.apagadosDesconhecidos += new Set(changes.deleted.filter((id) => !present.has(id))).size;
        }
      }
      await this.db.syncState.put({ key: CURSOR_KEY, seq: plan.seq, updatedAt: time });
    });
    return counters;
  }
}
