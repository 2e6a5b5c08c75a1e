import { getSessionJson, getSessionItem, removeSessionItem, setSessionItem } from "../../core/api";
import { settings } from "../../core/config";
import type { GoogleExchange } from "../api/auth-api";
import type { AppPlatform } from "../platform";

export const PKCE_KEY = "google_oauth_pkce";
export const INTENT_KEY = "google_oauth_intent";
export const DESKTOP_REDIRECT_URI = "vorn://app/auth/callback";

export type AuthIntent = "login" | "link";

function base64Url(bytes: Uint8Array): string {
  let binary = "";
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

/** n random bytes from the platform's generator, Base64URL, cut to n characters. */
export function randomText(length: number): string {
  const bytes = new Uint8Array(length);
  crypto.getRandomValues(bytes);
  return base64Url(bytes).slice(0, length);
}

export async function codeChallengeOf(verifier: string): Promise<string> {
  const digest = await crypto.subtle.digest("SHA-256", new TextEncoder().encode(verifier));
  return base64Url(new Uint8Array(digest));
}

export function redirectUriFor(platform: AppPlatform): string {
  return platform === "desktop" ? DESKTOP_REDIRECT_URI : `${window.location.origin}/auth/callback`;
}

function clientIdFor(platform: AppPlatform): string {
  const [name, value] =
    platform === "desktop"
      ? ["VITE_GOOGLE_DESKTOP_CLIENT_ID", settings.googleDesktopClientId]
      : ["VITE_GOOGLE_CLIENT_ID", settings.googleClientId];
  if (!value) throw new Error(`${name} não configurado`);
  return value;
}

export function rememberAuthReturn(intent: AuthIntent): void {
  setSessionItem(INTENT_KEY, intent);
}

/** Reads and forgets the flow's intent; a missing one means a sign-in. */
export function takeAuthIntent(): AuthIntent {
  const intent = getSessionItem(INTENT_KEY);
  removeSessionItem(INTENT_KEY);
  return intent === "link" ? "link" : "login";
}

/** Builds Google's authorisation address and keeps the verifier and state for the callback. */
export async function startGoogleSignIn(platform: AppPlatform): Promise<string> {
  const clientId = clientIdFor(platform);
  const codeVerifier = randomText(64);
  const challenge = await codeChallengeOf(codeVerifier);
  const state = randomText(32);
  setSessionItem(PKCE_KEY, JSON.stringify({ codeVerifier, state }));
  const query = new URLSearchParams([
    ["client_id", clientId],
    ["redirect_uri", redirectUriFor(platform)],
    ["response_type", "code"],
    ["scope", "openid email profile"],
    ["code_challenge", challenge],
    ["code_challenge_method", "S256"],
    ["state", state],
    ["prompt", "select_account"],
  ]);
  return `${settings.googleAuthEndpoint}?${query.toString()}`;
}

/** The exchange payload of a callback; the stored verifier is consumed whatever the outcome. */
export function buildGoogleExchange(platform: AppPlatform, code: string, state: string): GoogleExchange {
  const stored = getSessionJson<{ codeVerifier?: unknown; state?: unknown }>(PKCE_KEY);
  removeSessionItem(PKCE_KEY);
  if (!stored || typeof stored.codeVerifier !== "string" || typeof stored.state !== "string") {
    throw new Error("Sessão de login com Google expirada");
  }
  if (stored.state !== state) throw new Error("state inválido no retorno do Google");
  return {
    code,
    code_verifier: stored.codeVerifier,
    redirect_uri: redirectUriFor(platform),
    client_id: clientIdFor(platform),
  };
}
