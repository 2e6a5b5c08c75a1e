import { useMemo } from "react";
import { useQuery } from "@tanstack/react-query";
import { seedLocalEnvironments } from "../../core/db";
import type { EnvironmentRole } from "../roles";
import { environmentsByPermission, getEnvironmentTags, listUserEnvironments } from "./environment-api";
import { favoriteIdsOf, useFoldersQuery } from "./folder-tree";

export const environmentsKey = (companyId: number | string | undefined) => ["environments", companyId] as const;

/** The user's environments of the company; a failed fetch gives no data rather than an error. */
export function useEnvironmentsQuery(companyId: number | undefined, { enabled = true }: { enabled?: boolean } = {}) {
  return useQuery({
    queryKey: environmentsKey(companyId),
    queryFn: async () => {
      try {
        const environments = await listUserEnvironments(Number(companyId));
        // Kept for opening them without the service.
        seedLocalEnvironments(environments);
        return environments;
      } catch (error) {
        console.error("Failed to load the environments:", error);
        return null;
      }
    },
    enabled: companyId !== undefined && companyId !== null && enabled,
    staleTime: 5 * 60_000,
  });
}

export function useEnvironmentsByPermission(minimum: EnvironmentRole, enabled = true) {
  return useQuery({ queryKey: ["environments-by-permission", minimum], queryFn: () => environmentsByPermission(minimum), enabled });
}

/** The ids (as text) of the user's favourite environments, read from the folder tree. */
export function useFavoriteEnvironments(companyId: number | undefined, userId: number | undefined): Set<string> {
  const { data } = useFoldersQuery(companyId, userId);
  return useMemo(() => favoriteIdsOf(data), [data]);
}

export function useEnvironmentTags(environmentId: number | null | undefined) {
  return useQuery({ queryKey: ["tags", environmentId], queryFn: () => getEnvironmentTags(Number(environmentId)), enabled: Number(environmentId) > 0 });
}
