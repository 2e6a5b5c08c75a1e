// A board view's own filters united with the environment's default filter:
// the board view it asks with, the panel and the save-for-all offer.
import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import { priorityOptions, useEnvironmentLabels } from "../../cards";
import { useEnvironmentPermission } from "../../environments";
import { normalizeCardFilters, useCardCreatorsQuery, useEnvironmentFilterIntegration, type CardFilters, type ViewKey } from "../../grid";
import type { BoardView } from "./board-types";
import { dayBound } from "./view-filters";

export function useViewEnvironmentFilter(
  environmentId: number,
  view: ViewKey,
  boardView: BoardView,
  members: readonly { id: number | string; name?: string | null }[],
  restore: (filters: CardFilters) => void,
  clear: () => void,
) {
  const { t } = useTranslation();
  const { hasMinPermission } = useEnvironmentPermission();
  const creators = useCardCreatorsQuery(environmentId).data ?? [];
  const labels = useEnvironmentLabels(environmentId).data;
  const tags = useMemo(() => (labels ?? []).map((label) => ({ id: label.id, name: label.name })), [labels]);
  const own = useMemo(() => normalizeCardFilters(boardView.filters ?? {})!, [boardView.filters]);
  const from = dayBound(boardView.from) ?? null;
  const to = dayBound(boardView.to) ?? null;
  const sessionFilters = useMemo(() => ({ ...own, duedate_from: from, duedate_to: to }), [own, from, to]);
  const integration = useEnvironmentFilterIntegration({
    environmentId,
    view,
    canManage: hasMinPermission("complete_access"),
    sessionFilters,
    baseCardFilters: own,
    onRestoreSession: restore,
    onClearSession: clear,
    lookups: {
      members: members.map((m) => ({ id: m.id, name: m.name ?? String(m.id) })),
      cardCreators: creators,
      tags,
      priorityOptions: priorityOptions.map((o) => ({ name: o.value, key: o.key, color: o.color })),
      t: (key, fallback) => t(key, fallback),
    },
  });
  const { apiFilters } = integration;
  // the view's own due range wins; the default filter's only fills a missing one
  const merged: BoardView = useMemo(() => {
    const { duedate_from, duedate_to, ...lists } = apiFilters;
    return {
      ...boardView,
      filters: { ...(boardView.filters ?? {}), ...lists },
      from: boardView.from ?? duedate_from ?? null,
      to: boardView.to ?? duedate_to ?? null,
    };
  }, [apiFilters, boardView]);
  return { boardView: merged, panel: integration.panel, saveAsEnvDefault: integration.saveAsEnvDefault, creators, tags };
}
