import { format } from "date-fns";
import { SlidersHorizontal } from "lucide-react";
import { useTranslation } from "react-i18next";
import { useEnterpriseMembers } from "../../companies";
import { Button, Popover, PopoverContent, PopoverTrigger, Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../core/ui";
import { DateRangeButton, DateRangePicker, toDayText, useDatePresets, type DateRange } from "../../grid";
import type { TabFilters } from "./trash-tabs";

export interface TrashFilterPopoverProps {
  filters: TabFilters;
  setFilters: (changes: Partial<TabFilters>) => void;
  /** The company id when the responsible filter shows (cards tab, owners and managers). */
  responsibleCompanyId: number | undefined;
}

const ALL = "all";

function ResponsibleSelect({ companyId, value, onChange }: { companyId: number; value: string; onChange: (value: string) => void }) {
  const { t, i18n } = useTranslation();
  const members = useEnterpriseMembers(companyId);
  const byId = new Map<string, string>();
  for (const member of members.data ?? []) {
    const name = member.user.name?.trim();
    if (member.user.id && name && !byId.has(String(member.user.id))) byId.set(String(member.user.id), name);
  }
  const options = [...byId].sort(([, a], [, b]) => a.localeCompare(b, i18n.language));
  return (
    <div className="flex flex-col gap-1.5">
      <span className="text-xs font-medium text-gray-500">{t("responsable_text", "Responsável")}</span>
      <Select value={value || ALL} onValueChange={(next) => onChange(next === ALL ? "" : next)}>
        <SelectTrigger aria-label={t("responsable_text", "Responsável")} size="sm">
          <SelectValue placeholder={t("select_a_responsable", "Selecione um responsável")} />
        </SelectTrigger>
        <SelectContent>
          <SelectItem value={ALL}>{t("all", "Todos")}</SelectItem>
          {options.length === 0 ? (
            <div className="px-2 py-1.5 text-sm text-gray-500">{t("No_user_found", "Nenhum usuário encontrado")}</div>
          ) : (
            options.map(([id, name]) => (
              <SelectItem key={id} value={id}>
                {name}
              </SelectItem>
            ))
          )}
        </SelectContent>
      </Select>
    </div>
  );
}

function FilterContent({ filters, setFilters, responsibleCompanyId }: TrashFilterPopoverProps) {
  const { t } = useTranslation();
  const presets = useDatePresets();
  const formatRange = ({ from, to }: DateRange) =>
    from && to ? `${format(from, "dd/MM/yyyy")} - ${format(to, "dd/MM/yyyy")}` : from ? format(from, "dd/MM/yyyy") : t("select_a_date", "Selecione uma data");
  return (
    <div className="flex w-72 flex-col gap-4">
      {responsibleCompanyId !== undefined && (
        <ResponsibleSelect companyId={responsibleCompanyId} value={filters.responsible} onChange={(responsible) => setFilters({ responsible })} />
      )}
      <DateRangePicker
        label={t("date_conclusion", "Finalização")}
        fromStr={filters.from}
        toStr={filters.to}
        onChange={(from, to) => setFilters({ from, to })}
        presets={presets}
        showPreset
        onApplyPreset={(id) => {
          const preset = presets.find((p) => p.id === id);
          if (preset) setFilters({ from: toDayText(preset.from), to: toDayText(preset.to) });
        }}
        formatRange={formatRange}
        t={(key, fallback) => t(key, fallback ?? key)}
      />
      <Button type="button" variant="outline" size="sm" onClick={() => setFilters({ from: "", to: "", ...(responsibleCompanyId !== undefined ? { responsible: "" } : {}) })}>
        {t("reset_text", "Redefinir")}
      </Button>
    </div>
  );
}

export function TrashFilterPopover(props: TrashFilterPopoverProps) {
  const { t } = useTranslation();
  const { filters, responsibleCompanyId } = props;
  const active = filters.from !== "" || filters.to !== "" || (responsibleCompanyId !== undefined && filters.responsible !== "");
  return (
    <Popover>
      <PopoverTrigger asChild>
        <DateRangeButton icon={<SlidersHorizontal className="size-4" />} label={t("filters_text", "Filtros")} isActive={active} hasActiveIndicator={active} />
      </PopoverTrigger>
      <PopoverContent align="end" className="w-auto">
        <FilterContent {...props} />
      </PopoverContent>
    </Popover>
  );
}
