// The outbox engine: a persistent queue of user actions, sent in order per
// object, retried on server hiccups, deferred while the network is away and
// rolled back when the service refuses. The queue table is shared by every
// tab; this object is one tab's engine over it.
import type { Table } from "dexie";
import { generateUuid, type LocalDatabase, type LocalRow, type PendingStatus } from "../core/db";
import { SequenceClock } from "./clock";
import { errorText, isNetworkKind, isRetryable } from "./errors";
import { CANCELED_BY_CHAIN, CANCELED_BY_DEPENDENCY, outboxFailureText } from "./failureText";
import { ServerSeqTracker } from "./serverSeq";
import type { TabPresence } from "./tabPresence";
import type {
  ActionHandler,
  EnqueueInput,
  OutboxEvent,
  OutboxResource,
  PendingAction,
  QueueListener,
} from "./types";

export const RETRY_DELAYS_MS = [400, 900] as const;

export interface OutboxOptions {
  db: LocalDatabase;
  presence: TabPresence;
  /** Broadcast channel on which tabs tell each other the outcomes of the actions they send; null for none. */
  channelName?: string | null;
  isOnline?: () => boolean;
  now?: () => number;
  /** Waits between retries; the default is a timer. */
  sleep?: (ms: number) => Promise<void>;
}

type SendOutcome = "done" | "failed" | "deferred" | "lost";
type Claim = PendingAction | "dependency-dropped" | undefined;

interface Waiter {
  resolve: (value: unknown) => void;
  reject: (error: unknown) => void;
}

interface SerialisedError {
  name?: string;
  message: string;
  response?: { status?: number; data?: unknown };
}

type OutcomeMessage =
  | { tipo: "sucesso"; acao: PendingAction; resultado: unknown }
  | { tipo: "falha"; acao: PendingAction; erro: SerialisedError }
  | { tipo: "adiada"; acao: PendingAction; erro: SerialisedError; offline: boolean }
  | { tipo: "cancelada"; acao: PendingAction };

const isOpen = (status: PendingStatus | undefined) => status === "pending" || status === "sending";

function serialiseError(error: unknown): SerialisedError {
  const e = error as { name?: unknown; message?: unknown; response?: { status?: unknown; data?: unknown } };
  const out: SerialisedError = { message: typeof e?.message === "string" ? e.message : String(error) };
  if (typeof e?.name === "string") out.name = e.name;
  if (e?.response) {
    out.response = {};
    if (typeof e.response.status === "number") out.response.status = e.response.status;
    if (e.response.data !== undefined) out.response.data = e.response.data;
  }
  return out;
}

function reviveError(data: SerialisedError): Error {
  const error = new Error(data.message) as Error & { response?: SerialisedError["response"] };
  if (data.name) error.name = data.name;
  if (data.response) error.response = data.response;
  return error;
}

function cloneable<T>(value: T): T {
  try {
    structuredClone(value);
    return value;
  } catch {
    return value === undefined ? value : (JSON.parse(JSON.stringify(value)) as T);
  }
}

const timerSleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export class OutboxEngine {
  readonly clock: SequenceClock;
  readonly serverSeq = new ServerSeqTracker();
  readonly tabId: string;

  private readonly db: LocalDatabase;
  private readonly presence: TabPresence;
  private readonly isOnline: () => boolean;
  private readonly now: () => number;
  private readonly sleep: (ms: number) => Promise<void>;
  private readonly resources = new Map<string, OutboxResource>();
  private readonly overrides = new Map<string, ActionHandler>();
  private readonly waiters = new Map<string, Waiter[]>();
  private readonly inFlight = new Set<string>();
  private readonly listeners = new Set<QueueListener>();
  private readonly channel: BroadcastChannel | undefined;
  private running: Promise<void> | undefined;
  private goOn = false;
  private writes: Promise<unknown> = Promise.resolve();
  private stopped = false;

  constructor(options: OutboxOptions) {
    this.db = options.db;
    this.presence = options.presence;
    this.tabId = options.presence.tabId;
    this.now = options.now ?? Date.now;
    this.sleep = options.sleep ?? timerSleep;
    this.isOnline = options.isOnline ?? (() => typeof navigator === "undefined" || navigator.onLine !== false);
    this.clock = new SequenceClock(this.now);
    const name = options.channelName === undefined ? "vorn-outbox" : options.channelName;
    if (name !== null && typeof BroadcastChannel !== "undefined") {
      this.channel = new BroadcastChannel(name);
      this.channel.onmessage = (event: MessageEvent<OutcomeMessage>) => this.onRemoteOutcome(event.data);
    }
  }

  private get table(): Table<PendingAction, string> {
    return this.db.table<PendingAction, string>("pendingActions");
  }

  // ---- registration and listeners -------------------------------------

  registerOutboxResource(resource: OutboxResource): void {
    this.resources.set(resource.name, resource);
  }

  resource(name: string): OutboxResource | undefined {
    return this.resources.get(name);
  }

  listResources(): OutboxResource[] {
    return [...this.resources.values()];
  }

  registerActionHandler(entity: string, handler: ActionHandler): void {
    this.overrides.set(entity, handler);
  }

  onQueueEvent(listener: QueueListener): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private emit(event: OutboxEvent): void {
    for (const listener of [...this.listeners]) {
      try {
        listener(event);
      } catch {
        // a failing listener must not disturb the others
      }
    }
  }

  // ---- row writes -------------------------------------------------------

  /** Runs row writes one after another, so that one action's writes land in the order they were made. */
  private serial<T>(work: () => Promise<T>): Promise<T> {
    const next = this.writes.then(() => {
      if (this.stopped) throw new Error("outbox stopped");
      return work();
    });
    this.writes = next.catch(() => undefined);
    return next;
  }

  /** Reads the row and writes it back merged with the change; a missing row (or one the guard refuses) is left alone. */
  private async update(
    id: string,
    change: Partial<PendingAction>,
    guard?: (row: PendingAction) => boolean,
  ): Promise<PendingAction | undefined> {
    try {
      return await this.serial(() =>
        this.db.transaction("rw", this.table, async () => {
          const row = await this.table.get(id);
          if (!row || (guard && !guard(row))) return undefined;
          const merged: PendingAction = { ...row, ...change };
          for (const key of Object.keys(change) as (keyof PendingAction)[]) {
            if (change[key] === undefined) delete merged[key];
          }
          await this.table.put(merged);
          return merged;
        }),
      );
    } catch {
      return undefined;
    }
  }

  // ---- queue operations ---------------------------------------------------

  async enqueueAction(input: EnqueueInput): Promise<PendingAction> {
    const entityId = String(input.entityId);
    const action: PendingAction = {
      id: generateUuid(),
      entity: input.entity,
      entityId,
      type: input.type,
      payload: input.payload,
      previousState: input.previousState ?? null,
      status: "pending",
      chainKey: `${input.entity}:${entityId}`,
      seq: 0,
      createdAt: this.now(),
    };
    if (input.dependsOn !== undefined) action.dependsOn = input.dependsOn;
    try {
      await this.serial(() =>
        this.db.transaction("rw", this.table, async () => {
          // other tabs share the queue: stay above what they gave out, so seq order is enqueue order
          const last = await this.table.orderBy("seq").last();
          if (last) this.clock.raiseTo(last.seq);
          action.seq = this.clock.next();
          await this.table.put(action);
        }),
      );
    } catch {
      // the action is still returned; an unavailable table only means it was not kept
      if (action.seq === 0) action.seq = this.clock.next();
    }
    return action;
  }

  waitForAction(id: string): Promise<unknown> {
    return new Promise((resolve, reject) => {
      const list = this.waiters.get(id) ?? [];
      list.push({ resolve, reject });
      this.waiters.set(id, list);
    });
  }

  private settleWaiters(id: string, settle: (waiter: Waiter) => void): void {
    const list = this.waiters.get(id);
    if (!list) return;
    this.waiters.delete(id);
    for (const waiter of list) settle(waiter);
  }

  async listOpenActions(): Promise<PendingAction[]> {
    try {
      const rows = await this.table.where("status").anyOf("pending", "sending").toArray();
      return rows.sort((a, b) => a.seq - b.seq);
    } catch {
      return [];
    }
  }

  async listAllActions(): Promise<PendingAction[]> {
    try {
      return await this.table.orderBy("seq").toArray();
    } catch {
      return [];
    }
  }

  async queueClean(): Promise<number> {
    try {
      return await this.serial(() => this.table.where("status").anyOf("done", "canceled").delete());
    } catch {
      return 0;
    }
  }

  async queueDiscardFailed(): Promise<number> {
    try {
      return await this.serial(() => this.table.where("status").equals("failed").delete());
    } catch {
      return 0;
    }
  }

  async retryFailedAction(id: string): Promise<void> {
    await this.update(id, { status: "pending", error: undefined }, (row) => row.status === "failed");
    await this.queueRun();
  }

  async cancelFailedAction(id: string): Promise<void> {
    await this.update(id, { status: "canceled" }, (row) => row.status === "failed");
  }

  /** Raises the clock above the highest stored `seq`. */
  async restoreClock(): Promise<void> {
    try {
      const last = await this.table.orderBy("seq").last();
      if (last) this.clock.raiseTo(last.seq);
    } catch {
      // a fresh clock is still strictly increasing within this tab
    }
  }

  /**
   * Puts back to pending the actions left in "sending" by a tab that is gone;
   * actions a live tab is sending stay as they are. Answers how many were put back.
   */
  async resetSendingActions(): Promise<number> {
    try {
      const sending = await this.table.where("status").equals("sending").toArray();
      let count = 0;
      for (const action of sending) {
        const owner = action.sendingTab;
        if (owner !== undefined && (owner === this.tabId || (await this.presence.isAlive(owner)))) continue;
        const reset = await this.update(
          action.id,
          { status: "pending", sendingTab: undefined },
          (row) => row.status === "sending" && row.sendingTab === owner,
        );
        if (reset) count++;
      }
      return count;
    } catch {
      return 0;
    }
  }

  // ---- runs -----------------------------------------------------------------

  queueRun(): Promise<void> {
    if (this.running) {
      this.goOn = true;
      return this.running;
    }
    this.running = this.runLoop().finally(() => {
      this.running = undefined;
    });
    return this.running;
  }

  private async runLoop(): Promise<void> {
    await this.presence.ready();
    // a tab that died mid-send would otherwise hold its chain until the next start
    await this.resetSendingActions();
    for (;;) {
      this.goOn = false;
      const picks = this.eligible(await this.listOpenActions());
      if (picks.length === 0) {
        if (this.goOn && !this.stopped) continue;
        return;
      }
      for (const pick of picks) this.inFlight.add(pick.chainKey);
      const claims = await this.claimAll(picks);
      const outcomes = await Promise.all(picks.map((pick, i) => this.send(pick, claims[i])));
      const progressed = outcomes.some((o) => o === "done" || o === "failed");
      if (!progressed && !(this.goOn && !this.stopped)) return;
      if (this.stopped) return;
    }
  }

  /** The actions that may be sent now: one per chain, none whose chain is busy or whose dependency is open. */
  private eligible(open: PendingAction[]): PendingAction[] {
    const openIds = new Set(open.map((a) => a.id));
    const blocked = new Set(this.inFlight);
    for (const action of open) if (action.status === "sending") blocked.add(action.chainKey);
    const first = new Map<string, PendingAction>();
    for (const action of open) {
      if (action.status !== "pending" || blocked.has(action.chainKey)) continue;
      if (action.dependsOn !== undefined && openIds.has(action.dependsOn)) continue;
      if (!first.has(action.chainKey)) first.set(action.chainKey, action);
    }
    return [...first.values()].sort((a, b) => a.seq - b.seq);
  }

  /**
   * Pending to sending in one read-write transaction that re-checks each
   * pick's eligibility, so of several tabs only one can win a claim. One
   * transaction serves the whole pass.
   */
  private async claimAll(picks: PendingAction[]): Promise<Claim[]> {
    try {
      return await this.serial(() =>
        this.db.transaction("rw", this.table, async () => {
          const dependencyOpen = async (a: PendingAction) =>
            a.dependsOn !== undefined && isOpen((await this.table.get(a.dependsOn))?.status);
          const claims: Claim[] = [];
          for (const pick of picks) claims.push(await this.claimOne(pick, dependencyOpen));
          return claims;
        }),
      );
    } catch {
      return picks.map(() => undefined);
    }
  }

  private async claimOne(pick: PendingAction, dependencyOpen: (a: PendingAction) => Promise<boolean>): Promise<Claim> {
    const row = await this.table.get(pick.id);
    if (!row || row.status !== "pending") return undefined;
    if (row.dependsOn !== undefined) {
      const status = (await this.table.get(row.dependsOn))?.status;
      // what it waited for will never land: sending it would only fail or wait for ever
      if (status === "failed" || status === "canceled") return "dependency-dropped";
    }
    const chain = await this.table.where("chainKey").equals(row.chainKey).toArray();
    if (chain.some((a) => a.status === "sending")) return undefined;
    if (await dependencyOpen(row)) return undefined;
    for (const earlier of chain) {
      if (earlier.status === "pending" && earlier.seq < row.seq && !(await dependencyOpen(earlier))) return undefined;
    }
    const claimed: PendingAction = { ...row, status: "sending", sendingTab: this.tabId };
    await this.table.put(claimed);
    return claimed;
  }

  private async send(picked: PendingAction, claim: Claim): Promise<SendOutcome> {
    try {
      const action = claim;
      if (!action) return "lost";
      if (action === "dependency-dropped") {
        const dropped = await this.closeAndCascade(picked, { status: "canceled", error: CANCELED_BY_DEPENDENCY });
        for (const canceled of dropped) this.announceCanceled(canceled);
        return "failed";
      }
      const handler = this.overrides.get(action.entity) ?? this.resources.get(action.entity)?.handler;
      if (!handler) {
        await this.fail(action, new Error(`Sem handler para a entidade "${action.entity}"`));
        return "failed";
      }
      let result: unknown;
      try {
        result = await this.callWithRetries(handler, action);
      } catch (error) {
        if (this.stopped) return "lost";
        if (isNetworkKind(error)) {
          await this.defer(action, error);
          return "deferred";
        }
        await this.fail(action, error);
        return "failed";
      }
      if (this.stopped) return "lost";
      await this.succeed(action, result);
      return "done";
    } finally {
      this.inFlight.delete(picked.chainKey);
    }
  }

  private async callWithRetries(handler: ActionHandler, action: PendingAction): Promise<unknown> {
    for (let attempt = 0; ; attempt++) {
      try {
        return await handler(action);
      } catch (error) {
        const delay = RETRY_DELAYS_MS[attempt];
        if (delay === undefined || !isRetryable(error) || this.stopped) throw error;
        await this.sleep(delay);
      }
    }
  }

  private async succeed(action: PendingAction, result: unknown): Promise<void> {
    await this.update(action.id, { status: "done", error: undefined, sendingTab: undefined });
    await this.clearDirtyMark(action);
    this.settleWaiters(action.id, (w) => w.resolve(result));
    this.emit({ tipo: "sucesso", acao: action, resultado: result });
    this.broadcast({ tipo: "sucesso", acao: action, resultado: result });
  }

  private async defer(action: PendingAction, error: unknown): Promise<void> {
    await this.update(action.id, {
      status: "pending",
      error: errorText(error),
      waitedForNetwork: true,
      sendingTab: undefined,
    });
    const offline = !this.isOnline();
    if (offline) this.settleWaiters(action.id, (w) => w.resolve(undefined));
    this.emit({ tipo: "adiada", acao: action, erro: error });
    this.broadcast({ tipo: "adiada", acao: action, erro: serialiseError(error), offline });
  }

  private async fail(action: PendingAction, error: unknown): Promise<void> {
    const text = outboxFailureText(error, action.entity);
    const canceled = (await this.closeAndCascade(action, { status: "failed", error: text })).slice(1);
    for (const dropped of canceled) this.announceCanceled(dropped);
    await this.rollbackLocalRow(action);
    this.settleWaiters(action.id, (w) => w.reject(error));
    this.emit({ tipo: "falha", acao: action, erro: error });
    this.broadcast({ tipo: "falha", acao: action, erro: serialiseError(error) });
  }

  private announceCanceled(action: PendingAction): void {
    this.settleWaiters(action.id, (w) => w.reject(new Error(action.error)));
    this.emit({ tipo: "cancelada", acao: action });
    this.broadcast({ tipo: "cancelada", acao: action });
  }

  /**
   * Gives the action its end state and, in the same transaction, cancels what
   * can no longer go through: the later actions of its chain and, transitively,
   * every open action that depends on a failed or canceled one. Answers the
   * action itself first, then the canceled ones by ascending `seq`.
   */
  private async closeAndCascade(
    action: PendingAction,
    end: { status: "failed" | "canceled"; error: string },
  ): Promise<PendingAction[]> {
    const closed: PendingAction = { ...action, ...end };
    delete closed.sendingTab;
    try {
      return await this.serial(() =>
        this.db.transaction("rw", this.table, async () => {
          const row = await this.table.get(action.id);
          if (row) {
            const merged: PendingAction = { ...row, ...end };
            delete merged.sendingTab;
            await this.table.put(merged);
          }
          const open = (await this.table.where("status").anyOf("pending", "sending").toArray()).sort(
            (a, b) => a.seq - b.seq,
          );
          const dropped = new Map<string, PendingAction>();
          const roots: PendingAction[] = [action];
          while (roots.length > 0) {
            const root = roots.shift()!;
            for (const candidate of open) {
              if (candidate.id === action.id || dropped.has(candidate.id)) continue;
              const sameChainLater = candidate.chainKey === root.chainKey && candidate.seq > root.seq;
              const dependent = candidate.dependsOn === root.id;
              if (!sameChainLater && !dependent) continue;
              const canceled: PendingAction = {
                ...candidate,
                status: "canceled",
                error: sameChainLater ? CANCELED_BY_CHAIN : CANCELED_BY_DEPENDENCY,
              };
              delete canceled.sendingTab;
              dropped.set(candidate.id, canceled);
              roots.push(canceled);
            }
          }
          const list = [...dropped.values()].sort((a, b) => a.seq - b.seq);
          if (list.length > 0) await this.table.bulkPut(list);
          return [closed, ...list];
        }),
      );
    } catch {
      return [closed];
    }
  }

  // ---- local rows ------------------------------------------------------------

  private localTable(entity: string): Table<LocalRow, string> | undefined {
    const name = this.resources.get(entity)?.table;
    if (!name || !this.db.tables.some((t) => t.name === name)) return undefined;
    return this.db.table<LocalRow, string>(name);
  }

  private async clearDirtyMark(action: PendingAction): Promise<void> {
    const table = this.localTable(action.entity);
    const serverId = Number(action.entityId);
    if (!table || !Number.isFinite(serverId)) return;
    try {
      const rest = await this.table.where("chainKey").equals(action.chainKey).toArray();
      if (rest.some((a) => a.id !== action.id && isOpen(a.status))) return;
      await this.serial(() =>
        table
          .where("serverId")
          .equals(serverId)
          .modify((row) => {
            if (row.dirty === 1) row.dirty = 0;
          }),
      );
    } catch {
      // the next sync or seed corrects the row
    }
  }

  private async rollbackLocalRow(action: PendingAction): Promise<void> {
    const table = this.localTable(action.entity);
    const serverId = Number(action.entityId);
    if (!table || !Number.isFinite(serverId)) return;
    const previous = action.previousState;
    try {
      if (action.type === "create") {
        await this.serial(() => table.where("serverId").equals(serverId).delete());
      } else if (previous) {
        const time = this.now();
        await this.serial(() =>
          table
            .where("serverId")
            .equals(serverId)
            .modify((row) => {
              const { localId, serverId: keptId } = row;
              Object.assign(row, previous, { localId, serverId: keptId, dirty: 0, deleted: 0, updatedAt: time });
            }),
        );
      }
    } catch {
      // the next sync brings the service's state
    }
  }

  // ---- other tabs --------------------------------------------------------------

  private broadcast(message: OutcomeMessage): void {
    if (!this.channel || this.stopped) return;
    try {
      this.channel.postMessage(message);
    } catch {
      try {
        this.channel.postMessage(cloneable(message));
      } catch {
        // the other tabs learn the outcome from the table
      }
    }
  }

  /** Another tab sent an action: settle this tab's waiters and tell this tab's listeners. */
  private onRemoteOutcome(message: OutcomeMessage): void {
    if (this.stopped) return;
    const id = message.acao.id;
    switch (message.tipo) {
      case "sucesso":
        this.settleWaiters(id, (w) => w.resolve(message.resultado));
        this.emit(message);
        break;
      case "falha": {
        const error = reviveError(message.erro);
        this.settleWaiters(id, (w) => w.reject(error));
        this.emit({ tipo: "falha", acao: message.acao, erro: error });
        break;
      }
      case "adiada":
        if (message.offline) this.settleWaiters(id, (w) => w.resolve(undefined));
        this.emit({ tipo: "adiada", acao: message.acao, erro: reviveError(message.erro) });
        break;
      case "cancelada":
        this.settleWaiters(id, (w) => w.reject(new Error(message.acao.error)));
        this.emit(message);
        break;
    }
  }

  /** Ends this tab's engine as a closed page would: nothing more is written or announced. */
  stop(): void {
    this.stopped = true;
    this.channel?.close();
  }
}
