// The list's filter bar: search, sort, the usual filter items and the list's
// fields, over the list's address parameters, with the environment's default filter.
import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import { priorityOptions, type PickerMember } from "../../cards";
import { buildFilterSections, DATE_FILTER_COLORS, responsibleFilterSection, useSearchWriter, type CardCreator, type FilterSection, type MainFilterPanel, type SaveAsEnvDefault } from "../../grid";
import type { useListView } from "./list-view";

export interface ListFilterSectionInput {
  list: ReturnType<typeof useListView>;
  members: readonly PickerMember[];
  creators: readonly CardCreator[];
  tags: readonly { id: number | string; name: string }[];
  fields: { id: string; label: string; shown: boolean }[];
  onToggleField: (id: string, shown: boolean) => void;
  sortLabel: (key: "custom" | "desc_created" | "asc_created") => string;
  panel?: MainFilterPanel;
  saveAsEnvDefault?: SaveAsEnvDefault;
}

export function useListFilterSection({ list, members, creators, tags, fields, onToggleField, sortLabel, panel, saveAsEnvDefault }: ListFilterSectionInput): FilterSection {
  const { t } = useTranslation();
  const { view, state, setSearch, setOrder, setSortBy, setFilters, reset, hasActiveFilters } = list;
  const search = useSearchWriter(setSearch);
  return useMemo(
    () => ({
      search: { committedValue: view.searchText, onChange: search.onChange, onClear: search.onClear },
      sort: {
        options: [
          { key: "custom", label: sortLabel("custom"), order: "asc", sortBy: "sort" },
          { key: "desc_created", label: sortLabel("desc_created"), order: "desc", sortBy: "created_at" },
          { key: "asc_created", label: sortLabel("asc_created"), order: "asc", sortBy: "created_at" },
        ],
        order: view.order,
        setOrder,
        sortBy: view.sortBy,
        setSortBy,
        hasActiveSort: view.sorted,
        defaultOrder: "asc",
        defaultSortBy: "sort",
      },
      filters: buildFilterSections(t, {
        before: [
          responsibleFilterSection(
            t("responsible_text", "Responsável"),
            t("environment.kanban.filters.responsible.all", "Todos"),
            members.map((m) => ({ value: String(m.id), name: m.name || m.email || String(m.id), color: m.color, letter: m.letter, photoUrl: m.profile_photo_path })),
            state.listkanban_responsible,
            (responsible) => setFilters({ responsible }),
          ),
        ],
        createdBy: { creators: [...creators], value: state.listkanban_created_by, multi: true, onChange: ((created_by: string[]) => setFilters({ created_by })) as never },
        priority: { options: priorityOptions.map((o) => ({ name: o.value, key: o.key, color: o.color })), value: state.listkanban_priority, onChange: (priority) => setFilters({ priority }) },
        dates: {
          items: [
            { key: "due", label: t("due_date", "Vencimento"), color: DATE_FILTER_COLORS.due, from: state.listkanban_from, to: state.listkanban_to, onChange: (from, to) => setFilters({ from, to }) },
            { key: "created", label: t("created_at", "Criação"), color: DATE_FILTER_COLORS.created, from: state.listkanban_created_from, to: state.listkanban_created_to, onChange: (from, to) => setFilters({ created_from: from, created_to: to }) },
            { key: "conclusion", label: t("conclusion_date", "Conclusão"), color: DATE_FILTER_COLORS.conclusion, from: state.listkanban_conclusion_from, to: state.listkanban_conclusion_to, onChange: (from, to) => setFilters({ conclusion_from: from, conclusion_to: to }) },
          ],
        },
        tags: { options: [...tags], value: state.listkanban_tags, onChange: (value) => setFilters({ tags: value }) },
        status: { value: state.listkanban_status, onChange: (status) => setFilters({ status }) },
      }),
      columnVisibility: {
        label: t("view_text", "Visualizar"),
        // the title always shows
        columns: fields.filter((field) => field.id !== "title").map((field) => ({ id: field.id, label: field.label })),
        visibility: Object.fromEntries(fields.map((field) => [field.id, field.shown])),
        onToggle: onToggleField,
      },
      hasActiveFilters,
      onResetFilters: reset,
      environmentDefaultFilter: panel,
      saveAsEnvDefault,
    }),
    [t, view, state, search, sortLabel, setOrder, setSortBy, setFilters, members, creators, tags, fields, onToggleField, hasActiveFilters, reset, panel, saveAsEnvDefault],
  );
}
