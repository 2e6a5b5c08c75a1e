import { createHash, randomBytes } from "node:crypto";
import { describe, expect, it } from "vitest";
import { DEV_GOOGLE_CLIENT_IDS } from "../src/config.js";
import { DEMO, useTestServer } from "./support.js";

const t = useTestServer();

const clientId = DEV_GOOGLE_CLIENT_IDS[0] as string;
const redirectUri = "http://127.0.0.1:5174/auth/callback";

/** Runs the browser part of the flow: the authorisation page, then choosing one of its accounts (added first). */
async function authorise(email: string, name = "Pessoa Google") {
  expect((await t.call("POST", "/api/__test/idp/identities", { body: { email, name } })).status).toBe(201);
  const verifier = randomBytes(48).toString("base64url").slice(0, 64);
  const challenge = createHash("sha256").update(verifier).digest("base64url");
  const query = new URLSearchParams({
    client_id: clientId,
    redirect_uri: redirectUri,
    response_type: "code",
    scope: "openid email profile",
    code_challenge: challenge,
    code_challenge_method: "S256",
    state: "state-123",
    prompt: "select_account",
  });
  const pageAnswer = await fetch(`${t.url}/o/oauth2/v2/auth?${query}`);
  expect(pageAnswer.status).toBe(200);
  expect(await pageAnswer.text()).toContain("Escolha uma conta");
  const approve = new URLSearchParams({ ...Object.fromEntries(query), email, action: "approve" });
  const back = await fetch(`${t.url}/o/oauth2/v2/auth`, {
    method: "POST",
    headers: { "Content-Type": "application/x-www-form-urlencoded" },
    body: approve.toString(),
    redirect: "manual",
  });
  expect(back.status).toBe(302);
  const location = new URL(back.headers.get("location") ?? "");
  expect(location.origin + location.pathname).toBe(redirectUri);
  expect(location.searchParams.get("state")).toBe("state-123");
  return { code: location.searchParams.get("code") ?? "", verifier };
}

describe("Google sign-in through the stand-in identity provider", () => {
  it("signs in a new person with a verified account and no password", async () => {
    const { code, verifier } = await authorise(DEMO.googleIdentity.email, DEMO.googleIdentity.name);
    const answer = await t.call("POST", "/api/auth/social/google", {
      body: { code, code_verifier: verifier, redirect_uri: redirectUri, client_id: clientId },
    });
    expect(answer.status).toBe(200);
    expect(answer.body.user).toMatchObject({
      email: DEMO.googleIdentity.email,
      password_set: false,
      social_providers: ["google"],
      email_verified_at: expect.any(String),
    });
    // That account now signs in only with Google.
    const password = await t.call("POST", "/api/auth", { body: { email: DEMO.googleIdentity.email, password: "whatever1" } });
    expect([password.status, password.body.code]).toEqual([409, "social_login_required"]);
  });

  it.each([
    ["a verifier that does not match the challenge", (v: string) => ({ code_verifier: v.slice(1) + "A" })],
    ["another redirect address", () => ({ redirect_uri: "http://127.0.0.1:9999/auth/callback" })],
    ["another client id", () => ({ client_id: DEV_GOOGLE_CLIENT_IDS[1] })],
  ])("refuses %s and spends the code", async (_what, change) => {
    const { code, verifier } = await authorise("someone@demo.vorn.test");
    const base = { code, code_verifier: verifier, redirect_uri: redirectUri, client_id: clientId };
    const wrong = await t.call("POST", "/api/auth/social/google", { body: { ...base, ...change(verifier) } });
    expect(wrong.status).toBe(422);
    expect(wrong.body.errors.provider[0]).toEqual(expect.any(String));
    expect((await t.call("POST", "/api/auth/social/google", { body: base })).status).toBe(422);
  });

  it("does not redirect to an unregistered address", async () => {
    const query = new URLSearchParams({
      client_id: clientId,
      redirect_uri: "https://evil.example/auth/callback",
      response_type: "code",
      code_challenge: "a".repeat(43),
      code_challenge_method: "S256",
      state: "s",
    });
    const answer = await fetch(`${t.url}/o/oauth2/v2/auth?${query}`, { redirect: "manual" });
    expect(answer.status).toBe(400);
  });

  it("links Google to the signed-in account, and unlinking needs a password on the account", async () => {
    const { token } = await t.signIn(DEMO.users.member.email);
    const { code, verifier } = await authorise("member.google@demo.vorn.test");
    const linked = await t.call("POST", "/api/auth/social/google/link", {
      token,
      body: { code, code_verifier: verifier, redirect_uri: redirectUri, client_id: clientId },
    });
    expect(linked.body.user.social_providers).toEqual(["google"]);
    const unlinked = await t.call("DELETE", "/api/auth/social/google", { token });
    expect(unlinked.body.user.social_providers).toEqual([]);
  });

  it("hands an account in its deletion period over to recovery", async () => {
    const { code, verifier } = await authorise(DEMO.users.deleting.email);
    const answer = await t.call("POST", "/api/auth/social/google", {
      body: { code, code_verifier: verifier, redirect_uri: redirectUri, client_id: clientId },
    });
    expect(answer.status).toBe(403);
    expect(answer.body).toMatchObject({ can_recover: true, email: DEMO.users.deleting.email, deleted_at: expect.any(String) });
  });
});
