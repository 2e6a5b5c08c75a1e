import { cancelRefetches } from "../query";
import type { InvalidateQueryFilters, QueryClient, QueryKey } from "@tanstack/react-query";

/** Caller-facing group names and the query-key families they cover. */
export const QUERY_GROUPS: Readonly<Record<string, QueryKey>> = {
  inbox: ["inbox"],
  cardData: ["cardData"],
  pipelinesCards: ["pipelines-cards"],
  pipelineCardsByColumn: ["pipeline-cards-by-column"],
  environmentBoard: ["environment-board"],
  cardDataV2: ["cardDataV2"],
  cardHistory: ["cardHistory"],
  cardCreators: ["card-creators"],
};

function keysOf(groups: readonly string[]): QueryKey[] {
  return groups.flatMap((group) => (Object.hasOwn(QUERY_GROUPS, group) ? [QUERY_GROUPS[group] as QueryKey] : []));
}

export async function invalidateQueryGroups(
  client: QueryClient,
  groups: readonly string[],
  refetchType?: InvalidateQueryFilters["refetchType"],
): Promise<void> {
  await Promise.all(
    keysOf(groups).map((queryKey) =>
      client.invalidateQueries(refetchType === undefined ? { queryKey } : { queryKey, refetchType }),
    ),
  );
}

export async function cancelQueryGroups(client: QueryClient, groups: readonly string[]): Promise<void> {
  await Promise.all(keysOf(groups).map((queryKey) => cancelRefetches(client, queryKey)));
}

/** (key, data) pairs of every entry of the groups, for restoring after a failed write. */
export function snapshotQueryGroups(client: QueryClient, groups: readonly string[]): Array<[QueryKey, unknown]> {
  return keysOf(groups).flatMap((queryKey) => client.getQueriesData({ queryKey }));
}
