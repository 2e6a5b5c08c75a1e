import { useQuery } from "@tanstack/react-query";
import { apiClient } from "../core/api";
import { useAuth } from "../auth";
import { isRecord, parseEnterprise, type Enterprise } from "./types";

/** One company the user belongs to, with the user's role there. */
export interface CompanyPivot {
  enterprise: Enterprise;
  enterprise_id: number;
  role: unknown;
}

export function parseCompanyPivots(answer: unknown): CompanyPivot[] {
  const list = isRecord(answer) && Array.isArray(answer.enterprise_pivot) ? answer.enterprise_pivot : [];
  const pivots: CompanyPivot[] = [];
  for (const entry of list) {
    if (!isRecord(entry)) continue;
    const enterprise = parseEnterprise(entry.enterprise);
    if (!enterprise) continue;
    const id = Number(entry.enterprise_id ?? enterprise.id);
    pivots.push({ enterprise, enterprise_id: Number.isFinite(id) ? id : enterprise.id, role: entry.role ?? enterprise.role ?? null });
  }
  return pivots;
}

/** GET /user/access/enterprise/{userId}: the companies of the signed-in user. */
export function useUserEnterprises() {
  const { user } = useAuth();
  const userId = user?.id;
  return useQuery({
    queryKey: ["enterprises", userId],
    queryFn: async () => parseCompanyPivots((await apiClient.get(`/user/access/enterprise/${userId}`)).data),
    enabled: userId !== undefined,
    staleTime: 5 * 60_000,
    gcTime: 10 * 60_000,
  });
}
