// Keeps a view's own filters on the service, per user, environment and view,
// and restores them once into an empty address.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useRef } from "react";
import { useAsRef } from "../../core/hooks";
import { filterSignature, isEmptyFilters, type CardFilters, type ViewKey } from "./card-filters";
import { filterApi } from "./filter-api";
import type { SessionFilterSet } from "./filter-sets";

export const sessionFiltersKey = (environmentId: number | string) => ["user-session-filters", String(environmentId)] as const;

export interface SessionFiltersSyncOptions {
  environmentId: number | null | undefined;
  view: ViewKey;
  currentFilters: CardFilters;
  onRestore: (filters: CardFilters) => void;
  enabled?: boolean;
  saveDebounceMs?: number;
}

interface PendingSave {
  run: () => void;
  timer: ReturnType<typeof setTimeout>;
}

export function useSessionFiltersSync({ environmentId, view, currentFilters, onRestore, enabled = true, saveDebounceMs = 600 }: SessionFiltersSyncOptions): void {
  const client = useQueryClient();
  const hasEnvironment = environmentId !== null && environmentId !== undefined;
  const query = useQuery({
    queryKey: sessionFiltersKey(environmentId ?? ""),
    queryFn: () => filterApi.getSessionFilters(environmentId!),
    enabled: enabled && hasEnvironment,
    staleTime: Infinity,
  });
  const restoreKey = hasEnvironment ? `${environmentId}::${view}` : null;
  const handledKey = useRef<string | null>(null);
  const pendingRestore = useRef<string | null>(null);
  const pendingSave = useRef<PendingSave | null>(null);
  const onRestoreRef = useAsRef(onRestore);
  const signature = filterSignature(currentFilters);
  const filtersRef = useAsRef(currentFilters);

  const flush = () => {
    const save = pendingSave.current;
    if (!save) return;
    clearTimeout(save.timer);
    pendingSave.current = null;
    save.run();
  };

  const seenSignature = useRef<string | null>(null);
  // A new key (or the view closing) sends what the old key still had waiting.
  useEffect(() => {
    seenSignature.current = null;
    return flush;
  }, [restoreKey]);

  useEffect(() => {
    if (!enabled || !restoreKey || query.isLoading || handledKey.current === restoreKey) return;
    handledKey.current = restoreKey;
    const saved = query.data?.[view]?.filters ?? null;
    if (saved && !isEmptyFilters(saved) && isEmptyFilters(filtersRef.current)) {
      pendingRestore.current = filterSignature(saved);
      onRestoreRef.current(saved);
    }
  }, [enabled, restoreKey, query.isLoading, query.data, view, onRestoreRef, filtersRef]);

  useEffect(() => {
    if (!enabled || !restoreKey || handledKey.current !== restoreKey || environmentId === null || environmentId === undefined) return;
    if (pendingRestore.current !== null) {
      if (signature === pendingRestore.current) {
        pendingRestore.current = null;
        seenSignature.current = signature;
      }
      return;
    }
    if (seenSignature.current === null) {
      // The first settled filters after the restore check are what the service already holds or what the address brought.
      seenSignature.current = signature;
      if (query.data?.[view] && filterSignature(query.data[view].filters) === signature) return;
    } else if (seenSignature.current === signature) {
      return;
    }
    seenSignature.current = signature;
    const filters = filtersRef.current;
    const key = sessionFiltersKey(environmentId);
    const run = () => {
      filterApi.saveSessionFilters(environmentId, view, filters).then(
        (answer) =>
          client.setQueryData<SessionFilterSet>(key, (set) => (set ? { ...set, [view]: { filters, updated_at: answer[view].updated_at ?? new Date().toISOString() } } : set)),
        () => undefined, // the next change tries again
      );
    };
    if (pendingSave.current) clearTimeout(pendingSave.current.timer);
    const timer = setTimeout(() => {
      pendingSave.current = null;
      run();
    }, saveDebounceMs);
    pendingSave.current = { run, timer };
  }, [client, enabled, environmentId, restoreKey, saveDebounceMs, signature, view, query.data, query.isLoading, filtersRef]);
}
