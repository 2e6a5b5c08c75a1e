import type { QueryClient } from "@tanstack/react-query";

/** The first element of every back-office query key. */
export const ADMIN_KEY_ROOT = "admin";

/** Drops the staff pages' data from the cache when the staff session ends. */
export function removeAdminQueries(queryClient: QueryClient): void {
  queryClient.removeQueries({ queryKey: [ADMIN_KEY_ROOT] });
}
