// A column's emoji, else a dot of its colour, else of its name's initial; a
// click picks a colour or an emoji (one clears the other) through the outbox.
import { useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useOptionalEnterpriseContext } from "../../companies";
import { cn, toast } from "../../core/ui";
import { getLetterColor } from "../../core/components";
import { EnvironmentIconPicker, useEnvironmentContext, type Pipeline } from "../../environments";
import { pipelineStore } from "../columns/page-pipelines";
import { settingsColumnsKey } from "./column-settings";

interface Shown {
  photo: string;
  color: string | null;
}

export function PipelineIconControl({ column, disabled = false, size = "default" }: { column: Pipeline; disabled?: boolean; size?: "default" | "small" }) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const companyId = useOptionalEnterpriseContext()?.enterprise?.id;
  const { environment } = useEnvironmentContext();
  const recorded: Shown = { photo: column.photo ?? "", color: column.color ?? null };
  // The pick shows until the column record itself changes.
  const [local, setLocal] = useState<{ from: Shown; choice: Shown } | null>(null);
  const shown = local && local.from.photo === recorded.photo && local.from.color === recorded.color ? local.choice : recorded;

  const pick = async (choice: Shown) => {
    if (disabled || environment === null) return;
    const emoji = choice.photo || null;
    const color = emoji ? null : choice.color;
    setLocal({ from: recorded, choice: { photo: emoji ?? "", color } });
    try {
      await pipelineStore.pipelineQueue.queueUpdatePipeline(column.id, column.name, Number(column.sort ?? 0), companyId ?? "", environment.id, color, emoji);
      toast.success(
        emoji
          ? t("pipeline_icon_updated_successfully", { defaultValue: "Icone da pipeline atualizado com sucesso!" })
          : t("pipeline_color_updated_successfully", { defaultValue: "Cor da pipeline atualizada com sucesso!" }),
      );
      void client.invalidateQueries({ queryKey: settingsColumnsKey(environment.id) });
    } catch {
      setLocal(null);
      toast.error(t("something_went_wrong", { defaultValue: "Algo deu errado. Tente novamente mais tarde." }));
    }
  };

  const dot = size === "small" ? "size-2.5" : "size-3";
  const initial = (column.name.trim()[0] ?? "A").toUpperCase();
  const badge = shown.photo ? (
    <span className="text-sm leading-none" aria-hidden="true">
      {shown.photo}
    </span>
  ) : (
    <span className={cn("inline-block rounded-full", dot)} style={{ backgroundColor: shown.color || getLetterColor(initial) }} aria-hidden="true" />
  );
  return (
    <EnvironmentIconPicker value={shown} onPick={(choice) => void pick(choice)} disabled={disabled} label={t("choose_color_or_emoji", { defaultValue: "Escolher cor ou emoji" })}>
      {badge}
    </EnvironmentIconPicker>
  );
}
