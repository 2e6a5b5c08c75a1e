import { apiErrorData, apiErrorStatus } from "../../core/api";
import type { AdminApiClient } from "./admin-api-client";

/** The staff member as the service describes them; the back office reads the names and what the avatar draws. */
export interface AdminUser {
  id?: number;
  name?: string;
  email?: string;
  color?: string | null;
  profile_picture?: string | null;
  [field: string]: unknown;
}

export interface AdminLoginResponse {
  token: string;
  expires_at: string;
  user: AdminUser;
}

export interface AdminCredentials {
  email: string;
  password: string;
}

/** A refused sign-in as the sign-in page shows it. */
export interface AdminLoginError {
  status: number;
  message: string;
}

const record = (value: unknown): Record<string, unknown> => (value && typeof value === "object" ? (value as Record<string, unknown>) : {});

export function parseAdminUser(value: unknown): AdminUser {
  const raw = record(value);
  return { ...raw, name: typeof raw.name === "string" ? raw.name : undefined, email: typeof raw.email === "string" ? raw.email : undefined };
}

export function parseLoginResponse(value: unknown): AdminLoginResponse {
  const raw = record(value);
  if (typeof raw.token !== "string" || raw.token === "") throw new Error("sign-in answer without a token");
  return { token: raw.token, expires_at: typeof raw.expires_at === "string" ? raw.expires_at : "", user: parseAdminUser(raw.user) };
}

const MESSAGE_BY_STATUS: Record<number, string> = {
  401: "Credenciais inválidas.",
  403: "Acesso restrito a administradores.",
};

/** The service's status and message, else the text for its status; no answer at all counts as 500. */
export function loginErrorOf(failure: unknown): AdminLoginError {
  const status = apiErrorStatus(failure) ?? 500;
  const message = record(apiErrorData(failure)).message;
  return { status, message: typeof message === "string" && message !== "" ? message : (MESSAGE_BY_STATUS[status] ?? "Não foi possível entrar no painel.") };
}

export function createAdminAuthApi(client: AdminApiClient) {
  return {
    async login(credentials: AdminCredentials): Promise<AdminLoginResponse> {
      return parseLoginResponse((await client.post("/admin/auth/login", credentials)).data);
    },
    async logout(): Promise<void> {
      await client.post("/admin/auth/logout");
    },
    async me(): Promise<{ user: AdminUser }> {
      return { user: parseAdminUser(record((await client.get("/admin/auth/me")).data).user) };
    },
  };
}

export type AdminAuthApi = ReturnType<typeof createAdminAuthApi>;
