// The views an environment offers (its view rows), and what a refusal means:
// the user lost access to the environment, so the page leaves it.
import { useQuery } from "@tanstack/react-query";
import { useEffect, useRef } from "react";
import { useNavigate } from "react-router";
import { z } from "zod";
import { apiClient, toApiError } from "../../core/api";
import { clearLastAccess } from "../../layout";
import { useEnvironmentContext } from "../../environments";

const viewRowSchema = z.looseObject({ id: z.number().optional(), all_view_id: z.unknown() });
const viewRowsSchema = z.looseObject({ viewPipelines: z.array(viewRowSchema).catch([]) });

/** One view an environment offers; the settings dialog removes a view by its rows' ids. */
export type ViewRow = z.infer<typeof viewRowSchema>;

export const viewRowsKey = (environmentId: number | string | undefined) => ["viewsPipelines", environmentId] as const;

const NEVER_RETRIED = new Set([400, 403, 404, 422]);
const FIVE_MINUTES = 5 * 60 * 1000;

export async function fetchViewRows(environmentId: number | string): Promise<ViewRow[]> {
  const answer = await apiClient.get(`/view-pipeline-user/${encodeURIComponent(String(environmentId))}/environment`);
  return viewRowsSchema.parse(answer.data ?? {}).viewPipelines;
}

const sameRows = (rows: ViewRow[]) => rows;
const viewIdsOf = (rows: ViewRow[]) => rows.map((row) => row.all_view_id);

/** The view ids of the environment; undefined while they load or after a failure. */
export function useViewRows(environmentId: number | string | undefined) {
  return useViewRowQuery(environmentId, viewIdsOf);
}

/** The rows themselves (for the settings dialog, their only writer). */
export function useViewRowList(environmentId: number | string | undefined) {
  return useViewRowQuery(environmentId, sameRows);
}

function useViewRowQuery<T>(environmentId: number | string | undefined, select: (rows: ViewRow[]) => T) {
  return useQuery({
    select,
    queryKey: viewRowsKey(environmentId),
    queryFn: async () => {
      try {
        return await fetchViewRows(environmentId!);
      } catch (failure) {
        throw toApiError(failure);
      }
    },
    enabled: environmentId !== undefined,
    staleTime: FIVE_MINUTES,
    refetchOnWindowFocus: false,
    retry: (failures, error) => !NEVER_RETRIED.has(toApiError(error).status) && failures < 1,
  });
}

/** A 403 on the view rows, once per company and environment of the route: leave the environment. */
export function useRefusedViewRowsGuard(failure: unknown, companyUuid: string | undefined, environmentUuid: string | undefined) {
  const { setEnvironment } = useEnvironmentContext();
  const navigate = useNavigate();
  const handled = useRef<string | null>(null);
  const refused = failure !== null && failure !== undefined && toApiError(failure).status === 403;
  useEffect(() => {
    const route = `${companyUuid}/${environmentUuid}`;
    if (!refused || !companyUuid || handled.current === route) return;
    handled.current = route;
    setEnvironment(null);
    if (environmentUuid) clearLastAccess(companyUuid, `/e/${environmentUuid}`);
    navigate(`/c/${companyUuid}`, { replace: true });
  }, [refused, companyUuid, environmentUuid, setEnvironment, navigate]);
}
