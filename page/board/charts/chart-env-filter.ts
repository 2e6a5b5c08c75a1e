// The environment's default filter on the charts: its panel, and the cards
// the counts are taken over while it applies in this tab. The charts have no
// filters of their own beside the period, so there is nothing to restore or
// to save for everyone.
import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import { priorityOptions, useEnvironmentLabels } from "../../cards";
import { useEnvironmentPermission } from "../../environments";
import { emptyFilters, isEmptyFilters, useCardCreatorsQuery, useEnvironmentFilterIntegration } from "../../grid";

const ignore = () => undefined;

export function useChartEnvironmentFilter(environmentId: number, members: readonly { id: number | string; name?: string | null }[]) {
  const { t } = useTranslation();
  const { hasMinPermission } = useEnvironmentPermission();
  const creators = useCardCreatorsQuery(environmentId).data;
  const labels = useEnvironmentLabels(environmentId).data;
  const lookups = useMemo(
    () => ({
      members: members.map((m) => ({ id: m.id, name: m.name ?? String(m.id) })),
      cardCreators: creators ?? [],
      tags: (labels ?? []).map((label) => ({ id: label.id, name: label.name })),
      priorityOptions: priorityOptions.map((o) => ({ name: o.value, key: o.key, color: o.color })),
      t: (key: string, fallback: string) => t(key, fallback),
    }),
    [members, creators, labels, t],
  );
  const integration = useEnvironmentFilterIntegration({
    environmentId,
    view: "grafic",
    canManage: hasMinPermission("complete_access"),
    sessionFilters: emptyFilters,
    baseCardFilters: emptyFilters,
    onRestoreSession: ignore,
    onClearSession: ignore,
    lookups,
    syncSession: false,
  });
  const { apiFilters } = integration;
  return { filter: isEmptyFilters(apiFilters) ? null : apiFilters, panel: integration.panel };
}
