import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { z } from "zod";
import { parseUser, type User } from "../../auth";
import { apiClient, toApiError } from "../../core/api";

/** Every account call fails as an `ApiError` (status 500 and "Erro desconhecido" when the answer says nothing). */
async function call<T>(run: () => Promise<T>): Promise<T> {
  try {
    return await run();
  } catch (failure) {
    throw toApiError(failure, { form: "error" });
  }
}

function userOf(answer: unknown): User | null {
  const body = (answer ?? {}) as Record<string, unknown>;
  return parseUser(body.user ?? body.data);
}

export async function readUser(id: number): Promise<User | null> {
  return call(async () => userOf((await apiClient.get(`/user/${id}`)).data));
}

export interface ProfileUpdate {
  name: string;
  first_name: string;
  last_name: string;
  about: string;
  url: string;
  company: string;
  timezone?: string;
}

export async function updateUser(id: number, update: ProfileUpdate): Promise<void> {
  await call(() => apiClient.put(`/user/${id}`, update));
}

export interface PasswordChange {
  passwordCurrent?: string;
  passwordNew: string;
  logout_others: boolean;
}

export async function changePassword(change: PasswordChange): Promise<void> {
  await call(() => apiClient.put("/user/change-password", change));
}

/** The service's answer to a wrong current password (not a rule, network or server failure). */
export function isWrongCurrentPassword(failure: unknown): boolean {
  const error = (failure as { error?: unknown; status?: unknown } | null) ?? {};
  return error.status === 403 && error.error === "invalid_current_password";
}

export type ContactChannel = "email" | "phone";

export async function requestContactCode(channel: ContactChannel, value: string): Promise<string> {
  return call(async () => {
    const answer = await apiClient.post<{ target?: unknown }>(`user/${channel}/verify-request`, channel === "email" ? { email: value } : { phone: value });
    return typeof answer.data.target === "string" ? answer.data.target : value;
  });
}

export async function confirmContactCode(channel: ContactChannel, code: string): Promise<User | null> {
  return call(async () => userOf((await apiClient.post(`user/${channel}/verify-confirm`, { code })).data));
}

export async function setAvatarColor(companyId: number, color: string): Promise<void> {
  await call(() => apiClient.put(`/user-icon-color/${companyId}`, { color }));
}

const EligibleUser = z.object({ id: z.coerce.number(), name: z.string().catch(""), email: z.string().catch("") });
const LOGO_FIELDS = ["profile_photo_path", "photo", "logo", "image", "avatar", "icon", "picture"] as const;
const Pendency = z
  .object({
    id: z.coerce.number(),
    name: z.string().catch(""),
    blocking: z.boolean().catch(false),
    message: z.string().nullish().catch(null),
    eligible_users: z.array(EligibleUser).catch([]),
  })
  .passthrough();

export interface AccountPendency {
  id: number;
  name: string;
  logo: string | null;
  blocking: boolean;
  message: string | null;
  eligible_users: z.infer<typeof EligibleUser>[];
}

export interface DeletionCheck {
  allowed: boolean;
  pendencies: AccountPendency[];
}

export function parseDeletionCheck(answer: unknown): DeletionCheck {
  const outer = (answer ?? {}) as Record<string, unknown>;
  const body = (outer.data ?? outer) as Record<string, unknown>;
  const raw = Array.isArray(body.pendencies) ? body.pendencies : [];
  const pendencies = raw.flatMap((item) => {
    const parsed = Pendency.safeParse(item);
    if (!parsed.success) return [];
    const record = parsed.data as Record<string, unknown>;
    const logo = LOGO_FIELDS.map((field) => record[field]).find((value): value is string => typeof value === "string" && value !== "") ?? null;
    const { id, name, blocking, message, eligible_users } = parsed.data;
    return [{ id, name, logo, blocking, message: message ?? null, eligible_users }];
  });
  // blocking companies first, the rest in the service's order
  pendencies.sort((a, b) => Number(b.blocking) - Number(a.blocking));
  return { allowed: body.allowed === true, pendencies };
}

export const CAN_DELETE_KEY = ["account", "can-delete"] as const;

export function useDeletionCheck() {
  return useQuery({
    queryKey: CAN_DELETE_KEY,
    queryFn: () => call(async () => parseDeletionCheck((await apiClient.get("account/can-delete")).data)),
  });
}

const messageOf = (answer: unknown) => {
  const message = (answer as { message?: unknown } | null)?.message;
  return typeof message === "string" && message !== "" ? message : null;
};

export function useTransferOwnership() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: ({ enterpriseId, newOwnerId }: { enterpriseId: number; newOwnerId: number }) =>
      call(async () => messageOf((await apiClient.post("account/resolve-issues", { resolutions: [{ enterprise_id: enterpriseId, new_owner_id: newOwnerId }] })).data)),
    onSettled: () => queryClient.invalidateQueries({ queryKey: CAN_DELETE_KEY }),
  });
}

export function useDeleteAccount() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: (password: string | undefined) =>
      call(async () => messageOf((await apiClient.post("account/delete", password === undefined ? {} : { password })).data)),
    onSuccess: () => queryClient.invalidateQueries({ queryKey: CAN_DELETE_KEY }),
  });
}

/** The saved photo: the answer's user, else its `profile_photo_path`. */
export async function uploadProfilePhoto(userId: number, file: File): Promise<{ user: User | null; path: string | null }> {
  return call(async () => {
    const form = new FormData();
    form.append("profile_picture", file);
    const answer = await apiClient.post<Record<string, unknown>>(`/users/update-profile-picture/${userId}`, form);
    const path = typeof answer.data.profile_photo_path === "string" ? answer.data.profile_photo_path : null;
    return { user: userOf(answer.data), path };
  });
}

export async function removeProfilePhoto(userId: number): Promise<void> {
  await call(() => apiClient.delete(`/users/remove-profile-picture/${userId}`));
}
