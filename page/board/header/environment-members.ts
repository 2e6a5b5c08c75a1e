// The environment's members, for the header's avatars (and anything else on
// the board that lists them).
import { useQuery } from "@tanstack/react-query";
import { z } from "zod";
import { apiClient } from "../../core/api";

const memberSchema = z.looseObject({
  id: z.union([z.number(), z.string()]),
  role_environment: z.string().nullish(),
  user: z.looseObject({ id: z.union([z.number(), z.string()]).optional(), name: z.string().nullish(), email: z.string().nullish() }).nullish(),
});
export type EnvironmentMember = z.infer<typeof memberSchema>;

export const environmentMembersKey = (environmentId: number | string | undefined) => ["environment-members", environmentId === undefined ? "" : String(environmentId)] as const;

/** The member rows of an answer: the array itself or its `permissions`; anything else is no members. */
export function parseEnvironmentMembers(answer: unknown): EnvironmentMember[] {
  const list = Array.isArray(answer) ? answer : (answer as { permissions?: unknown } | null)?.permissions;
  if (!Array.isArray(list)) return [];
  return list.flatMap((row) => {
    const parsed = memberSchema.safeParse(row);
    return parsed.success ? [parsed.data] : [];
  });
}

export async function getEnvironmentMembers(environmentId: number | string): Promise<EnvironmentMember[]> {
  const answer = await apiClient.get(`/permission-environment/see-permissions/${encodeURIComponent(String(environmentId))}`);
  return parseEnvironmentMembers(answer.data);
}

export function useEnvironmentMembers(environmentId: number | string | undefined, enabled = true) {
  return useQuery({
    queryKey: environmentMembersKey(environmentId),
    queryFn: () => getEnvironmentMembers(environmentId!),
    enabled: enabled && environmentId !== undefined,
    staleTime: 2 * 60 * 1000,
    refetchOnWindowFocus: false,
  });
}

/** The members the header draws: those with a user, the first three, and how many others (at most 99). */
export function memberAvatars(members: readonly EnvironmentMember[]) {
  const withUser = members.filter((member) => member.user);
  const others = withUser.slice(3);
  return { shown: withUser.slice(0, 3), othersCount: Math.min(others.length, 99), others };
}
