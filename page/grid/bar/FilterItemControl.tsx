import { Check, ChevronDown, Flag, X } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button, cn, Popover, PopoverContent, PopoverTrigger, Switch } from "../../core/ui";
import { Calendar } from "../../core/ui/calendar";
import { DateRangePicker } from "../dates/DateRangePicker";
import { parseDay, pastPresets, PRESET_GROUPS, sameDayRange, toDayText, type DatePreset } from "../dates/date-presets";
import { useDatePresets } from "../dates/use-today";
import { ALL_ENTRY, NO_RESPONSIBLE, rankPeople, readsAsAll, toggleChoice, togglePerson } from "./choice-rules";
import type { DateItem, FilterItem } from "./filter-section";

interface Entry {
  value: string;
  label: string;
  color?: string;
  hint?: string;
}

/** A list of checkable entries behind a button, with a search field once it is long. */
function ChoiceList({ label, entries, chosen, allLabel, onAll, onPick, summary, searchAbove = 5, arrange }: {
  label: string;
  entries: Entry[];
  chosen: readonly string[];
  allLabel?: string;
  onAll: () => void;
  onPick: (value: string) => void;
  summary: string;
  searchAbove?: number;
  /** The rows under a search, the all row among them, when the list ranks its own. */
  arrange?: (query: string) => Entry[];
}) {
  const [query, setQuery] = useState("");
  const arranged = arrange?.(query);
  const shown = arranged ? arranged.filter((entry) => entry.value !== ALL_ENTRY) : entries.filter((entry) => entry.label.toLowerCase().includes(query.trim().toLowerCase()));
  const allShown = allLabel !== undefined && (!arranged || arranged.some((entry) => entry.value === ALL_ENTRY));
  const allFirst = !arranged || arranged[0]?.value === ALL_ENTRY;
  const allRow = allShown && (
    <li role="option" aria-selected={chosen.length === 0} className="flex cursor-pointer items-center gap-2 rounded px-2 py-1 text-sm hover:bg-accent" onClick={onAll}>
      <Check className={cn("size-4", chosen.length === 0 ? "opacity-100" : "opacity-0")} />
      {allLabel}
    </li>
  );
  return (
    <Popover>
      <PopoverTrigger asChild>
        <Button type="button" variant="outline" size="sm" className="w-full justify-between" aria-label={label}>
          <span className="truncate">{summary}</span>
          <ChevronDown className="size-4 opacity-60" />
        </Button>
      </PopoverTrigger>
      <PopoverContent align="start" className="w-64 p-1" data-filters-layer="">
        {entries.length > searchAbove && <input className="mb-1 w-full rounded border px-2 py-1 text-sm" value={query} onChange={(e) => setQuery(e.target.value)} aria-label={label} />}
        <ul role="listbox" aria-label={label} aria-multiselectable className="max-h-64 overflow-y-auto">
          {allFirst && allRow}
          {shown.map((entry) => (
            <li key={entry.value} role="option" aria-selected={chosen.includes(entry.value)} className="flex cursor-pointer items-center gap-2 rounded px-2 py-1 text-sm hover:bg-accent" onClick={() => onPick(entry.value)}>
              <Check className={cn("size-4", chosen.includes(entry.value) ? "opacity-100" : "opacity-0")} />
              {entry.color && <Flag className="size-3.5" style={{ color: entry.color }} />}
              <span className="truncate">{entry.label}</span>
              {entry.hint && <span className="ml-auto text-xs text-muted-foreground">{entry.hint}</span>}
            </li>
          ))}
          {!allFirst && allRow}
        </ul>
      </PopoverContent>
    </Popover>
  );
}

const summaryOf = (entries: Entry[], chosen: readonly string[], allLabel = "") =>
  readsAsAll(chosen, entries.map((e) => e.value)) ? allLabel : entries.filter((e) => chosen.includes(e.value)).map((e) => e.label).join(", ");

function DateGroup({ items, label }: { items: DateItem[]; label: string }) {
  const { t } = useTranslation();
  const presets = useDatePresets();
  const [typeKey, setTypeKey] = useState<string | null>(() => items.find((item) => item.from || item.to)?.key ?? null);
  const type = items.find((item) => item.key === typeKey);
  const setCount = items.filter((item) => item.from || item.to).length;
  const rangeOf = (item: DateItem) => {
    const from = parseDay(item.from);
    return from ? { from, to: parseDay(item.to) } : undefined;
  };
  const choosePreset = (preset: DatePreset) => {
    if (!type) return;
    if (sameDayRange(rangeOf(type), preset)) type.onChange("", "");
    else type.onChange(toDayText(preset.from), toDayText(preset.to));
  };
  const text = (item: DateItem) => {
    const f = parseDay(item.from);
    const to = parseDay(item.to);
    if (f && to) return `${showDay(f)} - ${showDay(to)}`;
    if (f || to) return showDay((f ?? to)!);
    return t("select_a_date", "Selecione uma data");
  };
  return (
    <Popover>
      <PopoverTrigger asChild>
        <Button type="button" variant="outline" size="sm" className="w-full justify-between" aria-label={label}>
          <span className="flex items-center gap-1">
            {items.filter((item) => item.from || item.to).map((item) => (
              <span key={item.key} className="size-2 rounded-full" style={{ background: item.color }} />
            ))}
            {setCount > 0 ? t("dates_selected_count", { count: setCount, defaultValue: "{{count}} selecionado(s)" }) : t("select_a_date", "Selecione uma data")}
          </span>
          <ChevronDown className="size-4 opacity-60" />
        </Button>
      </PopoverTrigger>
      <PopoverContent align="start" className="flex w-auto gap-3 p-2" data-filters-layer="">
        <div className="flex max-h-96 flex-col gap-0.5 overflow-y-auto">
          {PRESET_GROUPS.map((group) => (
            <div key={group.key} role="group" aria-label={t(group.key, group.text)} className="flex flex-col">
              <span className="px-2 pt-1 text-xs font-medium text-muted-foreground">{t(group.key, group.text)}</span>
              {group.ids.map((id) => {
                const preset = presets.find((p) => p.id === id)!;
                const active = type ? sameDayRange(rangeOf(type), preset) : false;
                return (
                  <Button key={id} type="button" size="sm" variant="ghost" className="justify-start" disabled={!type} aria-pressed={active} style={active ? { color: type!.color } : undefined} onClick={() => choosePreset(preset)}>
                    {t(id, PRESET_TEXT[id] ?? id)}
                  </Button>
                );
              })}
            </div>
          ))}
        </div>
        <Calendar
          mode="range"
          numberOfMonths={1}
          disabled={!type}
          selected={type ? rangeOf(type) : undefined}
          onSelect={(range) => type?.onChange(toDayText(range?.from), toDayText(range?.to))}
        />
        <div className="flex w-56 flex-col gap-1">
          {items.map((item) => (
            <div key={item.key} role="radio" aria-checked={item.key === typeKey} className={cn("flex cursor-pointer items-center gap-2 rounded px-2 py-1 text-sm", item.key === typeKey && "bg-accent")} onClick={() => setTypeKey(item.key)}>
              <span className="size-2.5 rounded-full" style={{ background: item.color }} />
              <span className="flex-1">
                <span className="block font-medium">{item.label}</span>
                <span className="block text-xs text-muted-foreground">{text(item)}</span>
              </span>
              {(item.from || item.to) && (
                <button type="button" aria-label={t("clear_text", "Limpar")} onClick={(e) => { e.stopPropagation(); item.onChange("", ""); }}>
                  <X className="size-3.5" />
                </button>
              )}
            </div>
          ))}
        </div>
      </PopoverContent>
    </Popover>
  );
}

const showDay = (d: Date) => `${String(d.getDate()).padStart(2, "0")}/${String(d.getMonth() + 1).padStart(2, "0")}/${d.getFullYear()}`;

/** One date range with presets; with `disableFuture` nothing after today can be chosen. */
function RangeItem({ item }: { item: Extract<FilterItem, { type: "date-range" }> }) {
  const { t } = useTranslation();
  const all = useDatePresets();
  const presets = item.disableFuture ? pastPresets(all) : all;
  const today = new Date();
  return (
    <DateRangePicker
      fromStr={item.from}
      toStr={item.to}
      onChange={item.onChange}
      presets={presets}
      showPreset
      onApplyPreset={(id) => {
        const preset = presets.find((p) => p.id === id);
        if (preset) item.onChange(toDayText(preset.from), toDayText(preset.to));
      }}
      disableAfter={item.disableFuture ? today : undefined}
      formatRange={(range) => (range.from ? (range.to ? `${showDay(range.from)} - ${showDay(range.to)}` : showDay(range.from)) : t("select_a_date", "Selecione uma data"))}
      t={(key, fallback) => t(key, fallback ?? PRESET_TEXT[key] ?? key)}
    />
  );
}

const PRESET_TEXT: Record<string, string> = {
  today: "Hoje",
  yesterday: "Ontem",
  this_week: "Esta semana",
  last_week: "Semana passada",
  last_7_days: "Últimos 7 dias",
  last_15_days: "Últimos 15 dias",
  last_30_days: "Últimos 30 dias",
  next_7_days: "Próximos 7 dias",
  next_15_days: "Próximos 15 dias",
  next_30_days: "Próximos 30 dias",
  this_month: "Este mês",
  last_month: "Mês passado",
  next_month: "Mês que vem",
  this_year: "Este ano",
};

/** One filter item's control, writing through the item's `onChange`. */
export function FilterItemControl({ item }: { item: FilterItem }) {
  const { t } = useTranslation();
  let control;
  switch (item.type) {
    case "multi-select": {
      const entries = item.options.map((o) => ({ value: o.value, label: o.label, color: o.iconColor }));
      const all = entries.map((e) => e.value);
      control = (
        <ChoiceList
          label={item.label}
          entries={entries}
          chosen={item.value}
          allLabel={item.allLabel}
          summary={summaryOf(entries, item.value, item.allLabel)}
          onAll={() => item.onChange([])}
          onPick={(value) => item.onChange(toggleChoice(item.key, value, item.value, all, item.allAsEmpty))}
        />
      );
      break;
    }
    case "environment-multi-select": {
      const entries = item.options.map((o) => ({ value: o.value, label: o.name, hint: o.folderName ? `${o.folderName} /` : undefined }));
      control = (
        <ChoiceList
          label={item.label}
          entries={entries}
          chosen={item.value}
          allLabel={item.allLabel}
          searchAbove={0}
          summary={item.value.length === 0 ? (item.allLabel ?? "") : entries.filter((e) => item.value.includes(e.value)).map((e) => e.label).join(", ")}
          onAll={() => item.onChange([])}
          onPick={(value) => item.onChange(item.value.includes(value) ? item.value.filter((v) => v !== value) : [...item.value, value])}
        />
      );
      break;
    }
    case "user-select": {
      const entries = item.options.map((o) => ({ value: o.value, label: o.name }));
      const chosen = item.value ? [item.value] : [];
      control = (
        <ChoiceList
          label={item.label}
          entries={entries}
          chosen={chosen}
          allLabel={item.allLabel}
          searchAbove={0}
          summary={entries.find((e) => e.value === item.value)?.label ?? item.allLabel ?? ""}
          onAll={() => item.onChange(null)}
          onPick={(value) => item.onChange(value === item.value ? null : value)}
        />
      );
      break;
    }
    case "multi-user-select": {
      const people = item.options.map((o) => ({ value: o.value, label: o.name }));
      const none = { value: NO_RESPONSIBLE, label: t("no_responsible", "Sem responsável") };
      const entries = [...people, none];
      const allLabel = item.allLabel ?? t("all", "Todos");
      control = (
        <ChoiceList
          label={item.label}
          entries={entries}
          chosen={item.value}
          allLabel={allLabel}
          searchAbove={0}
          arrange={(query) => rankPeople(query, { value: ALL_ENTRY, label: allLabel }, people, none)}
          summary={item.value.length === 0 ? (item.allLabel ?? "") : entries.filter((e) => item.value.includes(e.value)).map((e) => e.label).join(", ")}
          onAll={() => item.onChange([])}
          onPick={(value) => item.onChange(togglePerson(value, item.value))}
        />
      );
      break;
    }
    case "single-select":
    case "environment-select": {
      const entries =
        item.type === "single-select"
          ? item.options.map((o) => ({ value: o.value, label: o.label, color: o.iconColor }))
          : item.options.map((o) => ({ value: o.value, label: o.name, hint: o.folderName ? `${o.folderName} /` : undefined }));
      const allLabel = item.allLabel ?? (item.type === "single-select" ? t("all", "Todos") : t("all_environments", "Todos os ambientes"));
      const chosen = item.value ? [item.value] : [];
      control = (
        <ChoiceList
          label={item.label}
          entries={entries}
          chosen={chosen}
          allLabel={allLabel}
          summary={entries.find((e) => e.value === item.value)?.label ?? allLabel}
          onAll={() => item.onChange(null)}
          onPick={(value) => item.onChange(value)}
        />
      );
      break;
    }
    case "boolean-switch":
      control = <Switch aria-label={item.label} checked={item.value} onCheckedChange={(checked) => item.onChange(checked === true)} />;
      break;
    case "date-range":
      control = <RangeItem item={item} />;
      break;
    case "toggle-options":
      control = (
        <div role="group" aria-label={item.label} className="flex flex-wrap gap-1">
          {item.options.map((option) => (
            <Button key={option.value} type="button" size="sm" variant={item.value === option.value ? "secondary" : "ghost"} aria-pressed={item.value === option.value} onClick={() => item.onChange(option.value)}>
              {option.label}
            </Button>
          ))}
        </div>
      );
      break;
    case "date-range-group":
      control = <DateGroup items={item.items} label={item.label} />;
      break;
  }
  return (
    <div className="flex flex-col gap-1" data-filter-item={item.key}>
      <span className="text-xs font-medium text-muted-foreground">{item.label}</span>
      {control}
    </div>
  );
}
