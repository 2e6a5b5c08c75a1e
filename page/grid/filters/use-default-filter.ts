// The environment's main filter of one view: read, paused per tab, saved
// optimistically by managers.
import { useMutation, useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useCallback, useSyncExternalStore } from "react";
import { isMainFilterPaused, onPausedMainFiltersChange, setMainFilterPaused } from "../../core/filters";
import { useAuth } from "../../auth";
import { isEmptyFilters, type CardFilters, type ViewKey } from "./card-filters";
import { filterApi } from "./filter-api";
import type { DefaultFilterSet, FilterAuthor } from "./filter-sets";

export const defaultFilterKey = (environmentId: number | string) => ["environment-default-filter", String(environmentId)] as const;

/** The card families whose requests carry the main filter. */
const CARD_FAMILIES = ["environment-board", "cards-per-day", "pipeline-cards-by-column"];

export function invalidateFilteredCards(client: QueryClient): void {
  for (const family of CARD_FAMILIES) void client.invalidateQueries({ queryKey: [family] });
}

export function useDefaultFilterSet(environmentId: number | null | undefined) {
  return useQuery({
    queryKey: defaultFilterKey(environmentId ?? ""),
    queryFn: () => filterApi.getDefaultFilters(environmentId!),
    enabled: environmentId !== null && environmentId !== undefined,
    staleTime: 60_000,
    refetchOnWindowFocus: true,
    refetchOnMount: true,
    refetchOnReconnect: true,
  });
}

function usePausedFlag(environmentId: number | null | undefined, view: ViewKey): boolean {
  return useSyncExternalStore(onPausedMainFiltersChange, () => isMainFilterPaused(environmentId, view));
}

export interface EnvironmentDefaultFilter {
  mainFilter: CardFilters | null;
  mainUpdatedBy: FilterAuthor | null;
  mainUpdatedAt: string | null;
  isMainPaused: boolean;
  toggleMain: () => void;
  setMainPaused: (paused: boolean) => void;
  effectiveFilter: CardFilters | null;
  hasActiveFilters: boolean;
  isLoading: boolean;
}

export function useEnvironmentDefaultFilter(environmentId: number | null | undefined, view: ViewKey): EnvironmentDefaultFilter {
  const client = useQueryClient();
  const query = useDefaultFilterSet(environmentId);
  const paused = usePausedFlag(environmentId, view);
  const entry = query.data?.[view];
  const mainFilter = entry?.filter ?? null;
  const setMainPaused = useCallback(
    (next: boolean) => {
      if (environmentId === null || environmentId === undefined) return;
      setMainFilterPaused(environmentId, view, next);
      invalidateFilteredCards(client);
    },
    [client, environmentId, view],
  );
  const effectiveFilter = paused || isEmptyFilters(mainFilter) ? null : mainFilter;
  return {
    mainFilter,
    mainUpdatedBy: entry?.updated_by ?? null,
    mainUpdatedAt: entry?.updated_at ?? null,
    isMainPaused: paused,
    toggleMain: () => setMainPaused(!paused),
    setMainPaused,
    effectiveFilter,
    hasActiveFilters: effectiveFilter !== null,
    isLoading: query.isLoading,
  };
}

/** Saves one view's main filter, showing it at once and restoring the cached set when the service refuses. */
export function useSaveDefaultFilter(environmentId: number | null | undefined, view: ViewKey) {
  const client = useQueryClient();
  const { user } = useAuth();
  const key = defaultFilterKey(environmentId ?? "");
  const author = (previous: FilterAuthor | null): FilterAuthor | null => (user ? { id: Number(user.id), name: String(user.name ?? "") } : previous);
  const writeEntry = (filter: CardFilters, updatedAt: string | null, updatedBy: FilterAuthor | null) =>
    client.setQueryData<DefaultFilterSet>(key, (set) => {
      if (!set) return set;
      const previous = set[view];
      return { ...set, [view]: { filter, updated_at: updatedAt ?? new Date().toISOString(), updated_by: updatedBy ?? author(previous.updated_by) } };
    });
  return useMutation({
    mutationFn: (filter: CardFilters) => filterApi.saveDefaultFilter(environmentId!, view, filter),
    onMutate: async (filter) => {
      await client.cancelQueries({ queryKey: key });
      const previous = client.getQueryData<DefaultFilterSet>(key);
      writeEntry(filter, null, null);
      invalidateFilteredCards(client);
      return { previous };
    },
    onError: (_failure, _filter, context) => {
      if (context?.previous) client.setQueryData(key, context.previous);
      else void client.invalidateQueries({ queryKey: key });
    },
    onSuccess: (answer, filter) => {
      writeEntry(filter, answer[view].updated_at, answer[view].updated_by);
      invalidateFilteredCards(client);
    },
  });
}
