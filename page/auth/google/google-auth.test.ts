import { afterEach, describe, expect, it, vi } from "vitest";
import { settings } from "../../core/config";
import {
  INTENT_KEY,
  PKCE_KEY,
  buildGoogleExchange,
  codeChallengeOf,
  randomText,
  rememberAuthReturn,
  startGoogleSignIn,
  takeAuthIntent,
} from "./google-auth";

const BASE64URL = /^[A-Za-z0-9_-]+$/;

const endpoint = "https://accounts.google.com/o/oauth2/v2/auth";

vi.mock("../../core/config", () => ({
  settings: { googleClientId: "", googleDesktopClientId: "", googleAuthEndpoint: "https://accounts.google.com/o/oauth2/v2/auth" },
}));

function withClientIds(web: string, desktop: string) {
  const writable = settings as { googleClientId: string; googleDesktopClientId: string };
  writable.googleClientId = web;
  writable.googleDesktopClientId = desktop;
}

afterEach(() => {
  sessionStorage.clear();
});

describe("random texts", () => {
  it.each([64, 32, 1, 100])("has exactly %i Base64URL characters", (length) => {
    const text = randomText(length);
    expect(text).toHaveLength(length);
    expect(text).toMatch(BASE64URL);
  });

  it("differs between calls", () => {
    expect(randomText(64)).not.toBe(randomText(64));
  });
});

describe("startGoogleSignIn", () => {
  it("builds the authorisation address with its parameters in order and keeps verifier and state", async () => {
    withClientIds("1234567890123-abcdefghijklmnopqrstuvwxyz012345.apps.googleusercontent.com", "");
    const address = new URL(await startGoogleSignIn("web"));
    expect(address.origin + address.pathname).toBe(endpoint);
    expect([...address.searchParams.keys()]).toEqual([
      "client_id",
      "redirect_uri",
      "response_type",
      "scope",
      "code_challenge",
      "code_challenge_method",
      "state",
      "prompt",
    ]);
    const query = address.searchParams;
    expect(query.get("redirect_uri")).toBe(`${window.location.origin}/auth/callback`);
    expect(query.get("response_type")).toBe("code");
    expect(query.get("scope")).toBe("openid email profile");
    expect(query.get("code_challenge_method")).toBe("S256");
    expect(query.get("prompt")).toBe("select_account");

    const stored = JSON.parse(sessionStorage.getItem(PKCE_KEY) ?? "null") as { codeVerifier: string; state: string };
    expect(stored.codeVerifier).toHaveLength(64);
    expect(stored.codeVerifier).toMatch(BASE64URL);
    expect(stored.state).toHaveLength(32);
    expect(query.get("state")).toBe(stored.state);
    const challenge = query.get("code_challenge") ?? "";
    expect(challenge).toHaveLength(43);
    expect(challenge).toBe(await codeChallengeOf(stored.codeVerifier));
  });

  it("uses the deep link as the redirect address inside the shell", async () => {
    withClientIds("", "9876543210987-zyxwvutsrqponmlkjihgfedcba987654.apps.googleusercontent.com");
    const address = new URL(await startGoogleSignIn("desktop"));
    expect(address.searchParams.get("redirect_uri")).toBe("vorn://app/auth/callback");
  });

  it("refuses to start without the platform's client id", async () => {
    withClientIds("", "");
    await expect(startGoogleSignIn("web")).rejects.toThrow("VITE_GOOGLE_CLIENT_ID não configurado");
    expect(sessionStorage.getItem(PKCE_KEY)).toBeNull();
  });
});

describe("buildGoogleExchange", () => {
  it("hands the stored verifier over once", async () => {
    withClientIds("1234567890123-abcdefghijklmnopqrstuvwxyz012345.apps.googleusercontent.com", "");
    const address = new URL(await startGoogleSignIn("web"));
    const state = address.searchParams.get("state") ?? "";
    const { codeVerifier } = JSON.parse(sessionStorage.getItem(PKCE_KEY) ?? "{}") as { codeVerifier: string };

    expect(buildGoogleExchange("web", "the-code", state)).toEqual({
      code: "the-code",
      code_verifier: codeVerifier,
      redirect_uri: `${window.location.origin}/auth/callback`,
      client_id: "1234567890123-abcdefghijklmnopqrstuvwxyz012345.apps.googleusercontent.com",
    });
    expect(() => buildGoogleExchange("web", "the-code", state)).toThrow("Sessão de login com Google expirada");
  });

  it("refuses a different state and still forgets the verifier", async () => {
    withClientIds("1234567890123-abcdefghijklmnopqrstuvwxyz012345.apps.googleusercontent.com", "");
    await startGoogleSignIn("web");
    expect(() => buildGoogleExchange("web", "code", "forged")).toThrow("state inválido no retorno do Google");
    expect(sessionStorage.getItem(PKCE_KEY)).toBeNull();
  });
});

describe("intent", () => {
  it.each([
    ["link", "link"],
    ["login", "login"],
    [null, "login"],
  ] as const)("stored %s reads as %s and is removed", (stored, expected) => {
    if (stored) rememberAuthReturn(stored);
    expect(takeAuthIntent()).toBe(expected);
    expect(sessionStorage.getItem(INTENT_KEY)).toBeNull();
  });
});
