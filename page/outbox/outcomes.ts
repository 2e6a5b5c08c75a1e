// What becomes of a sent action: retried on server hiccups, done, deferred
// until the network or the session is back, or refused — then failed, its
// chain and dependents canceled, its local row rolled back.
import { apiErrorStatus } from "../core/api";
import type { LocalDatabase } from "../core/db";
import type { ActionStore } from "./actionStore";
import { bySeq } from "./actionStore";
import { errorText, isNetworkKind, isPermanentRefusal, isRetryable, needsConfirmation } from "./errors";
import { CANCELED_BY_CHAIN, CANCELED_BY_DEPENDENCY, outboxFailureText } from "./failureText";
import { clearDirtyMark, localTableOf, rollbackLocalRow } from "./localRows";
import type { OutcomeChannel } from "./tabChannel";
import type { QueueEvents, Waiters } from "./waiters";
import type { ActionHandler, OutboxEvent, OutboxResource, PendingAction } from "./types";

export const RETRY_DELAYS_MS = [400, 900] as const;

export type SendOutcome = "done" | "failed" | "deferred" | "lost";

export interface OutcomeParts {
  db: LocalDatabase;
  store: ActionStore;
  waiters: Waiters;
  events: QueueEvents;
  channel: OutcomeChannel;
  resource: (entity: string) => OutboxResource | undefined;
  now: () => number;
  sleep: (ms: number) => Promise<void>;
}

/** A refusal of the session rather than of the action: sent again once the same user is signed in. */
const sessionEnded = (error: unknown) => apiErrorStatus(error) === 401;

export class Outcomes {
  constructor(private readonly parts: OutcomeParts) {}

  private get store(): ActionStore {
    return this.parts.store;
  }

  private announce(event: OutboxEvent): void {
    this.parts.events.emit(event);
    this.parts.channel.post(event);
  }

  /** Calls the handler, again after 400 ms and 900 ms while it answers a server error. */
  async callWithRetries(handler: ActionHandler, action: PendingAction): Promise<unknown> {
    for (let attempt = 0; ; attempt++) {
      try {
        return await handler(action);
      } catch (error) {
        const delay = RETRY_DELAYS_MS[attempt];
        if (delay === undefined || !isRetryable(error) || this.store.isStopped) throw error;
        await this.parts.sleep(delay);
      }
    }
  }

  /** Settles a handler's error: deferral of the network kind or of an ended session, else failure. */
  async settleError(action: PendingAction, error: unknown): Promise<SendOutcome> {
    if (needsConfirmation(error)) {
      await this.ask(action, error);
      return "done";
    }
    const network = isNetworkKind(error);
    if (network || sessionEnded(error)) {
      await this.defer(action, error, network);
      return "deferred";
    }
    await this.fail(action, error);
    return "failed";
  }

  /** Done, then the local row's dirty mark cleared once nothing of its chain is open. */
  async succeed(action: PendingAction, result: unknown): Promise<void> {
    const done = this.store.update(action.id, { status: "done", error: undefined, sendingTab: undefined });
    const table = localTableOf(this.parts.db, this.parts.resource(action.entity));
    if (table) {
      try {
        await this.store.write(async () => {
          const open = await this.store.table
            .where("chainKey")
            .equals(action.chainKey)
            .filter((a) => a.id !== action.id && (a.status === "pending" || a.status === "sending"))
            .count();
          if (open === 0) await clearDirtyMark(table, action);
        }, [table]);
      } catch {
        // the next sync or seed corrects the row
      }
    }
    await done;
    this.parts.waiters.resolve(action.id, result);
    this.announce({ tipo: "sucesso", acao: action, resultado: result });
  }

  /** Back to pending in its place; its waiter keeps waiting for the answer a later run brings. */
  private async defer(action: PendingAction, error: unknown, network: boolean): Promise<void> {
    await this.store.update(action.id, {
      status: "pending",
      error: errorText(error),
      ...(network ? { waitedForNetwork: true } : {}),
      sendingTab: undefined,
    });
    this.announce({ tipo: "adiada", acao: action, erro: error });
  }

  /**
   * The service asks the user first: the action ends (nothing of it was
   * applied, so its local row goes back) while the rest of its chain goes on;
   * the caller gets the question, and the answer is a new action.
   */
  private async ask(action: PendingAction, question: unknown): Promise<void> {
    await this.store.update(action.id, { status: "done", error: undefined, sendingTab: undefined });
    const table = localTableOf(this.parts.db, this.parts.resource(action.entity));
    if (table) {
      try {
        await this.store.write(() => rollbackLocalRow(table, action, this.parts.now()), [table]);
      } catch {
        // the next sync brings the service's state
      }
    }
    this.parts.waiters.reject(action.id, question);
    this.announce({ tipo: "confirmacao", acao: action, erro: question });
  }

  async fail(action: PendingAction, error: unknown): Promise<void> {
    const text = outboxFailureText(error, action.entity);
    const canceled = (await this.closeAndCascade(action, { status: "failed", error: text, permanent: isPermanentRefusal(error) }, true)).slice(1);
    for (const dropped of canceled) this.announceCanceled(dropped);
    this.parts.waiters.reject(action.id, error);
    this.announce({ tipo: "falha", acao: action, erro: error });
  }

  /** The action waited on one that failed or was canceled: it is canceled with its own dependents. */
  async dropForDependency(action: PendingAction): Promise<void> {
    const dropped = await this.closeAndCascade(action, { status: "canceled", error: CANCELED_BY_DEPENDENCY }, false);
    for (const canceled of dropped) this.announceCanceled(canceled);
  }

  private announceCanceled(action: PendingAction): void {
    this.parts.waiters.reject(action.id, new Error(action.error));
    this.announce({ tipo: "cancelada", acao: action });
  }

  /**
   * Gives the action its end state and, in the same transaction, cancels what
   * can no longer go through: the later actions of its chain and, transitively,
   * every open action that depends on a failed or canceled one; a failure's
   * local row is rolled back in it too. Answers the action itself first, then
   * the canceled ones by ascending `seq`.
   */
  private async closeAndCascade(
    action: PendingAction,
    end: { status: "failed" | "canceled"; error: string; permanent?: boolean },
    rollback: boolean,
  ): Promise<PendingAction[]> {
    const closed: PendingAction = { ...action, ...end };
    delete closed.sendingTab;
    const table = rollback ? localTableOf(this.parts.db, this.parts.resource(action.entity)) : undefined;
    let list: PendingAction[] = [];
    try {
      list = await this.store.write(async () => {
        await this.store.mergeRow(action.id, { ...end, sendingTab: undefined });
        const open = await this.store.openRows();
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
        const canceled = [...dropped.values()].sort(bySeq);
        if (canceled.length > 0) await this.store.table.bulkPut(canceled);
        return canceled;
      });
    } catch {
      return [closed];
    }
    if (table) {
      try {
        await this.store.write(() => rollbackLocalRow(table, action, this.parts.now()), [table]);
      } catch {
        // the next sync brings the service's state
      }
    }
    return [closed, ...list];
  }
}
