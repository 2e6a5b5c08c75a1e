import { useQuery } from "@tanstack/react-query";
import { z } from "zod";
import { apiClient } from "../../core/api";

const text = z.string().nullish();

const Profile = z.object({
  member: z.object({ name: text, email: text, role: z.unknown().optional(), avatar: text, active: z.boolean().nullish() }).loose().nullish(),
  recent_activity: z.array(z.object({ action: z.string(), target_name: text, created_at: text }).loose()).catch([]).default([]),
  tasks: z.array(z.object({ id: z.coerce.number(), title: text, environment_name: text, updated_at: text }).loose()).catch([]).default([]),
  collaborators: z.array(z.object({ user_id: z.coerce.number(), name: text, avatar: text }).loose()).catch([]).default([]),
  environments: z.array(z.object({ id: z.coerce.number(), name: z.string(), color: text }).loose()).catch([]).default([]),
});

export type MemberProfile = z.infer<typeof Profile>;

export function useMemberProfile(companyId: number | undefined, userId: string | undefined) {
  return useQuery({
    queryKey: ["member-profile", companyId, userId],
    queryFn: async () => Profile.parse(((await apiClient.get(`/enterprise/${companyId}/member/${userId}/profile`)).data as { data?: unknown })?.data ?? {}),
    enabled: companyId !== undefined && Boolean(userId),
    retry: 1,
    staleTime: 60_000,
  });
}
