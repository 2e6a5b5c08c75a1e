// A child's title through the card write primitive, on the child's own chain:
// shown in every cached copy at once and put back when the service refuses.
import { useMutation, useQueryClient, type QueryKey } from "@tanstack/react-query";
import { cardStore } from "../page-cards";
import { patchRow, type ChildPages } from "../child-rows";

export interface ChildTitleCall {
  id: number | string;
  title: string;
  /** The parent whose lists show the row; none reaches every subtask list. */
  parent_card_id?: number | null;
  shouldInvalidate?: boolean;
}

const listsOf = (family: "subtask" | "checklist", call: ChildTitleCall): QueryKey => (call.parent_card_id ? [family, call.parent_card_id] : [family]);

/**
 * Only the title travels: the row's other fields may be older than the
 * service's (another tab, the status control) and would overwrite them.
 */
export function useChildTitleMutation(family: "subtask" | "checklist" = "subtask") {
  const client = useQueryClient();
  return useMutation({
    networkMode: "always",
    mutationFn: async (call: ChildTitleCall) => {
      const write = await cardStore.writes.write({
        card: { id: Number(call.id) },
        patch: { title: call.title },
        send: { op: "subtask-update", cardId: Number(call.id), title: call.title },
        families: [["cardData"]],
        changes: [[listsOf(family, call), (data) => patchRow(data as ChildPages, call.id, { title: call.title })]],
      });
      return write.answer;
    },
    onSuccess: (_answer, call) => {
      if (call.shouldInvalidate === false) return;
      void client.invalidateQueries({ queryKey: listsOf(family, call), refetchType: "none" });
      void client.invalidateQueries({ queryKey: ["inbox"], refetchType: "none" });
    },
  });
}
