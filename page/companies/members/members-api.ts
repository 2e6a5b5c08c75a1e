import { useQuery } from "@tanstack/react-query";
import { z } from "zod";
import { apiClient } from "../../core/api";

const MemberUser = z
  .object({
    id: z.coerce.number(),
    name: z.string().nullish(),
    email: z.string().nullish(),
    role: z.unknown().optional(),
    profile_photo_path: z.string().nullish(),
    color_icon_enterprise: z.object({ letter: z.string().nullish(), color: z.string().nullish() }).loose().nullish(),
  })
  .loose();

const Member = z.object({ user: MemberUser, removed_at: z.string().nullish() }).loose();

export type EnterpriseMember = z.infer<typeof Member>;

const Invitation = z
  .object({
    uuid: z.string(),
    email: z.string(),
    role: z.string().nullish().transform((role) => role ?? "member"),
    status: z
      .string()
      .nullish()
      .transform((status) => status ?? "pending"),
    sender_name: z.string().nullish(),
    created_at: z.string().nullish(),
    expires_at: z.string().nullish(),
    environments: z.array(z.object({ name: z.string() }).loose()).nullish(),
    can_resend: z.boolean().nullish(),
  })
  .loose();

export type EnterpriseInvitation = z.infer<typeof Invitation>;

/** A list of valid entries; entries that do not parse are dropped rather than failing the page. */
function listOf<T>(schema: z.ZodType<T>, value: unknown): T[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((entry) => {
    const parsed = schema.safeParse(entry);
    return parsed.success ? [parsed.data] : [];
  });
}

const FIVE_MINUTES = 5 * 60_000;

export const membersKey = (companyId: number | string | undefined) => ["enterprise-members", companyId] as const;

export function useEnterpriseMembers(companyId: number | undefined) {
  return useQuery({
    queryKey: membersKey(companyId),
    queryFn: async () => listOf(Member, ((await apiClient.get(`/enterprise/all-users/${companyId}`)).data as { users?: unknown })?.users),
    enabled: companyId !== undefined,
    staleTime: FIVE_MINUTES,
  });
}

export function useInactiveMembers(companyId: number | undefined, enabled: boolean) {
  return useQuery({
    queryKey: ["enterprise-inactive-members", companyId],
    queryFn: async () => listOf(Member, ((await apiClient.get(`/enterprise/inactive-users/${companyId}`)).data as { users?: unknown })?.users),
    enabled: companyId !== undefined && enabled,
    staleTime: FIVE_MINUTES,
  });
}

export const INVITATIONS_KEY = ["invite-user"] as const;

export function useInvitations(companyId: number | undefined, enabled: boolean) {
  return useQuery({
    queryKey: INVITATIONS_KEY,
    queryFn: async () => listOf(Invitation, ((await apiClient.get(`enterprise/invitations/${companyId}`)).data as { invites?: unknown })?.invites),
    enabled: companyId !== undefined && enabled,
  });
}

export interface InviteRequest {
  email: string;
  enterprise_id: number;
  role_enterprise?: string;
  environment_ids?: number[];
  environment_role?: string;
}

export async function inviteUser(request: InviteRequest): Promise<void> {
  await apiClient.post("/enterprise/invite-user", request);
}

export async function resendInvitation(uuid: string): Promise<void> {
  await apiClient.post(`enterprise/invitation/${encodeURIComponent(uuid)}/resend`, {});
}

export async function revokeInvitation(uuid: string): Promise<void> {
  await apiClient.delete(`enterprise/invitation/${encodeURIComponent(uuid)}/cancel`);
}

export async function changeMemberRole(userId: number, role: string, companyId: number): Promise<void> {
  await apiClient.post(`/enterprise/role/${userId}`, { role, role_id: null, enterprise_id: companyId });
}

export async function removeMember(userId: number): Promise<void> {
  await apiClient.delete(`/enterprise/members-enterprise/${userId}`);
}

/** Hands the person's work to another member; false when they had none. */
export async function transferWork(fromUserId: number, toUserId: number): Promise<boolean> {
  const answer = (await apiClient.post(`/responsablecard/moveResponsability/${fromUserId}`, { to_users: [toUserId] })).data as { success?: unknown } | null;
  return answer?.success !== false;
}
