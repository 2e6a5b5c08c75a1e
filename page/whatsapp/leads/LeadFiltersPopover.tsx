import { Filter } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button, Label, Popover, PopoverContent, PopoverTrigger, Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../core/ui";
import { DateRangePicker, toDayText } from "../../grid";
import { LEAD_PERIODS, LEAD_STATUSES } from "./lead-statuses";
import { activeLeadFilters, clearLeadFilters, periodRange, rangeLabel, type DayRange, type LeadFilterState } from "./lead-filters";

const ALL = "all";

export interface LeadFilterOptions {
  columns: ReadonlyArray<{ id: number | string; name: string; color?: string | null }>;
  members: ReadonlyArray<{ id: number; name?: string | null; email?: string | null }>;
}

function PeriodField({ label, range, today, onChange }: { label: string; range: DayRange; today: Date; onChange: (range: DayRange) => void }) {
  const { t } = useTranslation();
  return (
    <div className="flex flex-col gap-1.5">
      <DateRangePicker
        label={label}
        fromStr={range.from}
        toStr={range.to}
        disableAfter={today}
        onChange={(from, to) => onChange({ from, to })}
        formatRange={(picked) => rangeLabel({ from: picked.from ? toDayText(picked.from) : "", to: picked.to ? toDayText(picked.to) : "" }) ?? ""}
        t={(key, fallback) => (key === "select_a_date" ? t("wpp_leads_select_period", "Selecione um período") : t(key, fallback ?? key))}
      />
      <div className="flex flex-wrap gap-1">
        {LEAD_PERIODS.map(([days, key, text]) => (
          <Button key={days} type="button" variant="ghost" size="xs" onClick={() => onChange(periodRange(days, today))}>
            {t(key, text)}
          </Button>
        ))}
      </div>
    </div>
  );
}

/** The leads' filters: column, status, responsible and the two date ranges, with "Limpar filtros". */
export function LeadFiltersPopover({ state, today, options, onChange }: { state: LeadFilterState; today: Date; options: LeadFilterOptions; onChange: (state: LeadFilterState) => void }) {
  const { t } = useTranslation();
  const active = activeLeadFilters(state, today);
  const pick = (value: string) => (value === ALL ? "" : value);
  return (
    <Popover>
      <PopoverTrigger asChild>
        <Button variant={active > 0 ? "secondary" : "outline"} size="sm" data-active-filters={active}>
          <Filter className="size-4" />
          {t("wpp_leads_filters", "Filtros")}
          {active > 0 && <span className="rounded-full bg-primary px-1.5 text-xs text-primary-foreground">{active}</span>}
        </Button>
      </PopoverTrigger>
      <PopoverContent className="flex w-80 flex-col gap-3" align="end">
        <div className="flex flex-col gap-1.5">
          <Label>{t("wpp_leads_filter_column", "Coluna")}</Label>
          <Select value={state.pipelineId || ALL} onValueChange={(value) => onChange({ ...state, pipelineId: pick(value) })}>
            <SelectTrigger aria-label={t("wpp_leads_filter_column", "Coluna")}>
              <SelectValue />
            </SelectTrigger>
            <SelectContent>
              <SelectItem value={ALL}>{t("wpp_leads_all_columns", "Todas as colunas")}</SelectItem>
              {options.columns.map((column) => (
                <SelectItem key={column.id} value={String(column.id)}>
                  <span className="size-2.5 rounded-full" style={{ backgroundColor: column.color ?? "#a1a1aa" }} />
                  {column.name}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
        </div>
        <div className="flex flex-col gap-1.5">
          <Label>{t("wpp_leads_filter_status", "Status")}</Label>
          <Select value={state.status || ALL} onValueChange={(value) => onChange({ ...state, status: pick(value) as LeadFilterState["status"] })}>
            <SelectTrigger aria-label={t("wpp_leads_filter_status", "Status")}>
              <SelectValue />
            </SelectTrigger>
            <SelectContent>
              <SelectItem value={ALL}>{t("wpp_leads_all_status", "Todos os status")}</SelectItem>
              {LEAD_STATUSES.map(([status, key, text]) => (
                <SelectItem key={status} value={status}>
                  {t(key, text)}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
        </div>
        <div className="flex flex-col gap-1.5">
          <Label>{t("wpp_leads_filter_responsible", "Responsável")}</Label>
          <Select value={state.responsibleId || ALL} onValueChange={(value) => onChange({ ...state, responsibleId: pick(value) })}>
            <SelectTrigger aria-label={t("wpp_leads_filter_responsible", "Responsável")}>
              <SelectValue />
            </SelectTrigger>
            <SelectContent>
              <SelectItem value={ALL}>{t("wpp_leads_all_responsibles", "Todos os responsáveis")}</SelectItem>
              {options.members.map((member) => (
                <SelectItem key={member.id} value={String(member.id)}>
                  {member.name || member.email || member.id}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
        </div>
        <PeriodField label={t("wpp_leads_filter_last_message", "Última mensagem")} range={state.lastMessage} today={today} onChange={(lastMessage) => onChange({ ...state, lastMessage })} />
        <PeriodField label={t("wpp_leads_filter_created", "Criação do contato")} range={state.created} today={today} onChange={(created) => onChange({ ...state, created })} />
        <Button variant="outline" size="sm" onClick={() => onChange(clearLeadFilters(state, today))}>
          {t("wpp_leads_clear_filters", "Limpar filtros")}
        </Button>
      </PopoverContent>
    </Popover>
  );
}
