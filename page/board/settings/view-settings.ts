// The views tab: switching a view on adds a row (its tab appears in the
// environment header), switching it off removes every row of it.
import { cancelRefetches } from "../../core/query";
import { useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useAuth } from "../../auth";
import { apiClient } from "../../core/api";
import { toast } from "../../core/ui";
import { useViewRowList, viewRowsKey, type ViewRow } from "../header/view-rows";
import { temporaryId } from "./optimistic-list";

export const SETTINGS_VIEWS = [
  { viewId: 2, key: "List", label: "Lista" },
  { viewId: 3, key: "Calendar", label: "Calendário" },
  { viewId: 4, key: "charts_text", label: "Gráficos" },
] as const;

export function useViewSettings(environmentId: number | undefined) {
  const client = useQueryClient();
  const { t } = useTranslation();
  const { user } = useAuth();
  const rows = useViewRowList(environmentId);
  const [pending, setPending] = useState(false);
  const key = viewRowsKey(environmentId);

  const isOn = (viewId: number) => (rows.data ?? []).some((row) => Number(row.all_view_id) === viewId);

  const toggle = async (viewId: number, on: boolean) => {
    if (pending || environmentId === undefined || (on && !user) || isOn(viewId) === on) return;
    const before = client.getQueryData<ViewRow[]>(key) ?? [];
    const ofView = before.filter((row) => Number(row.all_view_id) === viewId);
    setPending(true);
    await cancelRefetches(client, key);
    client.setQueryData<ViewRow[]>(key, on ? [...before, { id: temporaryId(), all_view_id: viewId }] : before.filter((row) => !ofView.includes(row)));
    try {
      if (on) await apiClient.post("/view-pipeline-user", { all_view_id: viewId, user_id: user!.id, environment_id: environmentId });
      else await Promise.all(ofView.map((row) => apiClient.delete(`/view-pipeline-user/${row.id}`)));
    } catch {
      client.setQueryData(key, before);
      toast.error(t("error_updating_views", { defaultValue: "Erro ao atualizar visualizações" }));
    } finally {
      setPending(false);
      await client.invalidateQueries({ queryKey: key });
    }
  };

  return { isOn, toggle, pending, loading: rows.isLoading };
}
