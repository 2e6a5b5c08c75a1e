import { useQuery } from "@tanstack/react-query";
import { apiClient } from "../../core/api";
import { normaliseGraphic, type ChartPeriod, type ChartStats } from "./chart-stats";

export const statsKey = (environmentId: number | undefined, companyId: number | undefined, period: ChartPeriod) =>
  ["statsGraphics", environmentId, companyId, period.from, period.to, undefined] as const;

/** The dashboard of a period: one request, every chart and number derived from it. */
export function useChartStats(environmentId: number | undefined, companyId: number | undefined, period: ChartPeriod) {
  return useQuery({
    queryKey: statsKey(environmentId, companyId, period),
    queryFn: async (): Promise<ChartStats | null> => {
      if (companyId === undefined) return null;
      const params = { environment_id: environmentId, enterprise_id: companyId, from: period.from, to: period.to };
      return normaliseGraphic((await apiClient.get("/card/graphic", { params })).data);
    },
    enabled: environmentId !== undefined,
  });
}
