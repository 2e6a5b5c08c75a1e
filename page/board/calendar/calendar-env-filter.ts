// The calendar's own filters united with the environment's default filter:
// the record its per-day request is built from, the panel and the save-for-all offer.
import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import { priorityOptions, useEnvironmentLabels } from "../../cards";
import { useEnvironmentPermission } from "../../environments";
import { useCardCreatorsQuery, useEnvironmentFilterIntegration, type CardFilters } from "../../grid";

export interface CalendarFilterInput {
  environmentId: number;
  /** The calendar's own filters, the due range included. */
  filters: CardFilters;
  members: readonly { id: number | string; name?: string | null }[];
  restore: (filters: CardFilters) => void;
  clear: () => void;
}

export function useCalendarEnvironmentFilter({ environmentId, filters, members, restore, clear }: CalendarFilterInput) {
  const { t } = useTranslation();
  const { hasMinPermission } = useEnvironmentPermission();
  const creators = useCardCreatorsQuery(environmentId).data;
  const labels = useEnvironmentLabels(environmentId).data;
  const tags = useMemo(() => (labels ?? []).map((label) => ({ id: label.id, name: label.name })), [labels]);
  const lookups = useMemo(
    () => ({
      members: members.map((m) => ({ id: m.id, name: m.name ?? String(m.id) })),
      cardCreators: creators ?? [],
      tags,
      priorityOptions: priorityOptions.map((o) => ({ name: o.value, key: o.key, color: o.color })),
      t: (key: string, fallback: string) => t(key, fallback),
    }),
    [members, creators, tags, t],
  );
  // unlike the board and the list, the calendar's due range goes through the merge with the rest
  const integration = useEnvironmentFilterIntegration({
    environmentId,
    view: "calendar",
    canManage: hasMinPermission("complete_access"),
    sessionFilters: filters,
    baseCardFilters: filters,
    onRestoreSession: restore,
    onClearSession: clear,
    lookups,
  });
  return { apiFilters: integration.apiFilters, panel: integration.panel, saveAsEnvDefault: integration.saveAsEnvDefault, creators: creators ?? [], tags };
}
