// The card delete of the tile and the card body. It reports success only
// once the service has confirmed it; a refusal puts the cached lists back
// (the local row is put back by the outbox's rollback).
import { useMutation, type QueryClient, type QueryKey } from "@tanstack/react-query";
import { toast } from "../core/ui/toast";
import { i18n } from "../core/translations";
import type { CardCaches, CardGroupName, CardSnapshot } from "./card-caches";
import { NAMED_GROUPS } from "./card-caches";
import type { CardQueue } from "./card-queue";

export interface DeleteCardCall {
  cardId: number | string;
  cardUuid?: string;
  destroy: boolean;
  invalidateScopes?: CardGroupName[];
  invalidateQueryKeys?: QueryKey[];
  onOptimisticUpdate?: (client: QueryClient) => void;
}

const uniq = (keys: QueryKey[]) => [...new Map(keys.map((k) => [JSON.stringify(k), k])).values()];

export function createDeleteCard(queue: CardQueue, caches: CardCaches) {
  /** Runs one delete: snapshot, optimistic removal, the outbox, and the outcome. */
  async function deleteCardAndReport(call: DeleteCardCall, defaults: { scopes: CardGroupName[]; keys: QueryKey[] }): Promise<unknown> {
    const scopes = call.invalidateScopes ?? defaults.scopes;
    const keys = uniq([...scopes.map((s) => [...NAMED_GROUPS[s]] as QueryKey), ...defaults.keys, ...(call.invalidateQueryKeys ?? [])]);
    await Promise.all(keys.map((queryKey) => caches.client.cancelQueries({ queryKey })));
    const snapshot: CardSnapshot = keys.flatMap((queryKey) => caches.client.getQueriesData({ queryKey }));
    call.onOptimisticUpdate?.(caches.client);
    try {
      const answer = await queue.deleteCardViaQueue({ id: call.cardId, ...(call.cardUuid ? { uuid: call.cardUuid } : {}) }, call.destroy);
      toast.success(i18n.t("task_deleted_success", "Tarefa deletada com sucesso"));
      return answer;
    } catch (error) {
      caches.restoreSnapshots(snapshot);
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
