// The outbox engine: a persistent queue of user actions, sent in order per
// object, retried on server hiccups, deferred while the network is away and
// rolled back when the service refuses. The queue table is shared by every
// tab; this object is one tab's engine over it, made of the store of actions
// (actionStore), the cross-tab claim (claim), the runs (scheduler), the
// outcomes (outcomes), the callers and listeners (waiters) and the channel to
// the other tabs (tabChannel).
import { resolveTabScope } from "../core/api/scope";
import { generateUuid, type LocalDatabase } from "../core/db";
import { ActionStore, type OwnerSource } from "./actionStore";
import { SequenceClock } from "./clock";
import { Outcomes } from "./outcomes";
import { RunScheduler } from "./scheduler";
import { ServerSeqTracker } from "./serverSeq";
import { OutcomeChannel } from "./tabChannel";
import type { TabPresence } from "./tabPresence";
import { QueueEvents, Waiters } from "./waiters";
import type { ActionHandler, EnqueueInput, OutboxEvent, OutboxResource, PendingAction, QueueListener } from "./types";

export { RETRY_DELAYS_MS } from "./outcomes";

export interface OutboxOptions {
  db: LocalDatabase;
  presence: TabPresence;
  /** Broadcast channel on which tabs tell each other the outcomes of the actions they send; null for none. */
  channelName?: string | null;
  /** @deprecated Unused: a deferral keeps its waiter whatever the browser says. Kept so callers still compile. */
  isOnline?: () => boolean;
  now?: () => number;
  /** Waits between retries; the default is a timer. */
  sleep?: (ms: number) => Promise<void>;
  /** The signed-in user, whose actions alone this tab stamps and sends; absent when no session is managed. */
  owner?: OwnerSource;
}

const timerSleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export class OutboxEngine {
  readonly clock: SequenceClock;
  readonly serverSeq = new ServerSeqTracker();
  readonly tabId: string;

  private readonly now: () => number;
  private readonly store: ActionStore;
  private readonly scheduler: RunScheduler;
  private readonly resources = new Map<string, OutboxResource>();
  private readonly overrides = new Map<string, ActionHandler>();
  private readonly waiters = new Waiters();
  private readonly events = new QueueEvents();
  private readonly channel: OutcomeChannel;

  constructor(options: OutboxOptions) {
    this.tabId = options.presence.tabId;
    this.now = options.now ?? Date.now;
    this.clock = new SequenceClock(this.now);
    this.store = new ActionStore(options.db, options.owner);
    const name = options.channelName === undefined ? "vorn-outbox" : options.channelName;
    this.channel = new OutcomeChannel(name, (event) => this.onRemoteOutcome(event));
    const outcomes = new Outcomes({
      db: options.db,
      store: this.store,
      waiters: this.waiters,
      events: this.events,
      channel: this.channel,
      resource: (entity) => this.resources.get(entity),
      now: this.now,
      sleep: options.sleep ?? timerSleep,
    });
    this.scheduler = new RunScheduler({
      store: this.store,
      outcomes,
      presence: options.presence,
      handlerFor: (entity) => this.overrides.get(entity) ?? this.resources.get(entity)?.handler,
      listOpen: () => this.listOpenActions(),
    });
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
    return this.events.on(listener);
  }

  // ---- queue operations ---------------------------------------------------

  /** Writes a new pending action, stamped with the signed-in user; does not start a run. */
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
    // the company and environment of the change, taken now: the tab may be elsewhere when it is sent
    const scope = resolveTabScope();
    if (scope.enterpriseUuid || scope.environmentUuid) action.scope = scope;
    await this.store.insert(action, this.clock);
    return action;
  }

  /**
   * Settles with the action's outcome in this tab: the service's answer, or
   * the refusal or cancellation. A deferral leaves it waiting for a later run.
   */
  waitForAction(id: string): Promise<unknown> {
    return this.waiters.wait(id);
  }

  listOpenActions(): Promise<PendingAction[]> {
    return this.store.listOpen();
  }

  listAllActions(): Promise<PendingAction[]> {
    return this.store.listAll();
  }

  queueClean(): Promise<number> {
    return this.store.deleteWithStatus("done", "canceled");
  }

  queueDiscardFailed(): Promise<number> {
    return this.store.deleteWithStatus("failed");
  }

  async retryFailedAction(id: string): Promise<void> {
    // a refusal the service would repeat is not sent again
    await this.store.update(id, { status: "pending", error: undefined }, (row) => row.status === "failed" && !row.permanent);
    await this.queueRun();
  }

  async cancelFailedAction(id: string): Promise<void> {
    await this.store.update(id, { status: "canceled" }, (row) => row.status === "failed");
  }

  /** Raises the clock above the highest stored `seq`. */
  async restoreClock(): Promise<void> {
    const last = await this.store.highestSeq();
    // without a stored value a fresh clock is still strictly increasing within this tab
    if (last !== undefined) this.clock.raiseTo(last);
  }

  /**
   * Puts back to pending the actions left in "sending" by a tab that is gone;
   * actions a live tab is sending stay as they are. Answers how many were put back.
   */
  resetSendingActions(): Promise<number> {
    return this.scheduler.resetOrphanedSends();
  }

  queueRun(): Promise<void> {
    return this.scheduler.queueRun();
  }

  // ---- other tabs --------------------------------------------------------------

  /** Another tab sent an action: settle this tab's waiters and tell this tab's listeners. */
  private onRemoteOutcome(event: OutboxEvent): void {
    if (this.store.isStopped) return;
    const id = event.acao.id;
    if (event.tipo === "sucesso") this.waiters.resolve(id, event.resultado);
    else if (event.tipo === "falha" || event.tipo === "confirmacao") this.waiters.reject(id, event.erro);
    else if (event.tipo === "cancelada") this.waiters.reject(id, new Error(event.acao.error));
    this.events.emit(event);
  }

  /** Ends this tab's engine as a closed page would: nothing more is written or announced. */
  stop(): void {
    this.store.stop();
    this.channel.close();
  }
}
