import { describe, expect, it } from "vitest";
import { DEMO, useTestServer } from "./support.js";

const t = useTestServer();

const scope = (uuid: string) => ({ "X-Enterprise-Id": uuid });

/** A verified account of its own, outside the demo company. */
async function outsider(email = "outsider@demo.vorn.test"): Promise<string> {
  await t.call("POST", "/api/user", { body: { name: "Fora", email, password: "Senha1234", phone: "+5511988887777" } });
  const [mail] = await t.mailbox(email);
  const { token } = await t.signIn(email, "Senha1234");
  await t.call("POST", "/api/email/verify-code", { token, body: { code: mail.code } });
  return token;
}

describe("company scope", () => {
  it("answers a member with the company and their role", async () => {
    const { token } = await t.signIn(DEMO.users.manager.email);
    const answer = await t.call("GET", `/api/enterprise/${DEMO.enterprise.uuid}/uuid`, { token });
    expect(answer.status).toBe(200);
    expect(answer.body.enterprise).toMatchObject({ uuid: DEMO.enterprise.uuid, name: "Demo", role: "manager", id: expect.any(Number) });
  });

  it("refuses scoped calls of a non-member: 403 JSON with a message", async () => {
    const token = await outsider();
    const calls: [string, string][] = [
      ["GET", `/api/enterprise/${DEMO.enterprise.uuid}/uuid`],
      ["GET", "/api/enterprise/preferences"],
      ["GET", "/api/onboarding/status"],
      ["GET", "/api/auth/permission?enterprise_id=1"],
      ["GET", "/api/presence/enterprise/1"],
      ["POST", "/api/users/switch-enterprise"],
    ];
    for (const [method, path] of calls) {
      const answer = await t.call(method, path, { token, headers: scope(DEMO.enterprise.uuid), body: method === "POST" ? { enterprise_id: 1 } : undefined });
      expect([path, answer.status]).toEqual([path, 403]);
      expect(answer.body.message).toEqual(expect.any(String));
    }
  });

  it("reads the role from the membership, not from anything the caller sends", async () => {
    const { token } = await t.signIn(DEMO.users.member.email);
    const permission = await t.call("GET", "/api/auth/permission?enterprise_id=1", { token });
    expect(permission.body.role).toBe("member");
    // Members cannot run owner-only operations in the company.
    expect((await t.call("DELETE", "/api/enterprise/1", { token })).status).toBe(403);
    expect((await t.call("POST", "/api/onboarding/complete", { token, headers: scope(DEMO.enterprise.uuid) })).status).toBe(403);
  });

  it("lists the user's companies and invitations", async () => {
    const { token, body } = await t.signIn(DEMO.users.owner.email);
    const mine = await t.call("GET", `/api/enterprise/user?user_id=${body.user.id}`, { token });
    expect(mine.body.enterprises).toEqual([expect.objectContaining({ uuid: DEMO.enterprise.uuid, default: true, role: "owner" })]);
    expect((await t.call("GET", `/api/enterprise/user?user_id=${body.user.id + 1}`, { token })).status).toBe(403);
    const all = await t.call("GET", "/api/users/all-enterprises?page=1", { token });
    expect(all.body.data.enterprises).toMatchObject({ current_page: 1, last_page: 1, total: 1 });
    expect(all.body.data.enterprises_pending.data).toEqual([]);
  });

  it("reports the last company and refuses one the user left with a suggestion", async () => {
    const { token } = await t.signIn(DEMO.users.owner.email);
    const last = await t.call("GET", "/api/users/last-enterprise", { token });
    expect(last.body.last_enterprise_uuid).toBe(DEMO.enterprise.uuid);
    const ok = await t.call("POST", "/api/users/last-enterprise", { token, body: { enterprise_uuid: DEMO.enterprise.uuid, source: "route" } });
    expect(ok.body.seq).toBeGreaterThan(0);
    const other = await t.call("POST", "/api/users/last-enterprise", {
      token,
      body: { enterprise_uuid: "0b1c2d3e-4f50-4a61-8b72-93a4b5c6d7e8", source: "route" },
    });
    expect(other.status).toBe(403);
    expect(other.body.data.suggested_enterprise.uuid).toBe(DEMO.enterprise.uuid);
    expect(
      (await t.call("GET", "/api/users/last-enterprise?enterprise_uuid=0b1c2d3e-4f50-4a61-8b72-93a4b5c6d7e8", { token })).status,
    ).toBe(404);
  });
});

describe("invitations", () => {
  it("shows the invited e-mail without a session", async () => {
    const answer = await t.call("GET", `/api/enterprise/enjoy-by-mail/${DEMO.invitation.uuid}`);
    expect(answer.body).toMatchObject({ email: DEMO.invitation.email, enterprise: { name: "Demo" } });
  });

  it("is refused for an account of another e-mail and accepted by the invited one, once", async () => {
    const wrong = await outsider();
    const refused = await t.call("POST", `/api/users/accept-invite/${DEMO.invitation.uuid}`, { token: wrong, body: {} });
    expect(refused.status).toBe(403);
    expect(refused.body.message).toEqual(expect.any(String));

    const invited = await outsider(DEMO.invitation.email);
    const accepted = await t.call("POST", `/api/enterprise/accept-invite-by-uuid/${DEMO.invitation.uuid}`, {
      token: invited,
      body: { uuid: DEMO.invitation.uuid },
      headers: { "X-Enterprise-Id": "", "X-Environment-Id": "" },
    });
    expect(accepted.status).toBe(200);
    expect(accepted.body).toMatchObject({ invite_accepted: true, invited_enterprise: { uuid: DEMO.enterprise.uuid, name: "Demo" } });
    expect((await t.call("GET", `/api/enterprise/${DEMO.enterprise.uuid}/uuid`, { token: invited })).body.enterprise.role).toBe("member");
    // The last-company answer reports the acceptance until a company is chosen.
    const last = await t.call("GET", "/api/users/last-enterprise", { token: invited });
    expect(last.body).toMatchObject({ invite_accepted: true, invited_enterprise: { uuid: DEMO.enterprise.uuid } });
    expect(last.body.last_enterprise_uuid).toBeUndefined();
    expect((await t.call("POST", `/api/users/accept-invite/${DEMO.invitation.uuid}`, { token: invited, body: {} })).status).toBe(410);
  });

  it("signs up from the invitation only with the invited e-mail, and the account lands in the company", async () => {
    const other = await t.call("POST", "/api/user", {
      body: { name: "Outro", email: "other@demo.vorn.test", password: "Senha1234", token: DEMO.invitation.uuid },
    });
    expect(other.status).toBe(422);
    expect(other.body.error.fields).toEqual([{ field: "email", error: expect.any(String) }]);

    const made = await t.call("POST", "/api/user", {
      body: { name: "Convidada", email: DEMO.invitation.email, password: "Senha1234", token: DEMO.invitation.uuid },
    });
    expect(made.status).toBe(201);
    expect(made.body.user).toMatchObject({ email_verified_at: expect.any(String), current_enterprise_uuid: DEMO.enterprise.uuid });
  });

  it("accepts the invitation sent with the sign-in", async () => {
    await outsider(DEMO.invitation.email);
    const answer = await t.call("POST", "/api/auth", {
      body: { email: DEMO.invitation.email, password: "Senha1234", invite: DEMO.invitation.uuid },
    });
    expect(answer.body).toMatchObject({ invite_accepted: true, invited_enterprise: { uuid: DEMO.enterprise.uuid } });
  });
});

describe("sign-up", () => {
  it.each([
    [{ name: "", email: "a@b.co", password: "Senha1234", phone: "+5511999990000" }, "name"],
    [{ name: "A", email: "not-an-email", password: "Senha1234", phone: "+5511999990000" }, "email"],
    [{ name: "A", email: "a@b.co", password: "abcdefgh", phone: "+5511999990000" }, "password"],
    [{ name: "A", email: "a@b.co", password: "Senha1234", phone: "5511999990000" }, "phone"],
    [{ name: "A", email: DEMO.users.owner.email, password: "Senha1234", phone: "+5511999990000" }, "email"],
  ])("refuses %o on the field %s", async (body, field) => {
    const answer = await t.call("POST", "/api/user", { body });
    expect(answer.status).toBe(422);
    expect(answer.body.error.fields[0].field).toBe(field);
  });

  it("creates an unverified account, sends the codes, and the new user has no company yet", async () => {
    const made = await t.call("POST", "/api/user", {
      body: { name: "Nova", email: "Nova@Demo.vorn.test", password: "Senha1234", phone: "+5511977776666", lang: "en", token: null },
    });
    expect(made.status).toBe(201);
    expect(made.body.seq).toBeGreaterThan(0);
    expect(made.body.user).toMatchObject({ email: "nova@demo.vorn.test", email_verified_at: null, current_enterprise: null });
    expect((await t.mailbox("nova@demo.vorn.test"))[0].kind).toBe("email_verification");
    expect((await t.mailbox("+5511977776666"))[0]).toMatchObject({ channel: "whatsapp", code: expect.stringMatching(/^\d{6}$/) });
    const { body } = await t.signIn("nova@demo.vorn.test", "Senha1234");
    expect(body.preferences.language).toBe("en");
  });
});
