// Add and remove through the card outbox for lists and bulk users: the caller
// draws the change itself in `onOptimisticUpdate`; these keep the snapshots.
import { useMutation, type QueryClient, type QueryKey } from "@tanstack/react-query";
import { queryClient } from "../../core/query";
import type { CardGroupName, CardSnapshot } from "../card-caches";
import { cardStore } from "../page-cards";

export interface ResponsibleVariables {
  userId: number;
  cardId: number | string;
  enterpriseId?: number;
  invalidateScopes?: CardGroupName[];
  invalidateQueryKeys?: QueryKey[];
  onOptimisticUpdate?: (client: QueryClient) => void;
}

const unique = (keys: QueryKey[]) => [...new Map(keys.map((k) => [JSON.stringify(k), k])).values()];

function useResponsibleMutation(op: "responsable-add" | "responsable-remove", groups: CardGroupName[], keys: QueryKey[]) {
  const caches = cardStore.caches;
  return useMutation({
    networkMode: "always",
    mutationFn: (v: ResponsibleVariables) =>
      cardStore.cardQueue.cardFieldViaQueue({
        op,
        cardId: v.cardId,
        userId: v.userId,
        ...(op === "responsable-add" ? { enterpriseId: v.enterpriseId } : {}),
      }),
    onMutate: async (v): Promise<{ snapshot: CardSnapshot; groups: CardGroupName[]; keys: QueryKey[] }> => {
      const allGroups = [...new Set<CardGroupName>([...groups, ...(v.invalidateScopes ?? [])])];
      const allKeys = unique([["cardHistory"], ...keys, ...(v.invalidateQueryKeys ?? [])]);
      await Promise.all([caches.cancelGroups(allGroups), ...allKeys.map((queryKey) => queryClient.cancelQueries({ queryKey }))]);
      const snapshot = [...caches.snapshotGroups(allGroups), ...allKeys.flatMap((queryKey) => queryClient.getQueriesData({ queryKey }))];
      v.onOptimisticUpdate?.(queryClient);
      return { snapshot, groups: allGroups, keys: allKeys };
    },
    onError: (_e, _v, context) => {
      if (context) caches.restoreSnapshots(context.snapshot);
    },
    onSettled: async (_a, _e, _v, context) => {
      if (!context) return;
      await caches.invalidateGroups(context.groups);
      await Promise.all(context.keys.map((queryKey) => queryClient.invalidateQueries({ queryKey })));
    },
  });
}

export const useAddCardResponsible = (groups: CardGroupName[] = ["inbox", "cardDataV2"], keys: QueryKey[] = []) =>
  useResponsibleMutation("responsable-add", groups, keys);
export const useRemoveCardResponsible = (groups: CardGroupName[] = ["inbox", "cardDataV2"], keys: QueryKey[] = []) =>
  useResponsibleMutation("responsable-remove", groups, keys);
