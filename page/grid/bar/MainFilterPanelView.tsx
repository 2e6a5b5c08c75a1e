import { X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button, cn } from "../../core/ui";
import type { MainFilterPanel } from "../filters/use-filter-integration";

/** The environment's own filter: green while it applies, grey while this tab paused it. */
export function MainFilterPanelView({ panel }: { panel: MainFilterPanel }) {
  const { t } = useTranslation();
  const { main } = panel;
  const applied = !main.isPaused;
  const title = applied ? t("env_filter_applied_label", "Aplicado pelo ambiente") : t("env_filter_paused_label", "Filtro do ambiente");
  return (
    <section
      data-slot="env-filter-panel"
      data-state={applied ? "applied" : "paused"}
      className={cn("flex flex-col gap-2 rounded-md border p-2 text-sm", applied ? "border-green-300 bg-green-50 text-green-900" : "border-gray-200 bg-gray-50 text-gray-600")}
    >
      <div className="flex items-center justify-between gap-2">
        <span className="font-medium">
          {title}
          {main.updatedBy?.name ? ` · ${main.updatedBy.name}` : ""}
        </span>
        <Button type="button" size="sm" variant="outline" onClick={main.toggle}>
          {applied ? t("pause_text", "Pausar") : t("apply_text", "Aplicar")}
        </Button>
      </div>
      {main.items.length === 0 ? (
        <span>{t("env_filter_no_criteria", "Sem critérios configurados pelo gerente.")}</span>
      ) : (
        main.items.map((group) => (
          <div key={group.key} className="flex flex-wrap items-center gap-1">
            <span className="font-medium">{group.label}:</span>
            {group.values.map((value) => (
              <span key={value.value} className="inline-flex items-center gap-1 rounded-full border bg-white px-2 py-0.5">
                {value.iconColor && <span className="size-2 rounded-full" style={{ background: value.iconColor }} />}
                {value.label}
                {main.removeValue && (
                  <button type="button" title={t("remove_value_tooltip", "Remover este valor do filtro de ambiente")} aria-label={t("remove_value_tooltip", "Remover este valor do filtro de ambiente")} onClick={() => main.removeValue!(group.key, value.value)}>
                    <X className="size-3" />
                  </button>
                )}
              </span>
            ))}
          </div>
        ))
      )}
    </section>
  );
}
