// Runs and passes. A run is a loop of passes; a pass picks the first open
// action of every free chain, claims them together and sends them at once.
// A run asked to go on while it is ending does one more pass.
import type { ActionStore } from "./actionStore";
import { claimPicks, resetOrphanedSends } from "./claim";
import type { Outcomes, SendOutcome } from "./outcomes";
import type { TabPresence } from "./tabPresence";
import type { ActionHandler, PendingAction } from "./types";

export interface SchedulerParts {
  store: ActionStore;
  outcomes: Outcomes;
  presence: TabPresence;
  handlerFor: (entity: string) => ActionHandler | undefined;
  /** The open actions of this user, by seq (the engine's own listing, so it stays one place). */
  listOpen: () => Promise<PendingAction[]>;
}

/** The actions that may be sent now: one per chain, none whose chain is busy or whose dependency is open. */
export function eligible(open: PendingAction[], inFlight: ReadonlySet<string>): PendingAction[] {
  const openIds = new Set(open.map((a) => a.id));
  const blocked = new Set(inFlight);
  for (const action of open) if (action.status === "sending") blocked.add(action.chainKey);
  const first = new Map<string, PendingAction>();
  for (const action of open) {
    if (action.status !== "pending" || blocked.has(action.chainKey)) continue;
    if (action.dependsOn !== undefined && openIds.has(action.dependsOn)) continue;
    if (!first.has(action.chainKey)) first.set(action.chainKey, action);
  }
  return [...first.values()].sort((a, b) => a.seq - b.seq);
}

export class RunScheduler {
  /** Chains with a send in flight in this tab. */
  private readonly inFlight = new Set<string>();
  private running: Promise<void> | undefined;
  private goOn = false;

  constructor(private readonly parts: SchedulerParts) {}

  private get store(): ActionStore {
    return this.parts.store;
  }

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

  resetOrphanedSends(): Promise<number> {
    return resetOrphanedSends(this.store, this.parts.presence, this.parts.presence.tabId);
  }

  private async runLoop(): Promise<void> {
    await this.parts.presence.ready();
    // a tab that died mid-send would otherwise hold its chain until the next start
    await this.resetOrphanedSends();
    for (;;) {
      this.goOn = false;
      const picks = eligible(await this.parts.listOpen(), this.inFlight);
      if (picks.length === 0) {
        if (this.goOn && !this.store.isStopped) continue;
        return;
      }
      for (const pick of picks) this.inFlight.add(pick.chainKey);
      const claims = await claimPicks(this.store, picks, this.parts.presence.tabId);
      const outcomes = await Promise.all(picks.map((pick, i) => this.send(pick, claims[i])));
      const progressed = outcomes.some((o) => o === "done" || o === "failed");
      if (!progressed && !(this.goOn && !this.store.isStopped)) return;
      if (this.store.isStopped) return;
    }
  }

  private async send(picked: PendingAction, claim: Awaited<ReturnType<typeof claimPicks>>[number]): Promise<SendOutcome> {
    const { outcomes } = this.parts;
    try {
      const action = claim;
      if (!action) return "lost";
      if (action === "dependency-dropped") {
        await outcomes.dropForDependency(picked);
        return "failed";
      }
      const handler = this.parts.handlerFor(action.entity);
      if (!handler) {
        await outcomes.fail(action, new Error(`Sem handler para a entidade "${action.entity}"`));
        return "failed";
      }
      // a tab closed or a session ended meanwhile records nothing: the row is sent again by its next owner
      const user = this.store.user();
      const gone = () => this.store.isStopped || this.store.user() !== user;
      let result: unknown;
      try {
        result = await outcomes.callWithRetries(handler, action);
      } catch (error) {
        if (gone()) return "lost";
        return await outcomes.settleError(action, error);
      }
      if (gone()) return "lost";
      await outcomes.succeed(action, result);
      return "done";
    } finally {
      this.inFlight.delete(picked.chainKey);
    }
  }
}
