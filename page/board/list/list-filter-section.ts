// The list's filter bar: search, sort, the usual filter items and the list's
// fields, over the list's address parameters, with the environment's default filter.
import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { PickerMember } from "../../cards";
import { useSearchWriter, type CardCreator, type FilterSection, type MainFilterPanel, type SaveAsEnvDefault } from "../../grid";
import { cardFilterItems } from "../data/card-filter-items";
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
      filters: cardFilterItems(t, {
        values: {
          responsible: state.listkanban_responsible,
          created_by: state.listkanban_created_by,
          priority: state.listkanban_priority,
          tags: state.listkanban_tags,
          status: state.listkanban_status,
          from: state.listkanban_from,
          to: state.listkanban_to,
          created_from: state.listkanban_created_from,
          created_to: state.listkanban_created_to,
          conclusion_from: state.listkanban_conclusion_from,
          conclusion_to: state.listkanban_conclusion_to,
        },
        setFilters,
        members,
        creators,
        tags,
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
