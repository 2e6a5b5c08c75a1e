// A child's title through the outbox, on the child's own chain: shown in
// every cached copy at once and put back when the service refuses.
import { useMutation, useQueryClient, type QueryKey } from "@tanstack/react-query";
import { DETAILS_FAMILY } from "../card-caches";
import { cardStore } from "../page-cards";
import { patchRow, type ChildPages } from "./child-rows";

export interface ChildTitleCall {
  id: number | string;
  title: string;
  /** The parent whose lists show the row; none reaches every subtask list. */
  parent_card_id?: number | null;
  shouldInvalidate?: boolean;
}

/**
 * Only the title travels: the row's other fields may be older than the
 * service's (another tab, the status control) and would overwrite them.
 */
export function useChildTitleMutation(family: "subtask" | "checklist" = "subtask") {
  const client = useQueryClient();
  return useMutation({
    networkMode: "always",
    mutationFn: (call: ChildTitleCall) => cardStore.cardQueue.cardFieldViaQueue({ op: "subtask-update", cardId: Number(call.id), title: call.title }),
    onMutate: async (call) => {
      const lists: QueryKey = call.parent_card_id ? [family, call.parent_card_id] : [family];
      const groups: QueryKey[] = [["cardData"], [DETAILS_FAMILY], lists];
      await Promise.all(groups.map((queryKey) => client.cancelQueries({ queryKey })));
      const snapshot = groups.flatMap((queryKey) => client.getQueriesData({ queryKey }));
      cardStore.caches.patchCardInCaches({ cardId: call.id }, (card) => ({ ...card, title: call.title }));
      for (const [key, data] of client.getQueriesData<ChildPages>({ queryKey: lists })) client.setQueryData(key, patchRow(data, call.id, { title: call.title }));
      return { snapshot, lists };
    },
    onSuccess: (_answer, call, context) => {
      if (call.shouldInvalidate === false) return;
      void client.invalidateQueries({ queryKey: context.lists, refetchType: "none" });
      void client.invalidateQueries({ queryKey: ["inbox"], refetchType: "none" });
    },
    onError: (_error, _call, context) => {
      for (const [key, data] of context?.snapshot ?? []) client.setQueryData(key, data);
    },
  });
}
