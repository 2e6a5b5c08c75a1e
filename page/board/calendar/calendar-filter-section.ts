// The calendar's filter bar: its search and the usual filter items over the
// calendar's address parameters, with the environment's default filter. No sort.
import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import { priorityOptions, type PickerMember } from "../../cards";
import { buildFilterSections, DATE_FILTER_COLORS, responsibleFilterSection, useSearchWriter, type CardCreator, type FilterSection, type MainFilterPanel, type SaveAsEnvDefault } from "../../grid";
import type { useCalendarView } from "./calendar-view";

export interface CalendarFilterSectionInput {
  calendar: ReturnType<typeof useCalendarView>;
  members: readonly PickerMember[];
  creators: readonly CardCreator[];
  tags: readonly { id: number | string; name: string }[];
  /** The month the date pickers open at: the calendar's. */
  month: Date;
  panel?: MainFilterPanel;
  saveAsEnvDefault?: SaveAsEnvDefault;
}

export function useCalendarFilterSection({ calendar, members, creators, tags, month, panel, saveAsEnvDefault }: CalendarFilterSectionInput): FilterSection {
  const { t } = useTranslation();
  const { state, search: committed, setSearch, setFilters, reset, hasActiveFilters } = calendar;
  const search = useSearchWriter(setSearch);
  return useMemo(
    () => ({
      variant: "tabs",
      search: { committedValue: committed, onChange: search.onChange, onClear: search.onClear },
      filters: buildFilterSections(t, {
        before: [
          responsibleFilterSection(
            t("responsible_text", "Responsável"),
            t("all_members", "Todos os membros"),
            members.map((m) => ({ value: String(m.id), name: m.name || m.email || String(m.id), color: m.color, letter: m.letter, photoUrl: m.profile_photo_path })),
            state.calendar_responsible,
            (value) => setFilters({ calendar_responsible: value }),
          ),
        ],
        createdBy: { creators: [...creators], value: state.calendar_created_by, multi: true, onChange: ((value: string[]) => setFilters({ calendar_created_by: value })) as never },
        priority: {
          options: priorityOptions.map((o) => ({ name: o.value, key: o.key, color: o.color })),
          value: state.calendar_priority,
          onChange: (value) => setFilters({ calendar_priority: value }),
          label: t("priority_text", "Prioridade"),
          allLabel: t("all_priorities", "Todas as prioridades"),
        },
        dates: {
          defaultMonth: month,
          items: [
            { key: "due", label: t("due_date", "Vencimento"), color: DATE_FILTER_COLORS.due, from: state.calendar_from, to: state.calendar_to, onChange: (from, to) => setFilters({ calendar_from: from, calendar_to: to }) },
            { key: "created", label: t("created_at", "Criação"), color: DATE_FILTER_COLORS.created, from: state.calendar_created_from, to: state.calendar_created_to, onChange: (from, to) => setFilters({ calendar_created_from: from, calendar_created_to: to }) },
            { key: "conclusion", label: t("conclusion_date", "Conclusão"), color: DATE_FILTER_COLORS.conclusion, from: state.calendar_conclusion_from, to: state.calendar_conclusion_to, onChange: (from, to) => setFilters({ calendar_conclusion_from: from, calendar_conclusion_to: to }) },
          ],
        },
        tags: { options: [...tags], value: state.calendar_tags, onChange: (value) => setFilters({ calendar_tags: value }), label: t("tags_text", "Tags"), allLabel: t("all_tags", "Todas as tags") },
        status: { value: state.calendar_status, onChange: (value) => setFilters({ calendar_status: value }), label: t("status_text", "Status"), allLabel: t("all_status", "Todos os status") },
      }),
      hasActiveFilters,
      onResetFilters: reset,
      environmentDefaultFilter: panel,
      saveAsEnvDefault,
    }),
    [t, committed, search, state, setFilters, members, creators, tags, month, hasActiveFilters, reset, panel, saveAsEnvDefault],
  );
}
