// The responsible calls beside add and remove (field-calls.ts), and the
// member lists the pickers offer.
import { z } from "zod";
import { apiClient, type ApiRequestOptions } from "../../core/api";
import type { ResponsableRole } from "./rights";

export async function updateCardResponsibleRole(cardId: number | string, userId: number, role: ResponsableRole, options?: ApiRequestOptions): Promise<unknown> {
  return (await apiClient.patch(`/responsablecard/${cardId}/user/${userId}`, { role }, options)).data;
}

/** Hands every card of a person to others; `false` when the person had none. */
export async function transferResponsibilities(fromUserId: number, toUsers: number[]): Promise<{ success: boolean }> {
  const answer = (await apiClient.post(`/responsablecard/moveResponsability/${fromUserId}`, { to_users: toUsers })).data as { success?: unknown } | null;
  return { success: answer?.success !== false };
}

const personSchema = z.looseObject({
  id: z.coerce.number(),
  name: z.string().nullish(),
  email: z.string().nullish(),
  color: z.string().nullish(),
  letter: z.string().nullish(),
  profile_photo_path: z.string().nullish(),
  color_icon_enterprise: z.looseObject({ color: z.string().nullish(), letter: z.string().nullish() }).nullish(),
});
export type PickerMember = z.infer<typeof personSchema>;

/** Keeps the first entry of each person; rows that are not people are dropped. */
function people(rows: unknown[]): PickerMember[] {
  const seen = new Set<number>();
  return rows.flatMap((row) => {
    const parsed = personSchema.safeParse((row as { user?: unknown } | null)?.user);
    if (!parsed.success || !(parsed.data.id > 0) || seen.has(parsed.data.id)) return [];
    seen.add(parsed.data.id);
    return [parsed.data];
  });
}

/** The people of an environment (the answer is the list itself or `permissions`). */
export async function getEnvironmentMembers(environmentId: number): Promise<PickerMember[]> {
  const data = (await apiClient.get(`/permission-environment/see-permissions/${environmentId}`)).data as unknown;
  const rows = Array.isArray(data) ? data : (data as { permissions?: unknown } | null)?.permissions;
  return Array.isArray(rows) ? people(rows) : [];
}

export async function getEnterpriseMembers(companyId: number): Promise<PickerMember[]> {
  const rows = ((await apiClient.get(`/enterprise/all-users/${companyId}`)).data as { users?: unknown } | null)?.users;
  return Array.isArray(rows) ? people(rows) : [];
}

export const environmentMembersKey = (environmentId: number | null | undefined) => ["environment-members", environmentId ? String(environmentId) : ""] as const;
// Under the members list's family (refreshed with it), in a key of its own: the picker keeps a flattened shape.
export const enterpriseMembersKey = (companyId: number | null | undefined) => ["enterprise-members", companyId, "picker"] as const;
