import { useQuery } from "@tanstack/react-query";
import { enterpriseMembersKey, environmentMembersKey, getEnterpriseMembers, getEnvironmentMembers, type PickerMember } from "./people-api";

const NONE: PickerMember[] = [];

/** Who a picker offers: the company's people on a private task, else the environment's. */
export function usePickerMembers(options: { isPrivate: boolean; environmentId: number | null | undefined; companyId: number | null | undefined; enabled: boolean }) {
  const { isPrivate, environmentId, companyId, enabled } = options;
  const environment = useQuery({
    queryKey: environmentMembersKey(environmentId),
    queryFn: () => getEnvironmentMembers(environmentId!),
    staleTime: 2 * 60_000,
    refetchOnWindowFocus: false,
    enabled: enabled && !isPrivate && typeof environmentId === "number" && environmentId > 0,
  });
  const company = useQuery({
    queryKey: enterpriseMembersKey(companyId),
    queryFn: () => getEnterpriseMembers(companyId!),
    staleTime: 5 * 60_000,
    enabled: enabled && isPrivate && typeof companyId === "number" && companyId > 0,
  });
  const source = isPrivate ? company : environment;
  return { members: source.data ?? NONE, isLoading: source.isLoading, refetch: source.refetch };
}
