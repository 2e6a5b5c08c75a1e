import type { QueryClient, QueryKey } from "@tanstack/react-query";

/**
 * Cancels the reads in flight of the cached queries under a key, before a
 * write holds their data and draws into it. A first load is left running: it
 * holds nothing a write could draw into, and a canceled first load goes back
 * to "pending, fetching nothing" with nothing to start it again, so its screen
 * would wait for good.
 */
export function cancelRefetches(client: QueryClient, queryKey: QueryKey, options: { exact?: boolean } = {}): Promise<void> {
  return client.cancelQueries({ queryKey, exact: options.exact, predicate: (query) => query.state.data !== undefined });
}
