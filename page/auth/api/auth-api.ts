import { apiClient, apiErrorData, apiErrorStatus, isCallFailure, toApiError } from "../../core/api";
import { settings } from "../../core/config";
import { serviceLanguage } from "../../core/translations/language-choice";
import { appPlatform } from "../platform";
import { parseAuthSession, parseSessionUser, type AuthRole, type AuthSession, type SessionUser } from "../types";

const platformHeader = () => ({ "X-App-Platform": appPlatform });

export interface PasswordCredentials {
  email: string;
  password: string;
  invite?: string;
  lang?: string;
}

/** The four fields the service needs to finish a Google authorisation-code exchange. */
export interface GoogleExchange {
  code: string;
  code_verifier: string;
  redirect_uri: string;
  client_id: string;
}

/** Status of a failed call, or undefined when no answer came. */
export function failureStatus(failure: unknown): number | undefined {
  return isCallFailure(failure) ? apiErrorStatus(failure) : undefined;
}

/** Body of a failed call's answer, when it is an object. */
export function failureBody(failure: unknown): Record<string, unknown> | undefined {
  if (!isCallFailure(failure)) return undefined;
  const data = apiErrorData(failure);
  return data !== null && typeof data === "object" && !Array.isArray(data) ? (data as Record<string, unknown>) : undefined;
}

// Raw calls: a failure reaches the caller as the transport error.

export async function loginWithPassword(credentials: PasswordCredentials): Promise<AuthSession> {
  const body: Record<string, string> = {
    email: credentials.email,
    password: credentials.password,
    lang: credentials.lang ?? serviceLanguage(),
  };
  if (credentials.invite) body.invite = credentials.invite;
  const answer = await apiClient.post("/auth", body, {
    withCredentials: true,
    headers: { ...platformHeader(), "X-App-Version": settings.appVersion },
  });
  return parseAuthSession(answer.data);
}

export async function fetchSessionUser(): Promise<SessionUser> {
  const answer = await apiClient.get("/auth/me", { headers: platformHeader(), firstScreen: true });
  return parseSessionUser(answer.data);
}

function sessionIdOf(data: unknown): number | null {
  const id = (data as { data?: { id?: unknown } } | null)?.data?.id;
  return typeof id === "number" ? id : null;
}

/** The id of this device's sign-in record on the service, created when missing; null on failure. */
export async function ensureUserSession(): Promise<number | null> {
  try {
    const answer = await apiClient.get("/user-session", { headers: platformHeader() });
    return sessionIdOf(answer.data);
  } catch (failure) {
    if (failureStatus(failure) !== 404) return null;
  }
  try {
    const created = await apiClient.post("/user-session", {}, { headers: platformHeader() });
    return sessionIdOf(created.data);
  } catch {
    return null;
  }
}

export async function registerWithToken(body: { name: string; email: string; password: string; token: string }): Promise<void> {
  await apiClient.post("/user", body);
}

export async function requestPasswordReset(email: string): Promise<void> {
  await apiClient.post("/auth/reset-password", { email, lang: serviceLanguage() });
}

export async function validateResetCode(code: string): Promise<void> {
  await apiClient.post("/auth/reset-password/validate", { token_reset_password: code });
}

export async function changePasswordWithCode(code: string, password: string): Promise<void> {
  await apiClient.post("/auth/change-password", { token_reset_password: code, password });
}

export async function fetchCompanyRole(enterpriseId: string): Promise<AuthRole | null> {
  const answer = await apiClient.get<{ role?: AuthRole }>("/auth/permission", { params: { enterprise_id: enterpriseId } });
  return answer.data?.role ?? null;
}

// authService: failures are rethrown as ApiError in the form each call's service uses.

async function normalised<T>(call: () => Promise<T>, form: "error" | "social"): Promise<T> {
  try {
    return await call();
  } catch (failure) {
    throw toApiError(failure, { form });
  }
}

export const authService = {
  register: (body: Record<string, unknown>) =>
    normalised(async () => {
      const lang = typeof body.lang === "string" && body.lang !== "" ? body.lang : serviceLanguage();
      const answer = await apiClient.post("/user", { ...body, lang });
      return answer.data as unknown;
    }, "error"),
  exchangeCode: (code: string) =>
    normalised(async () => parseAuthSession((await apiClient.post("/auth/exchange-code", { code })).data), "error"),
  /** Ends the session on the service; the token is passed because the page forgets it at once. */
  logout: (token: string) =>
    normalised(async () => {
      await apiClient.post("/auth/logout", undefined, { headers: { Authorization: `Bearer ${token}` } });
    }, "error"),
  loginWithGoogle: (payload: GoogleExchange) =>
    normalised(async () => parseAuthSession((await apiClient.post("/auth/social/google", payload)).data), "social"),
  linkSocialProvider: (provider: string, payload: GoogleExchange) =>
    normalised(async () => {
      await apiClient.post(`/auth/social/${encodeURIComponent(provider)}/link`, payload);
    }, "social"),
  disconnectSocialProvider: (provider: string) =>
    normalised(async () => {
      await apiClient.delete(`/auth/social/${encodeURIComponent(provider)}`);
    }, "social"),
};
