// Deleting a column from the settings dialog: it leaves every cached board of
// the environment at once and comes back when the service refuses, e.g. while
// WhatsApp leads sit in it. The call goes straight to the service, as the
// dialog's other column writes do: a refusal that will not change on a retry
// must not stay in the outbox, holding up the column's later changes.
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useTranslation } from "react-i18next";
import { toApiError } from "../../core/api";
import { toast } from "../../core/ui";
import { deletePipeline, type Pipeline } from "../../environments";
import { environmentBoards, writeColumns } from "../columns/column-write";
import { removeColumnFromBoards } from "../data/column-events";
import { settingsColumnsKey } from "./column-settings";

export const COLUMN_LEADS_TEXT = "Esta pipeline possui leads vinculados. Mova ou desvincule esses leads antes de excluir.";

export function useDeleteColumnMutation(environmentId: number | undefined) {
  const client = useQueryClient();
  const { t } = useTranslation();
  const boards = environmentBoards(environmentId);
  return useMutation({
    // the settings list and every board of the environment lose the column at once
    mutationFn: (pipelineId: number) =>
      writeColumns(client, {
        changes: [[settingsColumnsKey(environmentId), (list) => (Array.isArray(list) ? (list as Pipeline[]).filter((c) => String(c.id) !== String(pipelineId)) : list)]],
        families: [boards],
        place: () => {
          if (environmentId !== undefined) removeColumnFromBoards(client, environmentId, pipelineId);
        },
        send: () => deletePipeline(pipelineId),
      }),
    onSuccess: () => {
      toast.success(t("column_deleted_successfully", { defaultValue: "Coluna deletada com sucesso!" }));
    },
    onError: (error) => {
      const failure = toApiError(error);
      // the service's own words when it names why (linked leads), else ours
      if (failure.status === 422) toast.error(failure.message || t("error_column_leads", { defaultValue: COLUMN_LEADS_TEXT }));
      else toast.error(t("error_deleting_column", { defaultValue: "Erro ao deletar coluna." }));
    },
    onSettled: () => client.invalidateQueries({ queryKey: boards }),
  });
}
