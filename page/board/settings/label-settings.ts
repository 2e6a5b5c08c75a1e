// The labels tab's list and its writes: each patches the list at once, puts
// it back on failure, then refetches it and refreshes what shows labels.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useTranslation } from "react-i18next";
import { createLabel, deleteLabel, environmentTagsKey, getLabels, updateLabel, type LabelCard } from "../../cards";
import { SETTINGS_COLOR } from "./column-settings";
import { changeListAtOnce, temporaryId } from "./optimistic-list";

export const settingsLabelsKey = (environmentId: number | undefined) => ["environment-tags", String(environmentId)] as const;

export function useSettingsLabels(environmentId: number | undefined) {
  return useQuery({ queryKey: settingsLabelsKey(environmentId), queryFn: () => getLabels(environmentId!), enabled: environmentId !== undefined });
}

export function useLabelSettings(environmentId: number | undefined) {
  const client = useQueryClient();
  const { t } = useTranslation();
  const key = settingsLabelsKey(environmentId);
  const list = () => client.getQueryData<LabelCard[]>(key) ?? [];

  const settle = async () => {
    await client.invalidateQueries({ queryKey: key });
    await Promise.all([
      client.invalidateQueries({ queryKey: ["environment-board", environmentId] }),
      client.invalidateQueries({ queryKey: ["cards-per-day"] }),
      client.invalidateQueries({ queryKey: environmentTagsKey(environmentId) }),
      client.invalidateQueries({ queryKey: ["labels-card", environmentId] }),
    ]);
  };
  const change = (next: LabelCard[], send: () => Promise<unknown>, done: string | null) =>
    changeListAtOnce(client, key, { next, send, done, failed: t("an_unexpected_error_occurred", { defaultValue: "Ocorreu um erro inesperado" }), settle });

  return {
    create(name: string) {
      if (environmentId === undefined) return;
      const sort = list().length + 1;
      const row: LabelCard = { id: temporaryId(), name, color: SETTINGS_COLOR, environment_id: environmentId, sort };
      return change([...list(), row], () => createLabel({ name, color: SETTINGS_COLOR, environment_id: environmentId, sort }), t("tags_successfully_registered", { defaultValue: "Tags cadastradas com sucesso!" }));
    },
    update(label: LabelCard, changes: { name?: string; color?: string }) {
      if (environmentId === undefined) return;
      const next = { ...label, ...changes };
      return change(
        list().map((l) => (l.id === label.id ? next : l)),
        () => updateLabel(label.id, { name: next.name, color: next.color, environment_id: environmentId }),
        null,
      );
    },
    remove(label: LabelCard) {
      return change(
        list().filter((l) => l.id !== label.id),
        () => deleteLabel(label.id),
        t("tag_deleted_successfully", { defaultValue: "Tag deletada com sucesso!" }),
      );
    },
  };
}
