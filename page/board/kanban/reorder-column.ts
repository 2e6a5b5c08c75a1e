// A column moved to a new place among all the environment's columns: every
// cached board answer takes the new order at once and the reorder goes through
// the outbox; a refusal puts the answers back.
import { useMutation, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useTranslation } from "react-i18next";
import { toast } from "../../core/ui";
import { environmentBoards, onColumns, writeColumns } from "../columns/column-write";
import { reorderColumns } from "./move-rules";

export interface ReorderColumnInput {
  fromId: number | string;
  toIndex: number;
}

/** Sends the reorder (the column operation "reorder" through the outbox). */
export type ReorderSender = (call: { pipelineId: number | string; sort: number; enterpriseId: unknown; environmentId: unknown }) => Promise<unknown>;

export function reorderColumn(client: QueryClient, environmentId: unknown, enterpriseId: unknown, send: ReorderSender, input: ReorderColumnInput) {
  return writeColumns(client, {
    changes: [[environmentBoards(environmentId), onColumns((columns) => reorderColumns(columns, input.fromId, input.toIndex))]],
    send: () => send({ pipelineId: input.fromId, sort: input.toIndex, enterpriseId, environmentId }),
  });
}

export function useReorderColumnMutation(environmentId: unknown, enterpriseId: unknown, send: ReorderSender) {
  const client = useQueryClient();
  const { t } = useTranslation();
  return useMutation({
    networkMode: "always",
    mutationFn: (input: ReorderColumnInput) => reorderColumn(client, environmentId, enterpriseId, send, input),
    onSuccess: () => toast.success(t("column_reordered", "Coluna reordenada!")),
    onError: (error) => {
      console.error("Erro na mutation de ordem:", error);
      toast.error(t("column_reorder_failed", "Falha ao atualizar a ordem. Mudança revertida."));
    },
  });
}
