// The eight bulk actions: each goes through the outbox on a chain of its own,
// waits for its job (push, else polling) and refreshes the card lists.
import { useMutation, useQueryClient, type QueryClient, type QueryKey } from "@tanstack/react-query";
import { cardQueue, cardWrites } from "../../cards";
import { readBulkResult, type BulkActionResult } from "./bulk-result";

export type BulkAcao = "delete" | "moveEnvironment" | "moveSubtask" | "setPriority" | "setDueDate" | "mergeResponsables" | "mergeLabels" | "setStatus";

export const BULK_INVALIDATION_KEYS: readonly QueryKey[] = [
  ["environment-board"],
  ["pipeline-cards-by-column"],
  ["pipelines-cards"],
  ["inbox"],
  ["cardData"],
  ["cards-per-day"],
  ["allCards"],
  ["subtask"],
];

export interface BulkVariables {
  body: Record<string, unknown>;
  /** The asked cards (service ids); empty for a whole column. */
  requestedIds: number[];
  isBroadScope: boolean;
  /** The caller's own lists, refreshed with the shared ones. */
  invalidateQueryKeys?: readonly QueryKey[];
  /** A parent whose subtask list changes (a move under a card). */
  parentCardId?: number;
  /** The rows the page shows changed at once (for a whole column, the loaded ones). */
  shownIds?: number[];
}

/** The shared keys and the caller's, each once (by its JSON text). */
export function bulkInvalidationKeys(extra: readonly QueryKey[] = [], parentCardId?: number): QueryKey[] {
  const seen = new Set<string>();
  const keys = [...BULK_INVALIDATION_KEYS, ...extra, ...(parentCardId ? [["subtask", parentCardId]] : [])];
  return keys.filter((key) => {
    const text = JSON.stringify(key);
    if (seen.has(text)) return false;
    seen.add(text);
    return true;
  });
}

async function invalidateAfterBulk(client: QueryClient, variables: BulkVariables): Promise<void> {
  await Promise.all(
    bulkInvalidationKeys(variables.invalidateQueryKeys, variables.parentCardId).map((queryKey) =>
      // a new parent's subtasks are fetched again even when not shown
      client.invalidateQueries({ queryKey, refetchType: variables.parentCardId && queryKey[1] === variables.parentCardId ? "all" : "active" }),
    ),
  );
}

/** Sends one bulk action and reads its job's end. */
export async function runBulkAction(acao: BulkAcao, variables: BulkVariables): Promise<BulkActionResult> {
  const { start, status } = await cardQueue.bulkViaQueue(acao, variables.body);
  return readBulkResult(start, status, variables.requestedIds, { isBroadScope: variables.isBroadScope });
}

function useBulkMutation(acao: BulkAcao) {
  const client = useQueryClient();
  return useMutation({
    networkMode: "always",
    mutationFn: (variables: BulkVariables) => runBulkAction(acao, variables),
    onSettled: (_result, _error, variables) => invalidateAfterBulk(client, variables),
  });
}

export const useBulkDelete = () => useBulkMutation("delete");
export const useBulkMoveEnvironment = () => useBulkMutation("moveEnvironment");
export const useBulkMoveSubtask = () => useBulkMutation("moveSubtask");
export const useBulkSetPriority = () => useBulkMutation("setPriority");
export const useBulkSetDueDate = () => useBulkMutation("setDueDate");
export const useBulkMergeResponsables = () => useBulkMutation("mergeResponsables");
export const useBulkMergeLabels = () => useBulkMutation("mergeLabels");

/** The status change also shows at once in every cached copy of the cards; an exception puts them back exactly. */
export function useBulkSetStatus() {
  const client = useQueryClient();
  return useMutation({
    networkMode: "always",
    mutationFn: (variables: BulkVariables) =>
      cardWrites.direct({
        cards: (variables.shownIds ?? variables.requestedIds).map((id) => ({ id })),
        patch: { date_conclusion: (variables.body.date_conclusion as string | null | undefined) ?? null, progress: (variables.body.progress as string | null | undefined) ?? null },
        families: [["inbox"], ...(variables.invalidateQueryKeys ?? [])],
        send: () => runBulkAction("setStatus", variables),
      }),
    onSettled: (_result, _error, variables) => invalidateAfterBulk(client, variables),
  });
}
