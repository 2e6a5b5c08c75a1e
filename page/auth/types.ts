/** The signed-in person as the service sends it; other fields pass unchanged. */
export interface User {
  id: number;
  name: string;
  email: string;
  email_verified_at: string | null;
  phone?: string | null;
  timezone?: string | null;
  color?: string | null;
  profile_picture?: string | null;
  status?: string | null;
  away_type?: string | null;
  dnd?: boolean;
  [field: string]: unknown;
}

/** A role as the service reports it: a name, or an object with `role_name`. */
export type AuthRole = string | { role_name?: string; [field: string]: unknown };

export interface AuthPreferences {
  desktop_theme?: string | null;
  language?: string | null;
}

export interface InvitedEnterprise {
  id: number;
  uuid: string;
  name: string;
}

/** What every sign-in call answers and the page stores. */
export interface AuthSession {
  token: string;
  user: User;
  role: AuthRole | null;
  permissions: unknown[];
  user_session?: { id: number } | null;
  preferences?: AuthPreferences | null;
  invite_accepted?: boolean;
  invited_enterprise?: InvitedEnterprise | null;
}

export interface Presence {
  status?: string | null;
  away_type?: string | null;
  dnd?: boolean | null;
}

/** GET /auth/me with its three extra members split off. */
export interface SessionUser {
  user: User;
  preferences?: AuthPreferences;
  presence?: Presence;
  features?: { notif_escalation_enabled?: boolean };
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === "object" && !Array.isArray(value);
}

/** A user record, or null when the value is not one. */
export function parseUser(value: unknown): User | null {
  if (!isRecord(value)) return null;
  if (typeof value.id !== "number" && typeof value.id !== "string") return null;
  return {
    ...value,
    id: Number(value.id),
    name: typeof value.name === "string" ? value.name : "",
    email: typeof value.email === "string" ? value.email : "",
    email_verified_at: typeof value.email_verified_at === "string" && value.email_verified_at !== "" ? value.email_verified_at : null,
  } as User;
}

function parsePreferences(value: unknown): AuthPreferences | undefined {
  if (!isRecord(value)) return undefined;
  return {
    desktop_theme: typeof value.desktop_theme === "string" ? value.desktop_theme : null,
    language: typeof value.language === "string" ? value.language : null,
  };
}

function parseInvitedEnterprise(value: unknown): InvitedEnterprise | null {
  if (!isRecord(value) || typeof value.uuid !== "string") return null;
  return { id: Number(value.id), uuid: value.uuid, name: typeof value.name === "string" ? value.name : "" };
}

/** Parses a sign-in answer once at the edge. */
export function parseAuthSession(value: unknown): AuthSession {
  if (!isRecord(value) || typeof value.token !== "string" || value.token === "") {
    throw new Error("Resposta de login inválida");
  }
  const user = parseUser(value.user);
  if (!user) throw new Error("Resposta de login inválida");
  const session = isRecord(value.user_session) && typeof value.user_session.id === "number" ? { id: value.user_session.id } : null;
  return {
    token: value.token,
    user,
    role: (typeof value.role === "string" || isRecord(value.role) ? value.role : null) as AuthRole | null,
    permissions: Array.isArray(value.permissions) ? value.permissions : [],
    user_session: session,
    preferences: parsePreferences(value.preferences) ?? null,
    invite_accepted: value.invite_accepted === true,
    invited_enterprise: parseInvitedEnterprise(value.invited_enterprise),
  };
}

/** Parses GET /auth/me. */
export function parseSessionUser(value: unknown): SessionUser {
  const user = parseUser(value);
  if (!user || !isRecord(value)) throw new Error("Resposta de usuário inválida");
  const { preferences, presence, features, ...rest } = user as User & Record<string, unknown>;
  const result: SessionUser = { user: rest as User };
  const prefs = parsePreferences(preferences);
  if (prefs) result.preferences = prefs;
  if (isRecord(presence)) {
    result.presence = {
      status: typeof presence.status === "string" ? presence.status : undefined,
      away_type: typeof presence.away_type === "string" ? presence.away_type : presence.away_type === null ? null : undefined,
      dnd: typeof presence.dnd === "boolean" ? presence.dnd : undefined,
    };
  }
  if (isRecord(features)) {
    result.features = { notif_escalation_enabled: features.notif_escalation_enabled === true };
  }
  return result;
}
