import { describe, expect, it } from "vitest";
import { DEMO, useTestServer } from "./support.js";

const t = useTestServer();

const owner = DEMO.users.owner.email;

/** Past the 30-second wait between two codes to the same address. */
const afterCooldown = () => t.call("POST", "/api/__test/clock", { body: { advance_seconds: 31 } });

async function requestReset(email: string): Promise<{ code: string; link: string }> {
  await afterCooldown();
  await t.call("POST", "/api/auth/reset-password", { body: { email, lang: "pt-BR" } });
  const [mail] = await t.mailbox(email);
  return { code: mail.code, link: mail.link };
}

describe("password reset", () => {
  it("sends a random 6-character code and a link that carries it", async () => {
    const a = await requestReset(owner);
    expect(a.code).toMatch(/^[2-9A-HJ-NP-Z]{6}$/);
    expect(a.link).toBe(`${t.url}/reset-password?token=${a.code}`);
    const b = await requestReset(owner);
    expect(b.code).not.toBe(a.code);
  });

  it("answers the same for an unknown e-mail and sends nothing", async () => {
    const answer = await t.call("POST", "/api/auth/reset-password", { body: { email: "nobody@demo.vorn.test" } });
    expect(answer.status).toBe(200);
    expect(await t.mailbox("nobody@demo.vorn.test")).toEqual([]);
  });

  it("validates without spending the code, changes the password once, and only the latest code works", async () => {
    const old = await requestReset(owner);
    const { code } = await requestReset(owner);
    expect((await t.call("POST", "/api/auth/reset-password/validate", { body: { token_reset_password: old.code } })).status).toBe(404);
    expect((await t.call("POST", "/api/auth/reset-password/validate", { body: { token_reset_password: code.toLowerCase() } })).status).toBe(200);

    const change = await t.call("POST", "/api/auth/change-password", { body: { token_reset_password: code, password: "novaSenha9" } });
    expect(change.status).toBe(200);
    expect(change.body.seq).toBeGreaterThan(0);
    const again = await t.call("POST", "/api/auth/change-password", { body: { token_reset_password: code, password: "outraSenha9" } });
    expect(again.status).toBe(404);

    expect((await t.call("POST", "/api/auth", { body: { email: owner, password: DEMO.password } })).status).toBe(401);
    expect((await t.call("POST", "/api/auth", { body: { email: owner, password: "novaSenha9" } })).status).toBe(200);
  });

  it("ends the sessions signed in with the old password", async () => {
    const { token } = await t.signIn(owner);
    const { code } = await requestReset(owner);
    await t.call("POST", "/api/auth/change-password", { body: { token_reset_password: code, password: "novaSenha9" } });
    expect((await t.call("GET", "/api/auth/me", { token })).status).toBe(401);
  });

  it("answers 410 for an expired code", async () => {
    const { code } = await requestReset(owner);
    await t.call("POST", "/api/__test/clock", { body: { advance_seconds: 31 * 60 } });
    expect((await t.call("POST", "/api/auth/reset-password/validate", { body: { token_reset_password: code } })).status).toBe(410);
  });

  it("stops answering guesses from a client after ten wrong codes", async () => {
    const { code } = await requestReset(owner);
    for (let i = 0; i < 10; i++) {
      const wrong = await t.call("POST", "/api/auth/reset-password/validate", { body: { token_reset_password: "ZZZZZ" + i } });
      expect(wrong.status).toBe(404);
    }
    const blocked = await t.call("POST", "/api/auth/reset-password/validate", { body: { token_reset_password: code } });
    expect(blocked.status).toBe(429);
  });

  it("refuses a new password shorter than 6 characters and keeps the code", async () => {
    const { code } = await requestReset(owner);
    const short = await t.call("POST", "/api/auth/change-password", { body: { token_reset_password: code, password: "12345" } });
    expect(short.status).toBe(422);
    expect((await t.call("POST", "/api/auth/reset-password/validate", { body: { token_reset_password: code } })).status).toBe(200);
  });
});

describe("e-mail verification", () => {
  const email = DEMO.users.unverified.email;

  async function resend(token: string) {
    await afterCooldown();
    expect((await t.call("POST", "/api/email/verification-notification", { token })).status).toBe(200);
    const [mail] = await t.mailbox(email);
    const [whatsapp] = await t.mailbox("+5511990000005");
    return { emailCode: mail.code as string, link: mail.link as string, phoneCode: whatsapp.code as string };
  }

  it("confirms the account with the e-mail code once; the code is spent", async () => {
    const { token } = await t.signIn(email);
    const { emailCode } = await resend(token);
    expect(emailCode).toMatch(/^\d{6}$/);
    const ok = await t.call("POST", "/api/email/verify-code", { token, body: { code: emailCode } });
    expect(ok.status).toBe(200);
    expect(ok.body).toMatchObject({ verified_via: "email", user: { email, email_verified_at: expect.any(String) } });
    const again = await t.call("POST", "/api/email/verify-code", { token, body: { code: emailCode } });
    expect(again.status).toBe(422);
    expect(again.body.error).toEqual(expect.any(String));
  });

  it("also accepts the WhatsApp code and says so", async () => {
    const { token } = await t.signIn(email);
    const { phoneCode } = await resend(token);
    const ok = await t.call("POST", "/api/email/verify-code", { token, body: { code: phoneCode } });
    expect(ok.body.verified_via).toBe("phone");
  });

  it("kills the code after five wrong guesses", async () => {
    const { token } = await t.signIn(email);
    const { emailCode } = await resend(token);
    const wrong = emailCode === "000000" ? "111111" : "000000";
    const statuses = [];
    for (let i = 0; i < 5; i++) statuses.push((await t.call("POST", "/api/email/verify-code", { token, body: { code: wrong } })).status);
    expect(statuses.at(-1)).toBe(429);
    expect((await t.call("POST", "/api/email/verify-code", { token, body: { code: emailCode } })).status).toBe(429);
  });

  it("signs in and confirms through the e-mailed link exactly once", async () => {
    const { token } = await t.signIn(email);
    const { link } = await resend(token);
    const code = new URL(link).searchParams.get("token");
    const first = await t.call("POST", "/api/auth/exchange-code", { body: { code } });
    expect(first.status).toBe(200);
    expect(first.body.user.email_verified_at).toEqual(expect.any(String));
    expect(first.body.token).toEqual(expect.any(String));
    expect((await t.call("POST", "/api/auth/exchange-code", { body: { code } })).status).toBe(400);
  });

  it("a new sending retires the previous code", async () => {
    const { token } = await t.signIn(email);
    const first = await resend(token);
    const second = await resend(token);
    if (first.emailCode !== second.emailCode) {
      expect((await t.call("POST", "/api/email/verify-code", { token, body: { code: first.emailCode } })).status).toBe(422);
    }
    expect((await t.call("POST", "/api/email/verify-code", { token, body: { code: second.emailCode } })).status).toBe(200);
  });
});

describe("account recovery", () => {
  const email = DEMO.users.deleting.email;

  it("restores an account in its deletion period with the e-mailed code, once", async () => {
    await t.call("POST", "/api/account/request-recovery", { body: { email } });
    const [mail] = await t.mailbox(email);
    const token = mail.code as string;
    expect((await t.call("POST", "/api/account/recover/validate", { body: { email, token: "WRONG1" } })).status).toBe(403);
    expect((await t.call("POST", "/api/account/recover/validate", { body: { email, token } })).status).toBe(200);
    expect((await t.call("POST", "/api/account/recover", { body: { email, token: "WRONG1" } })).status).toBe(400);
    const restored = await t.call("POST", "/api/account/recover", { body: { email, token } });
    expect(restored.status).toBe(200);
    expect(restored.body).toMatchObject({ token: expect.any(String), user: { email, deleted_at: null } });
    // Active again: the same code (and the account) cannot be "recovered" twice.
    expect((await t.call("POST", "/api/account/recover", { body: { email, token } })).status).toBe(400);
    expect((await t.call("POST", "/api/auth", { body: { email, password: DEMO.password } })).status).toBe(200);
  });

  it("restores through the link form (account uuid and token)", async () => {
    await t.call("POST", "/api/account/request-recovery", { body: { email } });
    const [mail] = await t.mailbox(email);
    const [, , uuid, token] = new URL(mail.link).pathname.split("/");
    expect(uuid).toBe(DEMO.users.deleting.uuid);
    expect((await t.call("POST", "/api/account/recover", { body: { uuid, token: "bad" } })).status).toBe(403);
    expect((await t.call("POST", "/api/account/recover", { body: { uuid, token } })).status).toBe(200);
  });

  it("answers 410 once the 30-day period is over", async () => {
    await t.call("POST", "/api/account/request-recovery", { body: { email } });
    const [mail] = await t.mailbox(email);
    await t.call("POST", "/api/__test/clock", { body: { advance_seconds: 26 * 86400 } });
    expect((await t.call("POST", "/api/account/recover", { body: { email, token: mail.code } })).status).toBe(410);
  });
});
