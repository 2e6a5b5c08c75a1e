// The usual filter items of a card view, always in the same order.
import type { CardCreator } from "../filters/filter-api";
import { NO_TAGS } from "../filters/card-filters";
import type { PriorityOption } from "../filters/describe-main-filter";
import type { DateItem, EnvironmentOption, FilterItem, PersonOption } from "./filter-section";

type T = (key: string, fallback: string) => string;

export interface FilterSectionParts {
  before?: FilterItem[];
  createdBy?: { creators: CardCreator[]; value: string | string[] | null; onChange: (value: never) => void; label?: string; allLabel?: string; multi?: boolean };
  afterCreatedBy?: FilterItem[];
  priority?: { options: PriorityOption[]; value: string[]; onChange: (value: string[]) => void; label?: string; allLabel?: string };
  afterPriority?: FilterItem[];
  dates?: { items: DateItem[]; label?: string; defaultMonth?: Date };
  afterDates?: FilterItem[];
  tags?: { options: { id: string | number; name: string }[]; value: string[]; onChange: (value: string[]) => void; label?: string; allLabel?: string };
  afterTags?: FilterItem[];
  status?: { value: string[]; onChange: (value: string[]) => void; label?: string; allLabel?: string };
  afterStatus?: FilterItem[];
  after?: FilterItem[];
}

const STATUS_OPTIONS: [string, string, string, string][] = [
  ["pending", "pending_item", "Pendente", "#9ca3af"],
  ["in_progress", "in_progress", "Em andamento", "#3b82f6"],
  ["completed", "completed_text", "Concluído", "#22c55e"],
];

export function buildFilterSections(t: T, parts: FilterSectionParts): FilterItem[] {
  const out: FilterItem[] = [...(parts.before ?? [])];
  if (parts.createdBy) {
    const c = parts.createdBy;
    const options: PersonOption[] = c.creators.map((creator) => ({ value: String(creator.id), name: creator.name, color: creator.color, letter: creator.letter, photoUrl: creator.photo }));
    const label = c.label ?? t("environment.kanban.filters.created_by.label", "Criado por");
    const allLabel = c.allLabel ?? t("environment.kanban.filters.created_by.all", "Todos");
    if (c.multi) {
      const value = Array.isArray(c.value) ? c.value : c.value ? [c.value] : [];
      out.push({ key: "created_by", type: "multi-user-select", label, allLabel, options, value, onChange: c.onChange as (value: string[]) => void });
    } else {
      const value = Array.isArray(c.value) ? (c.value[0] ?? null) : c.value;
      out.push({ key: "created_by", type: "user-select", label, allLabel, options, value, onChange: c.onChange as (value: string | null) => void });
    }
  }
  out.push(...(parts.afterCreatedBy ?? []));
  if (parts.priority) {
    const p = parts.priority;
    out.push({
      key: "priority",
      type: "multi-select",
      label: p.label ?? t("environment.kanban.filters.priority.label", "Prioridade"),
      allLabel: p.allLabel ?? t("environment.kanban.filters.priority.all", "Todas"),
      options: p.options.map((option) => ({ value: option.name, label: t(option.key, option.name), iconColor: option.color })),
      value: p.value,
      onChange: p.onChange,
    });
  }
  out.push(...(parts.afterPriority ?? []));
  if (parts.dates) out.push({ key: "dates", type: "date-range-group", label: parts.dates.label ?? t("dates_text", "Datas"), items: parts.dates.items, defaultMonth: parts.dates.defaultMonth });
  out.push(...(parts.afterDates ?? []));
  if (parts.tags) {
    const g = parts.tags;
    const labels = [...g.options].sort((a, b) => a.name.localeCompare(b.name)).map((tag) => ({ value: String(tag.id), label: tag.name }));
    out.push({
      key: "tags",
      type: "multi-select",
      label: g.label ?? t("environment.kanban.filters.tags.label", "Etiquetas"),
      allLabel: g.allLabel ?? t("environment.kanban.filters.tags.all", "Todas"),
      options: [...labels, { value: NO_TAGS, label: t("environment.kanban.filters.tags.no_tags", "Sem tag") }],
      value: g.value,
      onChange: g.onChange,
    });
  }
  out.push(...(parts.afterTags ?? []));
  if (parts.status) {
    const s = parts.status;
    out.push({
      key: "status",
      type: "multi-select",
      label: s.label ?? t("my_tasks.list.filters.status.label", "Status"),
      allLabel: s.allLabel ?? t("my_tasks.list.filters.status.all", "Todos"),
      options: STATUS_OPTIONS.map(([value, key, fallback, color]) => ({ value, label: t(key, fallback), iconColor: color })),
      value: s.value,
      onChange: s.onChange,
    });
  }
  out.push(...(parts.afterStatus ?? []), ...(parts.after ?? []));
  return out;
}

export function environmentMultiSelectFilter(key: string, label: string, allLabel: string, options: EnvironmentOption[], value: string[], onChange: (value: string[]) => void): FilterItem {
  return { key, type: "environment-multi-select", label, allLabel, options, value, onChange };
}

export function toggleOptionsFilter(key: string, label: string, options: { value: string; label: string }[], value: string, onChange: (value: string) => void): FilterItem {
  return { key, type: "toggle-options", label, options, value, onChange };
}

export function responsibleFilterSection(label: string, allLabel: string, options: PersonOption[], value: string[], onChange: (value: string[]) => void): FilterItem {
  return { key: "responsible", type: "multi-user-select", label, allLabel, options, value, onChange };
}
