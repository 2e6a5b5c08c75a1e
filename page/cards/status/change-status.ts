// A status change of one card as every status control makes it: the cached
// copies first, then the finish operation through the card's outbox chain,
// the copies put back when the service refuses. A card still being created
// keeps its change in its queue until the board has its ids.
import type { QueryKey } from "@tanstack/react-query";
import { BOARD_FAMILY, DETAILS_FAMILY, type CardCaches } from "../card-caches";
import type { CardWrites } from "../card-write";
import { isPendingItemsError, pendingItemsOf, type PendingItems } from "./pending-items";
import { pushToMultiMap } from "./pending-queue";
import { isTemporaryCardId, type StatusTransition, type StatusValues } from "./status-transitions";

export interface StatusChangeDeps {
  writes: Pick<CardWrites, "setStatus">;
  caches: Pick<CardCaches, "patchCardInCaches">;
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

/** What a finish answer does not carry: the lists it reorders, the history and the counters it moves. */
const STATUS_STALE: QueryKey[] = [[BOARD_FAMILY], ["cardHistory"], ["pipeline-cards-by-column"], ["dashboard-info"], [DETAILS_FAMILY], ["inbox"]];

const fieldsOf = (v: StatusValues) => ({ date_conclusion: v.dateConclusion, progress: v.progress });

export async function changeCardStatus(deps: StatusChangeDeps, change: StatusChange): Promise<StatusOutcome> {
  const target = { cardId: change.id, cardUuid: change.uuid ?? null };
  if (!change.uuid && isTemporaryCardId(change.id)) {
    deps.caches.patchCardInCaches(target, (card) => ({ ...card, ...fieldsOf(change.next) }));
    change.handleStatus?.(change.id, change.next.dateConclusion, change.next.progress);
    pushToMultiMap(change.id, { type: "status", nextStatus: change.next.dateConclusion, nextProgress: change.next.progress });
    return { kind: "queued" };
  }
  try {
    const ref = { id: change.id, ...(change.uuid ? { uuid: change.uuid } : {}) };
    const write = await deps.writes.setStatus(ref, fieldsOf(change.next), { invalidate: change.shouldInvalidate === false ? [] : STATUS_STALE });
    change.handleStatus?.(change.id, change.next.dateConclusion, change.next.progress);
    await write.answer;
    return { kind: "done" };
  } catch (error) {
    change.handleStatus?.(change.id, change.previous.dateConclusion, change.previous.progress);
    return isPendingItemsError(error) ? { kind: "pending-items", pending: pendingItemsOf(error) } : { kind: "error", error };
  }
}
