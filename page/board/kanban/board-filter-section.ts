// The board's filter bar: search, sort and the usual filter items over the
// board's address parameters, with the environment's default filter.
import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import { priorityOptions, type PickerMember } from "../../cards";
import { buildFilterSections, DATE_FILTER_COLORS, responsibleFilterSection, useSearchWriter, type CardCreator, type FilterSection, type MainFilterPanel, type SaveAsEnvDefault } from "../../grid";
import type { useBoardView } from "./board-view";

type Board = ReturnType<typeof useBoardView>;

export interface BoardFilterSectionInput {
  board: Board;
  members: readonly PickerMember[];
  creators: readonly CardCreator[];
  tags: readonly { id: number | string; name: string }[];
  panel?: MainFilterPanel;
  saveAsEnvDefault?: SaveAsEnvDefault;
}

export function useBoardFilterSection({ board, members, creators, tags, panel, saveAsEnvDefault }: BoardFilterSectionInput): FilterSection {
  const { t } = useTranslation();
  const { view, setSearch, setOrder, setSortBy, setFilters, resetFilters, hasActiveFilters } = board;
  const f = view.filters;
  const created = t("created_at_date", "Data de criação");
  const search = useSearchWriter(setSearch);
  return useMemo(
    () => ({
      variant: "tabs",
      search: { committedValue: view.searchText, onChange: search.onChange, onClear: search.onClear },
      sort: {
        options: [
          { key: "custom", label: t("sort_custom", "Personalizado"), order: "asc", sortBy: "sort" },
          { key: "desc_created", label: `${created} ↓`, order: "desc", sortBy: "created_at" },
          { key: "asc_created", label: `${created} ↑`, order: "asc", sortBy: "created_at" },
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
            f.responsible,
            (responsible) => setFilters({ responsible }),
          ),
        ],
        createdBy: { creators: [...creators], value: f.created_by, multi: true, onChange: ((created_by: string[]) => setFilters({ created_by })) as never },
        priority: { options: priorityOptions.map((o) => ({ name: o.value, key: o.key, color: o.color })), value: f.priority, onChange: (priority) => setFilters({ priority }) },
        dates: {
          items: [
            { key: "due", label: t("due_date", "Vencimento"), color: DATE_FILTER_COLORS.due, from: view.from ?? "", to: view.to ?? "", onChange: (from, to) => setFilters({ from, to }) },
            { key: "created", label: t("created_at", "Criação"), color: DATE_FILTER_COLORS.created, from: f.created_from ?? "", to: f.created_to ?? "", onChange: (from, to) => setFilters({ created_from: from, created_to: to }) },
            { key: "conclusion", label: t("conclusion_date", "Conclusão"), color: DATE_FILTER_COLORS.conclusion, from: f.conclusion_from ?? "", to: f.conclusion_to ?? "", onChange: (from, to) => setFilters({ conclusion_from: from, conclusion_to: to }) },
          ],
        },
        tags: { options: [...tags], value: f.tags, onChange: (value) => setFilters({ tags: value }) },
        status: { value: f.status, onChange: (status) => setFilters({ status }) },
      }),
      hasActiveFilters,
      onResetFilters: resetFilters,
      environmentDefaultFilter: panel,
      saveAsEnvDefault,
    }),
    [t, created, view, search, setOrder, setSortBy, setFilters, resetFilters, hasActiveFilters, members, creators, tags, f, panel, saveAsEnvDefault],
  );
}
