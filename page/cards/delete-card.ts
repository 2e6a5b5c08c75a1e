// The card delete of the tile and the card body, through the card write
// primitive. It reports success only once the service has confirmed it; a
// refusal has put back every held list and the local row by then.
import { useMutation, type QueryClient, type QueryKey } from "@tanstack/react-query";
import { toast } from "../core/ui/toast";
import { i18n } from "../core/translations";
import type { CardCaches, CardGroupName } from "./card-caches";
import { NAMED_GROUPS } from "./card-caches";
import type { CardWrites } from "./card-write";

export interface DeleteCardCall {
  cardId: number | string;
  cardUuid?: string;
  destroy: boolean;
  invalidateScopes?: CardGroupName[];
  invalidateQueryKeys?: QueryKey[];
  onOptimisticUpdate?: (client: QueryClient) => void;
}

const uniq = (keys: QueryKey[]) => [...new Map(keys.map((k) => [JSON.stringify(k), k])).values()];

export function createDeleteCard(writes: CardWrites, caches: CardCaches) {
  /** Runs one delete: held, drawn at once, queued on the card's chain, and its outcome told. */
  async function deleteCardAndReport(call: DeleteCardCall, defaults: { scopes: CardGroupName[]; keys: QueryKey[] }): Promise<unknown> {
    const scopes = call.invalidateScopes ?? defaults.scopes;
    const keys = uniq([...scopes.map((s) => [...NAMED_GROUPS[s]] as QueryKey), ...defaults.keys, ...(call.invalidateQueryKeys ?? [])]);
    try {
      const write = await writes.remove({ id: call.cardId, ...(call.cardUuid ? { uuid: call.cardUuid } : {}) }, call.destroy, {
        families: keys,
        place: () => call.onOptimisticUpdate?.(caches.client),
      });
      const answer = await write.answer;
      toast.success(i18n.t("task_deleted_success", "Tarefa deletada com sucesso"));
      return answer;
    } catch (error) {
      toast.error(i18n.t("task_delete_failed", "Não foi possível deletar a tarefa."));
      throw error;
    } finally {
      for (const queryKey of keys) void caches.client.invalidateQueries({ queryKey, refetchType: "none" });
    }
  }

  function useDeleteCardMutation(options: { scopes?: CardGroupName[]; queryKeys?: QueryKey[] } = {}) {
    const defaults = { scopes: options.scopes ?? (["inbox", "cardCreators"] as CardGroupName[]), keys: options.queryKeys ?? [] };
    return useMutation({ networkMode: "always", mutationFn: (call: DeleteCardCall) => deleteCardAndReport(call, defaults) });
  }

  return { deleteCardAndReport, useDeleteCardMutation };
}
