import { useEffect } from "react";
import type { FetchStatus } from "@tanstack/react-query";

interface LoadState {
  isPending: boolean;
  fetchStatus: FetchStatus;
  refetch: () => unknown;
}

/**
 * A write cancels its families while their first load is on its way; the
 * cancelled query goes back to "pending, fetching nothing" and nothing would
 * load it again until a remount or a reconnect, so the screen would take the
 * missing list for an empty one. The load is started again at once.
 */
export function useResumeStalledLoad(query: LoadState, enabled: boolean): void {
  const stalled = enabled && query.isPending && query.fetchStatus === "idle";
  const { refetch } = query;
  useEffect(() => {
    if (stalled) void refetch();
  }, [stalled, refetch]);
}
