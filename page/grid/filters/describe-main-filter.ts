// The environment's main filter as labelled chip groups for the filter bar's panel.
import { NO_TAGS, type CardFilters } from "./card-filters";

export interface NamedOption {
  id: string | number;
  name: string;
}

export interface PriorityOption {
  name: string;
  key: string;
  color: string;
}

export type Translate = (key: string, fallback: string) => string;

export interface FilterLookups {
  members: NamedOption[];
  cardCreators: NamedOption[];
  tags: NamedOption[];
  priorityOptions: PriorityOption[];
  t: Translate;
}

export type ChipGroupKey = "responsible" | "priority" | "status" | "tags" | "created_by" | "due_date" | "created_at" | "conclusion";

export interface FilterChip {
  value: string;
  label: string;
  iconColor?: string;
}

export interface FilterChipGroup {
  key: ChipGroupKey;
  label: string;
  values: FilterChip[];
}

const STATUS_NAMES: Record<string, [string, string]> = {
  pending: ["pending_item", "Pendente"],
  in_progress: ["in_progress", "Em andamento"],
  completed: ["completed_text", "Concluído"],
};

function rangeText(from: string | null, to: string | null): string | null {
  if (from && to) return `${from} → ${to}`;
  if (from) return `≥ ${from}`;
  if (to) return `≤ ${to}`;
  return null;
}

export function describeMainFilter(filter: CardFilters, lookups: FilterLookups): FilterChipGroup[] {
  const { t } = lookups;
  // "none" and "no_tags" stand for no responsible and no tag, not for ids.
  const pseudo: Record<string, string> = { none: t("no_responsible", "Sem responsável"), [NO_TAGS]: t("environment.kanban.filters.tags.no_tags", "Sem tag") };
  const nameIn = (options: NamedOption[], pseudoValue: string) => (value: string): FilterChip => ({
    value,
    label: options.find((option) => String(option.id) === value)?.name ?? (value === pseudoValue ? pseudo[value]! : `#${value}`),
  });
  const groups: FilterChipGroup[] = [
    { key: "responsible", label: t("responsible_text", "Responsável"), values: filter.responsible.map(nameIn(lookups.members, "none")) },
    {
      key: "priority",
      label: t("priority_text", "Prioridade"),
      values: filter.priority.map((value) => {
        const option = lookups.priorityOptions.find((candidate) => candidate.name === value);
        return option ? { value, label: t(option.key, option.name), iconColor: option.color } : { value, label: value };
      }),
    },
    {
      key: "status",
      label: t("status_text", "Status"),
      values: filter.status.map((value) => {
        const name = STATUS_NAMES[value];
        return { value, label: name ? t(name[0], name[1]) : value };
      }),
    },
    { key: "tags", label: t("labels_text", "Etiquetas"), values: filter.tags.map(nameIn(lookups.tags, NO_TAGS)) },
    { key: "created_by", label: t("created_by_text", "Criado por"), values: filter.created_by.map(nameIn(lookups.cardCreators, "")) },
  ];
  const ranges: [ChipGroupKey, string, string, string | null, string | null][] = [
    ["due_date", "due_date", "Vencimento", filter.duedate_from, filter.duedate_to],
    ["created_at", "created_at", "Criação", filter.created_from, filter.created_to],
    ["conclusion", "conclusion_date", "Conclusão", filter.conclusion_from, filter.conclusion_to],
  ];
  for (const [key, labelKey, fallback, from, to] of ranges) {
    const value = rangeText(from, to);
    if (value !== null) groups.push({ key, label: t(labelKey, fallback), values: [{ value, label: value }] });
  }
  return groups.filter((group) => group.values.length > 0);
}
