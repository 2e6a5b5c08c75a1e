// The environment's default filter on the calendar: its panel, and the
// narrowing it puts on the per-day cards while it applies in this tab.
import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import { priorityOptions, useEnvironmentLabels, type PerDayQuery } from "../../cards";
import { useEnvironmentPermission } from "../../environments";
import { emptyFilters, useCardCreatorsQuery, useEnvironmentFilterIntegration, type CardFilters } from "../../grid";
import { useEnvironmentMembers } from "../header";

const ignore = () => undefined;

/** The per-day request's filters: the lists and the creation and conclusion ranges (the grid's range is the due range). */
export function perDayFilters(filters: CardFilters): PerDayQuery["filters"] {
  return {
    responsible: filters.responsible,
    priority: filters.priority,
    status: filters.status,
    tags: filters.tags,
    created_from: filters.created_from,
    created_to: filters.created_to,
    conclusion_from: filters.conclusion_from,
    conclusion_to: filters.conclusion_to,
  };
}

export function useCalendarEnvironmentFilter(environmentId: number) {
  const { t } = useTranslation();
  const { hasMinPermission } = useEnvironmentPermission();
  const members = useEnvironmentMembers(environmentId).data;
  const creators = useCardCreatorsQuery(environmentId).data;
  const labels = useEnvironmentLabels(environmentId).data;
  const lookups = useMemo(
    () => ({
      members: (members ?? []).map((m) => ({ id: m.id, name: m.name ?? String(m.id) })),
      cardCreators: creators ?? [],
      tags: (labels ?? []).map((label) => ({ id: label.id, name: label.name })),
      priorityOptions: priorityOptions.map((o) => ({ name: o.value, key: o.key, color: o.color })),
      t: (key: string, fallback: string) => t(key, fallback),
    }),
    [members, creators, labels, t],
  );
  // the calendar has no filters of its own yet, so there is nothing to restore or to save for all
  const integration = useEnvironmentFilterIntegration({
    environmentId,
    view: "calendar",
    canManage: hasMinPermission("complete_access"),
    sessionFilters: emptyFilters,
    baseCardFilters: emptyFilters,
    onRestoreSession: ignore,
    onClearSession: ignore,
    lookups,
    syncSession: false,
  });
  const { apiFilters } = integration;
  const filters = useMemo(() => perDayFilters(apiFilters), [apiFilters]);
  return { filters, panel: integration.panel };
}
