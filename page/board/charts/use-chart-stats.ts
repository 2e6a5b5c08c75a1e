import { useQuery } from "@tanstack/react-query";
import { apiClient } from "../../core/api";
import { flatFilterParams, type CardFilters } from "../../grid";
import { normaliseGraphic, type ChartPeriod, type ChartStats } from "./chart-stats";

export const statsKey = (environmentId: number | undefined, companyId: number | undefined, period: ChartPeriod, filter: CardFilters | null = null) =>
  ["statsGraphics", environmentId, companyId, period.from, period.to, undefined, filter] as const;

/** The dashboard of a period: one request, every chart and number derived from it, narrowed by the environment's filter while it applies. */
export function useChartStats(environmentId: number | undefined, companyId: number | undefined, period: ChartPeriod, filter: CardFilters | null = null) {
  return useQuery({
    queryKey: statsKey(environmentId, companyId, period, filter),
    queryFn: async (): Promise<ChartStats | null> => {
      if (companyId === undefined) return null;
      // `from` and `to` are the period (of creation); the filter's due range keeps its own names
      const narrowed = filter ? flatFilterParams(filter) : {};
      const params = { ...narrowed, environment_id: environmentId, enterprise_id: companyId, from: period.from, to: period.to };
      return normaliseGraphic((await apiClient.get("/card/graphic", { params })).data);
    },
    enabled: environmentId !== undefined,
  });
}
