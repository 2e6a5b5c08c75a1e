// A pushed change written into a cached query while that query's fetch is on
// its way: the answer may have been read before the change was made, and it
// replaces the cached data when it lands, change and all. The change is
// written again onto the answer.
import type { QueryClient, QueryKey } from "@tanstack/react-query";

/** Runs `again` once the fetch of the query under way now has put its answer in; nothing when none is under way. */
export function afterAnswer(client: QueryClient, key: QueryKey, again: () => void): void {
  const cache = client.getQueryCache();
  const query = cache.find({ queryKey: key, exact: true });
  if (query?.state.fetchStatus !== "fetching") return;
  const stop = cache.subscribe((event) => {
    if (event.query !== query) return;
    if (event.type === "removed") stop();
    if (event.type !== "updated") return;
    // the cache's own writes (setQueryData) are manual: only the fetch's answer counts
    if (event.action.type === "success" && !event.action.manual) {
      stop();
      again();
    } else if (query.state.fetchStatus !== "fetching") stop();
  });
}
