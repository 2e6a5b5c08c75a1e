// The labels tab's list and its writes: each patches the list at once, puts
// it back on failure, then refetches it and refreshes what shows labels.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useTranslation } from "react-i18next";
import { createLabel, deleteLabel, environmentTagsKey, getLabels, updateLabel, type LabelCard } from "../../cards";
import { toast } from "../../core/ui";
import { SETTINGS_COLOR } from "./column-settings";

export const settingsLabelsKey = (environmentId: number | undefined) => ["environment-tags", String(environmentId)] as const;

export function useSettingsLabels(environmentId: number | undefined) {
  return useQuery({ queryKey: settingsLabelsKey(environmentId), queryFn: () => getLabels(environmentId!), enabled: environmentId !== undefined });
}

let temporary = 0;

export function useLabelSettings(environmentId: number | undefined) {
  const client = useQueryClient();
  const { t } = useTranslation();
  const key = settingsLabelsKey(environmentId);
  const list = () => client.getQueryData<LabelCard[]>(key) ?? [];

  const change = async (next: LabelCard[], send: () => Promise<unknown>, done: string | null) => {
    const before = list();
    await client.cancelQueries({ queryKey: key });
    client.setQueryData(key, next);
    try {
      await send();
      if (done) toast.success(done);
    } catch {
      client.setQueryData(key, before);
      toast.error(t("an_unexpected_error_occurred", { defaultValue: "Ocorreu um erro inesperado" }));
    } finally {
      await client.invalidateQueries({ queryKey: key });
      await Promise.all([
        client.invalidateQueries({ queryKey: ["environment-board", environmentId] }),
        client.invalidateQueries({ queryKey: ["cards-per-day"] }),
        client.invalidateQueries({ queryKey: environmentTagsKey(environmentId) }),
        client.invalidateQueries({ queryKey: ["labels-card", environmentId] }),
      ]);
    }
  };

  return {
    create(name: string) {
      if (environmentId === undefined) return;
      const sort = list().length + 1;
      const row: LabelCard = { id: -Date.now() - ++temporary, name, color: SETTINGS_COLOR, environment_id: environmentId, sort };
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
