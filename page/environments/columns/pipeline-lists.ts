// The lists of an environment's columns used outside the board: pickers and
// settings (`pipelines-list`), the card body (`pipeline-columns`), and the
// first column, where a card made without one goes.
import { useQuery } from "@tanstack/react-query";
import { apiClient, apiErrorStatus } from "../../core/api";
import { parsePipelines, pipelineSchema, type Pipeline } from "./pipeline-record";

type EnvironmentId = number | string | null | undefined;

const seg = (value: string | number) => encodeURIComponent(String(value));
const NO_RETRY = new Set([400, 403, 404, 422]);
const known = (id: EnvironmentId): id is number | string => id !== null && id !== undefined && id !== "";

/** GET /pipeline/get-all/{environment id}: the columns, an empty list when the answer holds none. */
export async function getAllPipelines(environmentId: number | string): Promise<Pipeline[]> {
  const body = (await apiClient.get(`/pipeline/get-all/${seg(environmentId)}`)).data as { pipelines?: unknown } | null;
  return parsePipelines(body?.pipelines);
}

/** GET /pipeline/first/{environment id}: the environment's first column, or null. */
export async function getFirstPipeline(environmentId: number | string): Promise<Pipeline | null> {
  const body = (await apiClient.get(`/pipeline/first/${seg(environmentId)}`)).data as { column?: unknown } | null;
  const parsed = pipelineSchema.safeParse(body?.column);
  return parsed.success ? parsed.data : null;
}

/** The `pipelines-list` query: always refetched on use. */
export function fetchPipelinesListQuery(environmentId: EnvironmentId) {
  return {
    queryKey: ["pipelines-list", environmentId] as const,
    queryFn: () => getAllPipelines(environmentId!),
    staleTime: 0,
    enabled: known(environmentId),
  };
}

export function usePipelinesList(environmentId: EnvironmentId) {
  return useQuery(fetchPipelinesListQuery(environmentId));
}

/** The card body's column list: fresh 30 s, no refetch on focus, no retry after a refusal, one otherwise. */
export function usePipelineColumns(environmentId: EnvironmentId) {
  return useQuery({
    queryKey: ["pipeline-columns", environmentId],
    queryFn: () => getAllPipelines(environmentId!),
    staleTime: 30_000,
    refetchOnWindowFocus: false,
    retry: (failures, error) => !NO_RETRY.has(apiErrorStatus(error) ?? 0) && failures < 1,
    enabled: known(environmentId),
  });
}
