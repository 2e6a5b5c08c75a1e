import type { QueryClient, QueryKey } from "@tanstack/react-query";

/** Families that survive a switch of the current company. */
export const COMPANY_INDEPENDENT_FAMILIES = new Set(["enterprises", "user", "lang"]);

/**
 * Drops every company-scoped entry when the current company changes from one
 * known company to another; a first choice or a cleared choice removes nothing.
 */
export function purgeOnCompanySwitch(
  client: QueryClient,
  previous: string | number | null | undefined,
  next: string | number | null | undefined,
): void {
  const known = (id: string | number | null | undefined) => id !== null && id !== undefined && id !== "";
  if (!known(previous) || !known(next) || String(previous) === String(next)) return;
  client.removeQueries({
    predicate: (query) => {
      const family = query.queryKey[0];
      return typeof family !== "string" || !COMPANY_INDEPENDENT_FAMILIES.has(family);
    },
  });
}

export type QuerySnapshot = ReadonlyArray<readonly [QueryKey, unknown]>;

/** Puts data taken before an optimistic change back into those exact entries. */
export function restoreQuerySnapshot(client: QueryClient, pairs: QuerySnapshot): void {
  for (const [key, data] of pairs) {
    if (data === undefined) continue;
    client.setQueryData(key, data);
  }
}
