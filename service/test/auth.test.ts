import { describe, expect, it } from "vitest";
import { DEMO, useTestServer } from "./support.js";

const t = useTestServer({ reset: false });

describe("sign-in", () => {
  it("signs the demo owner in with a session, role and preferences", async () => {
    const answer = await t.call("POST", "/api/auth", {
      body: { email: DEMO.users.owner.email, password: DEMO.password, lang: "pt-BR" },
      headers: { "X-App-Platform": "desktop", "X-App-Version": "1.0.47" },
    });
    expect(answer.status).toBe(200);
    const s = answer.body;
    expect(s.token).toMatch(/^[A-Za-z0-9_-]{43,}$/);
    expect(s.user).toMatchObject({ email: DEMO.users.owner.email, current_enterprise_uuid: DEMO.enterprise.uuid });
    expect(s.user.email_verified_at).toMatch(/^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
    expect(s.role).toBe("owner");
    expect(s.user_session).toMatchObject({ id: expect.any(Number), platform: "desktop" });
    expect(s.preferences).toEqual({ desktop_theme: "light", language: "pt-BR" });
  });

  it.each([
    ["a wrong password", DEMO.users.owner.email, "wrong-pass1"],
    ["an unknown account", "nobody@demo.vorn.test", DEMO.password],
  ])("refuses %s with 401", async (_what, email, password) => {
    const answer = await t.call("POST", "/api/auth", { body: { email, password } });
    expect(answer.status).toBe(401);
    expect(answer.body.message).toEqual(expect.any(String));
    expect(answer.body.token).toBeUndefined();
  });

  it("tells an account in its deletion period that it can be recovered", async () => {
    const answer = await t.call("POST", "/api/auth", { body: { email: DEMO.users.deleting.email, password: DEMO.password } });
    expect(answer.status).toBe(403);
    expect(answer.body).toMatchObject({ can_recover: true, email: DEMO.users.deleting.email });
    expect(answer.body.message).toMatch(/25 dias/);
    expect(answer.body.deleted_at).toEqual(expect.any(String));
  });

  it("GET /auth/me answers the user with presence, preferences and features", async () => {
    const { token } = await t.signIn(DEMO.users.manager.email);
    const me = await t.call("GET", "/api/auth/me", { token });
    expect(me.status).toBe(200);
    expect(me.body).toMatchObject({
      email: DEMO.users.manager.email,
      presence: { status: "offline", away_type: null, dnd: false },
      features: { notif_escalation_enabled: false },
      preferences: { language: "pt-BR" },
    });
  });
});

describe("bearer tokens", () => {
  it.each([
    ["no token", undefined],
    ["a made-up token", "x".repeat(43)],
  ])("answers 401 with %s", async (_what, token) => {
    const answer = await t.call("GET", "/api/auth/me", { token });
    expect(answer.status).toBe(401);
    expect(answer.body.message).toEqual(expect.any(String));
  });

  it("answers 401 once the token has expired", async () => {
    const { token } = await t.signIn(DEMO.users.member.email);
    expect((await t.call("GET", "/api/auth/me", { token })).status).toBe(200);
    await t.call("POST", "/api/__test/clock", { body: { advance_seconds: 31 * 24 * 3600 } });
    try {
      expect((await t.call("GET", "/api/auth/me", { token })).status).toBe(401);
    } finally {
      await t.call("POST", "/api/__test/reset");
    }
  });

  it("gives every sign-in its own token", async () => {
    const a = await t.signIn(DEMO.users.owner.email);
    const b = await t.signIn(DEMO.users.owner.email);
    expect(a.token).not.toBe(b.token);
  });
});

describe("user session", () => {
  it("GET /user-session answers the session of the sign-in; POST makes a new one", async () => {
    const { token, body } = await t.signIn(DEMO.users.owner.email);
    const got = await t.call("GET", "/api/user-session", { token });
    expect(got.body).toEqual({ data: expect.objectContaining({ id: body.user_session.id }) });
    const made = await t.call("POST", "/api/user-session", { token, body: {} });
    expect(made.status).toBe(201);
    expect(made.body.data.id).not.toBe(body.user_session.id);
    expect((await t.call("GET", "/api/user-session", { token })).body.data.id).toBe(made.body.data.id);
  });
});
