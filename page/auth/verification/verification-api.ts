import { apiClient, apiErrorData, isCallFailure } from "../../core/api";
import { parseUser, type User } from "../types";

export interface VerifiedAnswer {
  user: User | null;
  verified_via: "email" | "phone";
}

/** The `error` text of a failed call's answer body, when it has one. */
export function bodyErrorText(failure: unknown): string | null {
  if (!isCallFailure(failure)) return null;
  const error = (apiErrorData(failure) as { error?: unknown } | undefined)?.error;
  return typeof error === "string" && error !== "" ? error : null;
}

export const verificationApi = {
  async resend(): Promise<void> {
    await apiClient.post("email/verification-notification");
  },
  async verifyCode(code: string): Promise<VerifiedAnswer> {
    const answer = await apiClient.post<{ user?: unknown; verified_via?: unknown }>("email/verify-code", { code });
    return { user: parseUser(answer.data?.user), verified_via: answer.data?.verified_via === "phone" ? "phone" : "email" };
  },
  /** The service asks for the account's password before it moves the sign-in to another address. */
  async updateEmail(email: string, currentPassword: string): Promise<void> {
    await apiClient.put("user/email", { email, current_password: currentPassword });
  },
  async updatePhone(phone: string): Promise<void> {
    await apiClient.put("user/phone", { phone });
  },
  async fetchCurrentUser(id: number): Promise<User | null> {
    const answer = await apiClient.get<{ user?: unknown }>(`user/${id}`);
    return parseUser(answer.data?.user);
  },
};

/** The context user overlaid with a returned one; presence stays the context's own. */
export function mergeUser(current: User | null, returned: User): User {
  if (!current) return returned;
  const merged: User = { ...current, ...returned };
  if (current.status) merged.status = current.status;
  return merged;
}
