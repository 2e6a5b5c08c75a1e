// Add and remove through the card write primitive for lists and bulk users:
// the caller draws the change itself in `onOptimisticUpdate`.
import { useMutation, type QueryClient, type QueryKey } from "@tanstack/react-query";
import { queryClient } from "../../core/query";
import { NAMED_GROUPS, type CardGroupName } from "../card-caches";
import { cardRefOf } from "../card-write";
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
    mutationFn: async (v: ResponsibleVariables) => {
      const allGroups = [...new Set<CardGroupName>([...groups, ...(v.invalidateScopes ?? [])])];
      const write = await cardStore.writes.write({
        card: cardRefOf(v.cardId),
        send: { op, cardId: v.cardId, userId: v.userId, ...(op === "responsable-add" ? { enterpriseId: v.enterpriseId } : {}) },
        families: unique([...allGroups.map((n) => NAMED_GROUPS[n]), ...keysOf(v)]),
        place: () => v.onOptimisticUpdate?.(queryClient),
      });
      return write.answer;
    },
    onSettled: async (_a, _e, v) => {
      await caches.invalidateGroups([...new Set<CardGroupName>([...groups, ...(v.invalidateScopes ?? [])])]);
      await Promise.all(keysOf(v).map((queryKey) => queryClient.invalidateQueries({ queryKey })));
    },
  });

  function keysOf(v: ResponsibleVariables): QueryKey[] {
    return unique([["cardHistory"], ...keys, ...(v.invalidateQueryKeys ?? [])]);
  }
}

export const useAddCardResponsible = (groups: CardGroupName[] = ["inbox", "cardDataV2"], keys: QueryKey[] = []) =>
  useResponsibleMutation("responsable-add", groups, keys);
export const useRemoveCardResponsible = (groups: CardGroupName[] = ["inbox", "cardDataV2"], keys: QueryKey[] = []) =>
  useResponsibleMutation("responsable-remove", groups, keys);
