import { IsRestoringProvider, QueryClientProvider } from "@tanstack/react-query";
import { persistQueryClientRestore, persistQueryClientSubscribe } from "@tanstack/react-query-persist-client";
import { useEffect, useState, type ReactNode } from "react";
import { persistOptions } from "./persistence";
import { queryClient } from "./query-client";

let restore: Promise<void> | undefined;
let restored = false;

/**
 * Reads the persisted snapshot into the cache, once a page: asked for as the application loads, so that
 * its first render can wait for it. Restored after that render, every query's view draws again as the
 * restore ends, the board's tiles among them. A failed restore leaves the cache as it is.
 */
export function restoreQueryCache(): Promise<void> {
  restore ??= persistQueryClientRestore({ ...persistOptions, queryClient })
    .catch(() => undefined)
    .finally(() => {
      restored = true;
    });
  return restore;
}

/** The persisted query cache: the queries wait for the snapshot's restore, then every change is written back. */
export function QueryProvider({ children }: { children: ReactNode }) {
  const [restoring, setRestoring] = useState(() => !restored);
  useEffect(() => {
    if (!restoring) return persistQueryClientSubscribe({ ...persistOptions, queryClient });
    let current = true;
    void restoreQueryCache().then(() => {
      if (current) setRestoring(false);
    });
    return () => {
      current = false;
    };
  }, [restoring]);
  return (
    <QueryClientProvider client={queryClient}>
      <IsRestoringProvider value={restoring}>{children}</IsRestoringProvider>
    </QueryClientProvider>
  );
}
