// Who is in an environment, and the calls that change it.
import { queryOptions } from "@tanstack/react-query";
import { z } from "zod";
import { apiClient, toApiError } from "../../core/api";
import type { EnvironmentRole } from "../roles";

const userSchema = z.looseObject({
  id: z.coerce.number(),
  name: z.string().nullish(),
  email: z.string().nullish(),
  color: z.string().nullish(),
  profile_photo_path: z.string().nullish(),
});
export type MemberUser = z.infer<typeof userSchema>;

const memberSchema = z.looseObject({
  id: z.coerce.number(),
  role_environment: z.string().catch("view"),
  user: userSchema,
  /** The service lists everyone of a public environment; rows without a membership say so. */
  implicit: z.boolean().optional(),
});

export interface EnvironmentMember {
  id: number;
  role_environment: EnvironmentRole | string;
  user: MemberUser;
  implicit?: boolean;
}

/** The rows of the answer (the array itself or `permissions`); anything else is no members. */
export function parseEnvironmentMembers(data: unknown): EnvironmentMember[] {
  const rows = Array.isArray(data) ? data : (data as { permissions?: unknown } | null)?.permissions;
  if (!Array.isArray(rows)) return [];
  return rows.flatMap((row) => {
    const parsed = memberSchema.safeParse(row);
    return parsed.success ? [parsed.data] : [];
  });
}

export async function getEnvironmentMembers(environmentId: number): Promise<EnvironmentMember[]> {
  return parseEnvironmentMembers((await apiClient.get(`/permission-environment/see-permissions/${environmentId}`)).data);
}

// The responsible pickers keep their own shape of this list under ["environment-members", id];
// the roles list sits one level below it, so invalidating the family reaches both.
export const environmentMembersKey = (environmentId: number | string | null | undefined) =>
  ["environment-members", environmentId ? String(environmentId) : "", "roles"] as const;

export const environmentMembersQuery = (environmentId: number | string | null | undefined) =>
  queryOptions({
    queryKey: environmentMembersKey(environmentId),
    queryFn: () => getEnvironmentMembers(Number(environmentId)),
    staleTime: 5 * 60_000,
    gcTime: 30 * 60_000,
    refetchOnWindowFocus: false,
  });

const memberCall = async <T>(call: () => Promise<T>): Promise<T> => {
  try {
    return await call();
  } catch (error) {
    throw toApiError(error, { fallbackMessage: "Erro desconhecido" });
  }
};

export const addUserToEnvironment = (body: { environment_id: number; user_id: number; permission: string }) =>
  memberCall(async () => ((await apiClient.post("/permission-environment", body)).data as { message?: string } | null)?.message ?? "");

/** The same request as adding, for someone already in. */
export const updateUserEnvironmentPermission = addUserToEnvironment;

export const removeEnvironmentMember = (body: { user_id: number; environment_id: number }) =>
  memberCall(async () => {
    await apiClient.post("/permission-environment/delete", body);
  });

export async function removeOtherEnvironmentMembers(environmentId: number): Promise<void> {
  await apiClient.post("/permission-environment/delete-others", { environment_id: environmentId });
}

export async function setEnvironmentVisibility(body: { permission: "public" | "private"; environment_id: number; only_member: 0 | 1 }): Promise<{ only_member?: unknown }> {
  const data = (await apiClient.post("/environment/update-permission", body)).data as { environment?: { only_member?: unknown } } | null;
  return data?.environment ?? {};
}

/** The company's people as the share panel offers them. */
const companyRowSchema = z.looseObject({ user: userSchema });
export async function getCompanyPeople(companyId: number): Promise<MemberUser[]> {
  const rows = ((await apiClient.get(`/enterprise/all-users/${companyId}`)).data as { users?: unknown } | null)?.users;
  if (!Array.isArray(rows)) return [];
  return rows.flatMap((row) => {
    const parsed = companyRowSchema.safeParse(row);
    return parsed.success ? [parsed.data.user] : [];
  });
}
export const companyPeopleKey = (companyId: number | undefined) => ["enterprise-members", companyId, "people"] as const;
