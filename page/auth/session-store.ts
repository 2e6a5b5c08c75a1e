import { getLocalItem, getSessionItem, removeLocalItem, setLocalItem, setSessionItem } from "../core/api";
import { parseUser, type AuthPreferences, type AuthRole, type AuthSession, type User } from "./types";

// Texts some older builds wrote in place of a missing value.
function storedJson(text: string | null): unknown {
  if (text === null || text === "" || text === "undefined" || text === "null") return null;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return null;
  }
}

export function readStoredUser(): User | null {
  return parseUser(storedJson(getLocalItem("user")));
}

export function readStoredToken(): string | null {
  const token = getLocalItem("token");
  return token ? token : null;
}

/** Whether this device holds a session (a user and its token) from an earlier start. */
export function hasStoredSession(): boolean {
  return readStoredUser() !== null && readStoredToken() !== null;
}

export function readStoredRole(): AuthRole | null {
  const role = storedJson(getSessionItem("role"));
  return typeof role === "string" || (role !== null && typeof role === "object") ? (role as AuthRole) : null;
}

export function readStoredUserSessionId(): number | null {
  const text = getLocalItem("user_session_id");
  if (!text) return null;
  const id = Number(text);
  return Number.isFinite(id) ? id : null;
}

export function storeUserSessionId(id: number): void {
  setLocalItem("user_session_id", String(id));
}

export function storeUser(user: User): void {
  setLocalItem("user", JSON.stringify(user));
}

/** The language code of a preference as the translations store it: pt_BR becomes pt-BR. */
export function languageFromPreference(language: string): string {
  return language.replace("_", "-");
}

export function storePreferences(preferences: AuthPreferences): void {
  if (preferences.desktop_theme) setLocalItem("theme", preferences.desktop_theme);
  if (preferences.language) setLocalItem("i18nextLng", languageFromPreference(preferences.language));
}

/**
 * Forgets the ended session's credentials at once, ahead of the full clear of
 * the local data: a reload in between must not bring the session back.
 */
export function forgetStoredSession(): void {
  removeLocalItem("token");
  removeLocalItem("user");
}

/** Writes a new session into the browser storage. */
export function storeSession(session: AuthSession): void {
  if (session.user_session?.id != null) storeUserSessionId(session.user_session.id);
  removeLocalItem("messageLogout");
  storeUser(session.user);
  setLocalItem("token", session.token);
  setSessionItem("role", JSON.stringify(session.role));
  setLocalItem("permissions", JSON.stringify(session.permissions));
  if (session.preferences) storePreferences(session.preferences);
}
