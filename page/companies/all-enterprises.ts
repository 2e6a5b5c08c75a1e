import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { apiClient } from "../core/api";
import { pick } from "./companies-api";
import { parseEnterprise, type Enterprise } from "./types";

export const ALL_ENTERPRISES_KEY = "all-enterprises";

/** The user's companies by state, as GET /users/all-enterprises lists them (first page). */
export interface AllEnterprises {
  /** companies whose onboarding is finished */
  enterprises: Enterprise[];
  /** companies still being onboarded */
  pending: Enterprise[];
}

function companiesAt(answer: unknown, group: string): Enterprise[] {
  const list = pick(answer, ["data", group, "data"]);
  return Array.isArray(list) ? list.map(parseEnterprise).filter((company): company is Enterprise => company !== null) : [];
}

export function parseAllEnterprises(answer: unknown): AllEnterprises {
  return { enterprises: companiesAt(answer, "enterprises"), pending: companiesAt(answer, "enterprises_pending") };
}

export async function getAllEnterprises(): Promise<AllEnterprises> {
  const answer = await apiClient.get("/users/all-enterprises");
  return parseAllEnterprises(answer.data);
}

export function useAllEnterprises(enabled = true) {
  return useQuery({ queryKey: [ALL_ENTERPRISES_KEY], queryFn: getAllEnterprises, enabled });
}

/** DELETE /enterprise/{id}; the company lists are refetched after it. A failure is thrown to the caller. */
export function useDeleteEnterprise() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: async (companyId: number) => {
      await apiClient.delete(`/enterprise/${companyId}`);
    },
    onSuccess: async () => {
      await Promise.all(
        ["enterprises", ALL_ENTERPRISES_KEY, "all-enterprises-infinite"].map((family) => queryClient.invalidateQueries({ queryKey: [family] })),
      );
    },
  });
}
