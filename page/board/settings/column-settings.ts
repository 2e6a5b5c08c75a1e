// The columns tab's list (every column, hidden ones included, in the
// service's order) and its direct writes, through the column write path: each
// patches the list at once, puts it back on failure and refreshes the board
// lists afterwards.
import { arrayMove } from "@dnd-kit/sortable";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useTranslation } from "react-i18next";
import { useOptionalEnterpriseContext } from "../../companies";
import { colorOptions } from "../../core/components";
import { toast } from "../../core/ui";
import { createPipeline, getAllPipelines, hidePipeline, orderPipeline, updatePipeline, type Pipeline } from "../../environments";
import { COLUMN_FAMILY } from "../data/query-keys";
import { writeColumns } from "../columns/column-write";
import { temporaryId } from "./optimistic-list";

/** Blue, the ninth colour of the pickers: new columns and labels of the dialog start with it. */
export const SETTINGS_COLOR = colorOptions[8]!.hex;
export const settingsColumnsKey = (environmentId: number | undefined) => ["pipelines", environmentId] as const;

export function useSettingsColumns(environmentId: number | undefined) {
  return useQuery({ queryKey: settingsColumnsKey(environmentId), queryFn: () => getAllPipelines(environmentId!), enabled: environmentId !== undefined });
}

export function useColumnSettings(environmentId: number | undefined) {
  const client = useQueryClient();
  const { t } = useTranslation();
  const tr = (key: string, fallback: string) => t(key, { defaultValue: fallback });
  const companyId = useOptionalEnterpriseContext()?.enterprise?.id;
  const key = settingsColumnsKey(environmentId);
  const list = () => client.getQueryData<Pipeline[]>(key) ?? [];

  const refresh = async () => {
    await client.invalidateQueries({ queryKey: key });
    await Promise.all(
      ["environment-board", COLUMN_FAMILY, "cards-per-day"].map((family) => client.invalidateQueries({ queryKey: [family, environmentId] })),
    );
  };

  const change = async (next: Pipeline[], send: () => Promise<unknown>, done: string | null, failed: string) => {
    try {
      await writeColumns(client, { changes: [[key, () => next]], send });
      if (done) toast.success(done);
    } catch {
      toast.error(failed);
    } finally {
      await refresh();
    }
  };

  const updateFailed = tr("error_updating_column", "Erro ao atualizar coluna");

  return {
    /** Moves a column to `to` among all columns, hidden ones counted: that index is its new sort. */
    reorder(from: number, to: number) {
      const columns = list();
      const moved = columns[from];
      if (!moved || from === to) return;
      if (companyId === undefined || environmentId === undefined) {
        toast.error(tr("missing_company_environment_ids", "IDs de empresa/ambiente ausentes"));
        return;
      }
      return change(
        arrayMove(columns, from, to),
        () => orderPipeline(Number(moved.id), { sort: to, enterpriseId: companyId, environmentId }),
        tr("order_updated", "Ordem atualizada"),
        tr("error_reordering_columns", "Erro ao reordenar colunas"),
      );
    },
    rename(column: Pipeline, name: string) {
      if (environmentId === undefined) return;
      const index = list().findIndex((c) => c.id === column.id);
      return change(
        list().map((c) => (c.id === column.id ? { ...c, name } : c)),
        () =>
          updatePipeline(Number(column.id), {
            name,
            sort: column.sort ?? index,
            enterpriseId: companyId ?? "",
            environmentId,
            color: column.color ?? null,
            photo: column.photo ?? null,
          }),
        tr("pipeline_updated_successfully", "Pipeline updated successfully!"),
        updateFailed,
      );
    },
    toggleHidden(column: Pipeline) {
      const hide = column.hide === 1 ? 0 : 1;
      return change(
        list().map((c) => (c.id === column.id ? { ...c, hide } : c)),
        () => hidePipeline(Number(column.id), hide),
        null,
        updateFailed,
      );
    },
    create(name: string) {
      if (environmentId === undefined) return;
      const row: Pipeline = { id: temporaryId(), name, color: SETTINGS_COLOR, hide: 0, sort: list().length, is_optimistic: true };
      return change(
        [...list(), row],
        () => createPipeline({ name, enterpriseId: companyId ?? "", environmentId, color: SETTINGS_COLOR, hide: 0 }),
        tr("column_created_successfully", "Coluna criada com sucesso!"),
        updateFailed,
      );
    },
    refresh,
  };
}
