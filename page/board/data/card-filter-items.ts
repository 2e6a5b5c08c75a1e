// The filter items the board and the list share, over one shape of their
// values: each view reads its own address parameters into it.
import type { TFunction } from "i18next";
import { priorityOptions, type PickerMember } from "../../cards";
import { buildFilterSections, DATE_FILTER_COLORS, responsibleFilterSection, type CardCreator } from "../../grid";

type ListKey = "responsible" | "priority" | "tags" | "status" | "created_by";
type DateKey = "from" | "to" | "created_from" | "created_to" | "conclusion_from" | "conclusion_to";
export type ShownCardFilters = Record<ListKey, string[]> & Record<DateKey, string>;
export type CardFilterChange = Partial<ShownCardFilters>;

export interface CardFilterItemsInput {
  values: ShownCardFilters;
  setFilters: (change: CardFilterChange) => void;
  members: readonly PickerMember[];
  creators: readonly CardCreator[];
  tags: readonly { id: number | string; name: string }[];
}

export function cardFilterItems(t: TFunction, { values, setFilters, members, creators, tags }: CardFilterItemsInput) {
  return buildFilterSections(t, {
    before: [
      responsibleFilterSection(
        t("responsible_text", "Responsável"),
        t("environment.kanban.filters.responsible.all", "Todos"),
        members.map((m) => ({ value: String(m.id), name: m.name || m.email || String(m.id), color: m.color, letter: m.letter, photoUrl: m.profile_photo_path })),
        values.responsible,
        (responsible) => setFilters({ responsible }),
      ),
    ],
    createdBy: { creators: [...creators], value: values.created_by, multi: true, onChange: ((created_by: string[]) => setFilters({ created_by })) as never },
    priority: { options: priorityOptions.map((o) => ({ name: o.value, key: o.key, color: o.color })), value: values.priority, onChange: (priority) => setFilters({ priority }) },
    dates: {
      items: [
        { key: "due", label: t("due_date", "Vencimento"), color: DATE_FILTER_COLORS.due, from: values.from, to: values.to, onChange: (from, to) => setFilters({ from, to }) },
        { key: "created", label: t("created_at", "Criação"), color: DATE_FILTER_COLORS.created, from: values.created_from, to: values.created_to, onChange: (from, to) => setFilters({ created_from: from, created_to: to }) },
        { key: "conclusion", label: t("conclusion_date", "Conclusão"), color: DATE_FILTER_COLORS.conclusion, from: values.conclusion_from, to: values.conclusion_to, onChange: (from, to) => setFilters({ conclusion_from: from, conclusion_to: to }) },
      ],
    },
    tags: { options: [...tags], value: values.tags, onChange: (value) => setFilters({ tags: value }) },
    status: { value: values.status, onChange: (status) => setFilters({ status }) },
  });
}
