// The query keys of custom fields and the one invalidation every change of a
// field definition ends with.
import { queryOptions, type QueryClient, type QueryKey } from "@tanstack/react-query";
import { getEnvironmentInputs, getShowInputTask } from "./input-api";

export const inputsKey = (environmentId: number | string): QueryKey => ["inputs", String(environmentId)];
export const environmentInputsKey = (environmentId: number): QueryKey => ["environment-inputs", environmentId];
export const relationInputCardsKey = (relationEnvironmentId: number, search: string): QueryKey => ["relationInputCards", relationEnvironmentId, search];
export const showInputsSubtasksKey = (environmentId: number): QueryKey => ["showInputsSubtasks", environmentId];
export const relationOptionsKey = (relationEnvironmentId: number, search: string): QueryKey => ["relation-options", relationEnvironmentId, search];

const isPositive = (id: number) => Number.isFinite(id) && id > 0;

/** An environment's fields, fresh for 60 s; only a positive finite id runs. */
export function fetchInputsQuery(environmentId: number) {
  return queryOptions({
    queryKey: inputsKey(environmentId),
    queryFn: () => {
      if (!isPositive(environmentId)) throw new Error("inputs: invalid environmentPivot");
      return getEnvironmentInputs(environmentId);
    },
    enabled: isPositive(environmentId),
    staleTime: 60_000,
    refetchOnWindowFocus: false,
    refetchOnReconnect: false,
  });
}

/** The whole field list as board, list, calendar and the settings' fields tab read it. */
export const environmentInputsQuery = (environmentId: number) =>
  queryOptions({ queryKey: environmentInputsKey(environmentId), queryFn: () => getEnvironmentInputs(environmentId), enabled: isPositive(environmentId) });

export const showInputsSubtasksQuery = (environmentId: number) =>
  queryOptions({ queryKey: showInputsSubtasksKey(environmentId), queryFn: () => getShowInputTask(environmentId), staleTime: 5 * 60_000, enabled: isPositive(environmentId) });

/** After a field changes: the environment, its field lists, boards and card queries, refetched where shown. */
export function invalidateEnvironmentQueries(client: QueryClient, environmentId: number): void {
  const keys: QueryKey[] = [["environment"], ["inputs"], ["environment-board", environmentId], ["pipeline-cards-by-column", environmentId], ["pipelines-cards"], ["cardDataV2"]];
  for (const queryKey of keys) void client.invalidateQueries({ queryKey, refetchType: "active" });
}
