// What task details need of the trash: bringing a deleted card back and
// deleting it for good. Both refresh the lists that show cards.
import { useMutation, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { apiClient } from "../../core/api";
import { BOARD_QUERY_ROOTS } from "../../outbox";
import { DETAILS_FAMILY } from "../card-caches";

export interface TrashItems {
  itemType: "card";
  items: number[];
}

export async function restoreTrashItems({ itemType, items }: TrashItems): Promise<{ message?: string }> {
  const body = (await apiClient.post(`/trash/restore/${itemType}`, { itens: items })).data as { message?: unknown } | undefined;
  return typeof body?.message === "string" ? { message: body.message } : {};
}

export async function deleteTrashItems({ itemType, items }: TrashItems): Promise<void> {
  await apiClient.delete(`/trash/${itemType}`, { data: { itens: items } });
}

function refreshCardLists(client: QueryClient): void {
  for (const root of BOARD_QUERY_ROOTS) void client.invalidateQueries({ queryKey: [root] });
  void client.invalidateQueries({ queryKey: ["trash"] });
  void client.invalidateQueries({ queryKey: [DETAILS_FAMILY] });
}

export function useRestoreTrashItems() {
  const client = useQueryClient();
  return useMutation({ mutationFn: restoreTrashItems, onSuccess: () => refreshCardLists(client) });
}

export function useDeleteTrashForever() {
  const client = useQueryClient();
  return useMutation({ mutationFn: deleteTrashItems, onSuccess: () => refreshCardLists(client) });
}
