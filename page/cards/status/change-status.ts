// A status change of one card as every status control makes it: the cached
// copies first, then the finish operation through the card's outbox chain,
// the copies put back when the service refuses. A card still being created
// keeps its change in its queue until the board has its ids.
import type { CardCaches } from "../card-caches";
import type { CardQueue } from "../card-queue";
import { isPendingItemsError, pendingItemsOf, type PendingItems } from "./pending-items";
import { pushToMultiMap } from "./pending-queue";
import { isTemporaryCardId, type StatusTransition, type StatusValues } from "./status-transitions";

export interface StatusChangeDeps {
  queue: Pick<CardQueue, "setCardStatus" | "answerOf">;
  caches: Pick<CardCaches, "cancelCardQueries" | "snapshotCardQueries" | "restoreSnapshots" | "patchCardInCaches" | "invalidateCardQueries" | "invalidateGroups">;
}

export interface StatusChange {
  id: number | string;
  uuid?: string | null;
  previous: StatusValues;
  next: StatusTransition;
  handleStatus?: (id: number | string, dateConclusion: string | null, progress: string | null) => void;
  shouldInvalidate?: boolean;
}

export type StatusOutcome =
  | { kind: "done" }
  | { kind: "queued" }
  | { kind: "pending-items"; pending: PendingItems }
  | { kind: "error"; error: unknown };

const fieldsOf = (v: StatusValues) => ({ date_conclusion: v.dateConclusion, progress: v.progress });

export async function changeCardStatus(deps: StatusChangeDeps, change: StatusChange): Promise<StatusOutcome> {
  const { caches } = deps;
  const target = { cardId: change.id, cardUuid: change.uuid ?? null };
  if (!change.uuid && isTemporaryCardId(change.id)) {
    caches.patchCardInCaches(target, (card) => ({ ...card, ...fieldsOf(change.next) }));
    change.handleStatus?.(change.id, change.next.dateConclusion, change.next.progress);
    pushToMultiMap(change.id, { type: "status", nextStatus: change.next.dateConclusion, nextProgress: change.next.progress });
    return { kind: "queued" };
  }
  await caches.cancelCardQueries();
  const snapshot = caches.snapshotCardQueries();
  caches.patchCardInCaches(target, (card) => ({ ...card, ...fieldsOf(change.next) }));
  change.handleStatus?.(change.id, change.next.dateConclusion, change.next.progress);
  let outcome: StatusOutcome;
  try {
    const ref = { id: change.id, ...(change.uuid ? { uuid: change.uuid } : {}) };
    const action = await deps.queue.setCardStatus(ref, fieldsOf(change.next));
    await deps.queue.answerOf(action);
    outcome = { kind: "done" };
  } catch (error) {
    caches.restoreSnapshots(snapshot);
    change.handleStatus?.(change.id, change.previous.dateConclusion, change.previous.progress);
    outcome = isPendingItemsError(error) ? { kind: "pending-items", pending: pendingItemsOf(error) } : { kind: "error", error };
  }
  if (change.shouldInvalidate !== false) {
    void caches.invalidateCardQueries();
    void caches.invalidateGroups(["inbox"]);
  }
  return outcome;
}
