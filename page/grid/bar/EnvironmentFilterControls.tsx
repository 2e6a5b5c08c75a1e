import { Filter, Loader2 } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button, Popover, PopoverContent, PopoverTrigger } from "../../core/ui";
import { DateRangeButton } from "../dates/DateRangeButton";
import { isEmptyFilters } from "../filters/card-filters";
import type { MainFilterPanel, SaveAsEnvDefault } from "../filters/use-filter-integration";
import { MainFilterPanelView } from "./MainFilterPanelView";

/** The environment's default filter beside a view's own toolbar: its panel behind a pill, and the save-for-all offer. */
export function EnvironmentFilterControls({ panel, saveAsEnvDefault }: { panel?: MainFilterPanel; saveAsEnvDefault?: SaveAsEnvDefault }) {
  const { t } = useTranslation();
  if (!panel && !saveAsEnvDefault) return null;
  const applies = Boolean(panel && !panel.main.isPaused && !isEmptyFilters(panel.main.filter));
  return (
    <>
      {saveAsEnvDefault && (
        <Button type="button" variant="outline" size="sm" disabled={saveAsEnvDefault.isSaving} onClick={saveAsEnvDefault.onSave}>
          {saveAsEnvDefault.isSaving && <Loader2 className="animate-spin" />}
          {t("save_for_all_text", "Salvar para todos")}
        </Button>
      )}
      {panel && (
        <Popover>
          <PopoverTrigger asChild>
            <DateRangeButton icon={<Filter />} label={t("env_filter_paused_label", "Filtro do ambiente")} hasEnvFilterIndicator={applies} />
          </PopoverTrigger>
          <PopoverContent align="end" className="w-80 p-2">
            <MainFilterPanelView panel={panel} />
          </PopoverContent>
        </Popover>
      )}
    </>
  );
}
