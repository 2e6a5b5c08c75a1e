import { useQuery } from "@tanstack/react-query";
import { filterApi } from "./filter-api";

const FIVE_MINUTES = 5 * 60_000;

/** Creators of the environment's cards, for its "created by" filter. */
export function useCardCreatorsQuery(environmentId: number | string | null | undefined) {
  return useQuery({
    queryKey: ["card-creators", "environment", environmentId],
    queryFn: () => filterApi.getEnvironmentCardCreators(environmentId!),
    enabled: environmentId !== null && environmentId !== undefined && environmentId !== "",
    staleTime: FIVE_MINUTES,
  });
}

/** Creators of the company's cards, keyed by the company's uuid. */
export function useEnterpriseCardCreatorsQuery(enterpriseKey: string | null | undefined) {
  return useQuery({
    queryKey: ["card-creators", "enterprise", enterpriseKey],
    queryFn: () => filterApi.getEnterpriseCardCreators(enterpriseKey!),
    enabled: Boolean(enterpriseKey),
    staleTime: FIVE_MINUTES,
  });
}
