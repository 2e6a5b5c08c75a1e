import { createHash, randomBytes } from "node:crypto";
import { describe, expect, it } from "vitest";
import { DEV_GOOGLE_CLIENT_IDS } from "../src/config.js";
import { DEMO, startTestServer, useTestServer } from "./support.js";

const t = useTestServer();

const advance = (seconds: number) => t.call("POST", "/api/__test/clock", { body: { advance_seconds: seconds } });
const signInAnswer = (email: string, password: string) => t.call("POST", "/api/auth", { body: { email, password } });
const invitation = DEMO.invitation;

/** A self sign-up that never confirms its e-mail; answers its token. */
async function unverifiedAccount(email: string, password = "Tomada123"): Promise<string> {
  expect((await t.call("POST", "/api/user", { body: { name: "Alguém", email, password, phone: "+5511955554444" } })).status).toBe(201);
  return (await t.signIn(email, password)).token;
}

const clientId = DEV_GOOGLE_CLIENT_IDS[0] as string;
const redirectUri = "http://127.0.0.1:5174/auth/callback";

/** Signs in with Google as an address the stand-in provider offers. */
async function googleSignIn(email: string) {
  await t.call("POST", "/api/__test/idp/identities", { body: { email, name: "Pessoa Google" } });
  const verifier = randomBytes(48).toString("base64url").slice(0, 64);
  const form = new URLSearchParams({
    client_id: clientId,
    redirect_uri: redirectUri,
    response_type: "code",
    code_challenge: createHash("sha256").update(verifier).digest("base64url"),
    code_challenge_method: "S256",
    state: "s",
    email,
    action: "approve",
  });
  const back = await fetch(`${t.url}/o/oauth2/v2/auth`, {
    method: "POST",
    headers: { "Content-Type": "application/x-www-form-urlencoded" },
    body: form.toString(),
    redirect: "manual",
  });
  const code = new URL(back.headers.get("location") ?? "").searchParams.get("code");
  return t.call("POST", "/api/auth/social/google", { body: { code, code_verifier: verifier, redirect_uri: redirectUri, client_id: clientId } });
}

describe("invitations need a proved address", () => {
  it("an account that signed up with the invited address but never confirmed it cannot see or accept the invitation", async () => {
    const token = await unverifiedAccount(invitation.email);
    const all = await t.call("GET", "/api/users/all-enterprises", { token });
    expect(all.body.data.pending_invites.data).toEqual([]);
    const accept = await t.call("POST", `/api/users/accept-invite/${invitation.uuid}`, { token });
    expect([accept.status, accept.body.email_unverified]).toEqual([403, true]);

    // Once the e-mail code comes back, the same account accepts.
    const [mail] = await t.mailbox(invitation.email);
    expect((await t.call("POST", "/api/email/verify-code", { token, body: { code: mail.code } })).status).toBe(200);
    expect((await t.call("POST", `/api/users/accept-invite/${invitation.uuid}`, { token })).status).toBe(200);
  });

  it("a WhatsApp code activates the account but does not prove the e-mail", async () => {
    const token = await unverifiedAccount(invitation.email);
    const [whatsapp] = await t.mailbox("+5511955554444");
    const verified = await t.call("POST", "/api/email/verify-code", { token, body: { code: whatsapp.code } });
    expect(verified.body).toMatchObject({ verified_via: "phone", user: { email_confirmed: false, phone_verified_at: expect.any(String) } });
    expect(verified.body.user.email_verified_at).toEqual(expect.any(String));
    expect((await t.call("POST", `/api/users/accept-invite/${invitation.uuid}`, { token })).status).toBe(403);
  });

  it("changing the e-mail to an invited address asks for the password and leaves it unproved", async () => {
    const { token } = await t.signIn(DEMO.users.member.email);
    const without = await t.call("PUT", "/api/user/email", { token, body: { email: invitation.email } });
    expect(without.status).toBe(403);
    const wrong = await t.call("PUT", "/api/user/email", { token, body: { email: invitation.email, current_password: "Errada123" } });
    expect(wrong.status).toBe(403);
    const changed = await t.call("PUT", "/api/user/email", { token, body: { email: invitation.email, current_password: DEMO.password } });
    expect(changed.status).toBe(200);
    expect(changed.body.user.email_confirmed).toBe(false);
    expect((await t.call("POST", `/api/users/accept-invite/${invitation.uuid}`, { token })).status).toBe(403);
  });

  it("sign-up with an invitation and an existing account's e-mail adds nobody to the company", async () => {
    const { token } = await t.signIn(DEMO.users.owner.email);
    const invited = await t.call("POST", "/api/onboarding/members/invite", {
      token,
      headers: { "X-Enterprise-Id": DEMO.enterprise.uuid },
      body: { invites: [{ email: DEMO.users.unverified.email, role: "manager" }] },
    });
    const uuid = invited.body.data[0].uuid as string;
    const answer = await t.call("POST", "/api/user", {
      body: { name: "Intrusa", email: DEMO.users.unverified.email, password: "Qualquer123", token: uuid },
    });
    expect(answer.status).toBe(422);
    expect(answer.body.error.fields[0].field).toBe("email");
    const victim = (await t.signIn(DEMO.users.unverified.email)).body.user;
    expect(victim.current_enterprise).toBeNull();
    const all = await t.call("GET", "/api/users/all-enterprises", { token: (await t.signIn(DEMO.users.unverified.email)).token });
    expect(all.body.data.enterprises.data).toEqual([]);
  });
});

describe("Google sign-in and accounts nobody proved", () => {
  it("takes over an account whose e-mail was never confirmed: its password goes and its sessions end", async () => {
    const email = "vitima@demo.vorn.test";
    const squatter = await unverifiedAccount(email, "Invasor123");
    const google = await googleSignIn(email);
    expect(google.status).toBe(200);
    expect(google.body.user).toMatchObject({ email, password_set: false, email_confirmed: true, social_providers: ["google"] });
    expect((await t.call("GET", "/api/auth/me", { token: squatter })).status).toBe(401);
    expect((await signInAnswer(email, "Invasor123")).body.code).toBe("social_login_required");
    expect((await t.call("GET", "/api/auth/me", { token: google.body.token })).status).toBe(200);
  });

  it("links to an account whose e-mail is confirmed and leaves its password and sessions alone", async () => {
    const { token } = await t.signIn(DEMO.users.member.email);
    const google = await googleSignIn(DEMO.users.member.email);
    expect(google.body.user).toMatchObject({ password_set: true, social_providers: ["google"] });
    expect((await t.call("GET", "/api/auth/me", { token })).status).toBe(200);
    expect((await signInAnswer(DEMO.users.member.email, DEMO.password)).status).toBe(200);
  });
});

describe("the stand-in identity provider", () => {
  const authorizeQuery = new URLSearchParams({
    client_id: clientId,
    redirect_uri: redirectUri,
    response_type: "code",
    code_challenge: "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM",
    code_challenge_method: "S256",
    state: "s",
  });
  const approve = (base: string, email: string) =>
    fetch(`${base}/o/oauth2/v2/auth`, {
      method: "POST",
      headers: { "Content-Type": "application/x-www-form-urlencoded" },
      body: new URLSearchParams({ ...Object.fromEntries(authorizeQuery), email, action: "approve" }).toString(),
      redirect: "manual",
    });

  it("outside test mode offers only the demo and configured accounts and signs in as nothing else", async () => {
    const plain = await startTestServer({ testMode: false, idpIdentities: ["ana@empresa.test=Ana Souza"] });
    try {
      const page = await (await fetch(`${plain.url}/o/oauth2/v2/auth?${authorizeQuery}`)).text();
      expect(page).toContain(DEMO.googleIdentity.email);
      expect(page).toContain("Ana Souza &lt;ana@empresa.test&gt;");
      expect(page).not.toContain('type="email"');
      expect((await approve(plain.url, DEMO.users.owner.email)).status).toBe(400);
      expect((await approve(plain.url, "ana@empresa.test")).status).toBe(302);
      // What someone tried before is not listed to the next visitor.
      expect(await (await fetch(`${plain.url}/o/oauth2/v2/auth?${authorizeQuery}`)).text()).not.toContain(DEMO.users.owner.email);
    } finally {
      await plain.stop();
    }
  });

  it("in test mode offers the accounts a test added", async () => {
    expect((await approve(t.url, "nova.google@demo.vorn.test")).status).toBe(400);
    await t.call("POST", "/api/__test/idp/identities", { body: { email: "nova.google@demo.vorn.test" } });
    expect((await approve(t.url, "nova.google@demo.vorn.test")).status).toBe(302);
  });
});

describe("password sign-in limits", () => {
  const email = DEMO.users.member.email;

  it("after five wrong passwords the account waits out the window, then the right password works", async () => {
    for (let i = 0; i < 5; i++) expect((await signInAnswer(email, `Errada${i}00`)).status).toBe(401);
    const blocked = await signInAnswer(email, DEMO.password);
    expect(blocked.status).toBe(429);
    expect(blocked.body).toMatchObject({ message: expect.stringContaining("Muitas tentativas"), retry_after: expect.any(Number) });
    await advance(15 * 60 + 1);
    expect((await signInAnswer(email, DEMO.password)).status).toBe(200);
  });

  it("limits one client over many accounts", async () => {
    for (let i = 0; i < 20; i++) await signInAnswer(`ninguem${i}@demo.vorn.test`, "Errada123");
    expect((await signInAnswer(DEMO.users.owner.email, DEMO.password)).status).toBe(429);
  });

  it("answers an unknown address exactly as a wrong password", async () => {
    const unknown = await signInAnswer("ninguem@demo.vorn.test", "Errada123");
    const wrong = await signInAnswer(email, "Errada123");
    expect([unknown.status, unknown.body]).toEqual([wrong.status, wrong.body]);
  });
});

describe("recovery answers", () => {
  it.each([
    ["an unknown address", "ninguem@demo.vorn.test"],
    ["an active account", DEMO.users.owner.email],
  ])("answer %s as a wrong code", async (_what, email) => {
    const validate = await t.call("POST", "/api/account/recover/validate", { body: { email, token: "ABC234" } });
    const recover = await t.call("POST", "/api/account/recover", { body: { email, token: "ABC234" } });
    expect([validate.status, validate.body.message, recover.status]).toEqual([403, "Código inválido.", 400]);
  });
});

describe("code sendings", () => {
  it.each([
    ["password reset", "/api/auth/reset-password"],
    ["account recovery", "/api/account/request-recovery"],
  ])("%s: one code per address each 30 seconds, known or not", async (_what, path) => {
    for (const email of [DEMO.users.owner.email, "ninguem@demo.vorn.test"]) {
      expect((await t.call("POST", path, { body: { email } })).status).toBe(200);
      const again = await t.call("POST", path, { body: { email } });
      expect([again.status, again.body.retry_after]).toEqual([429, 30]);
    }
    await advance(31);
    expect((await t.call("POST", path, { body: { email: DEMO.users.owner.email } })).status).toBe(200);
  });

  it("verification resends wait 30 seconds", async () => {
    const { token } = await t.signIn(DEMO.users.unverified.email);
    expect((await t.call("POST", "/api/email/verification-notification", { token })).status).toBe(200);
    expect((await t.call("POST", "/api/email/verification-notification", { token })).status).toBe(429);
    await advance(31);
    expect((await t.call("POST", "/api/email/verification-notification", { token })).status).toBe(200);
  });

  it("one client asks for at most ten codes in a quarter of an hour", async () => {
    for (let i = 0; i < 10; i++) {
      expect((await t.call("POST", "/api/auth/reset-password", { body: { email: `pessoa${i}@demo.vorn.test` } })).status).toBe(200);
    }
    expect((await t.call("POST", "/api/auth/reset-password", { body: { email: "outra@demo.vorn.test" } })).status).toBe(429);
  });
});

describe("sessions", () => {
  it("sign-out ends the token's session on the service", async () => {
    const { token } = await t.signIn(DEMO.users.owner.email);
    expect((await t.call("POST", "/api/auth/logout", { token })).status).toBe(200);
    expect((await t.call("GET", "/api/auth/me", { token })).status).toBe(401);
  });

  it("lists the account's sessions and ends another one", async () => {
    const laptop = await t.signIn(DEMO.users.owner.email);
    const phone = await t.signIn(DEMO.users.owner.email);
    const list = await t.call("GET", "/api/user-sessions", { token: laptop.token });
    expect(list.body.data.map((s: any) => [s.id, s.current])).toEqual([
      [phone.body.user_session.id, false],
      [laptop.body.user_session.id, true],
    ]);
    const stranger = (await t.signIn(DEMO.users.member.email)).token;
    expect((await t.call("DELETE", `/api/user-sessions/${phone.body.user_session.id}`, { token: stranger })).status).toBe(404);
    expect((await t.call("DELETE", `/api/user-sessions/${phone.body.user_session.id}`, { token: laptop.token })).status).toBe(200);
    expect((await t.call("GET", "/api/auth/me", { token: phone.token })).status).toBe(401);
    expect((await t.call("GET", "/api/auth/me", { token: laptop.token })).status).toBe(200);
  });
});
