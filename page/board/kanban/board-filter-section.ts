// The board's filter bar: search, sort and the usual filter items over the
// board's address parameters, with the environment's default filter.
import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { PickerMember } from "../../cards";
import { useSearchWriter, type CardCreator, type FilterSection, type MainFilterPanel, type SaveAsEnvDefault } from "../../grid";
import { cardFilterItems } from "../data/card-filter-items";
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
      filters: cardFilterItems(t, {
        values: { ...f, from: view.from ?? "", to: view.to ?? "", created_from: f.created_from ?? "", created_to: f.created_to ?? "", conclusion_from: f.conclusion_from ?? "", conclusion_to: f.conclusion_to ?? "" },
        setFilters,
        members,
        creators,
        tags,
      }),
      hasActiveFilters,
      onResetFilters: resetFilters,
      environmentDefaultFilter: panel,
      saveAsEnvDefault,
    }),
    [t, created, view, search, setOrder, setSortBy, setFilters, resetFilters, hasActiveFilters, members, creators, tags, f, panel, saveAsEnvDefault],
  );
}
