import { describe, expect, it } from "vitest";
import { issueToken } from "../src/models/tokens.js";
import { DEMO, useTestServer, sqlOf } from "./support.js";

const t = useTestServer();

const { db } = sqlOf(t);
const idOf = (email: string) => (db().prepare("SELECT id FROM users WHERE email = ?").get(email) as { id: number }).id;
const STRONG = "Nova!Senha";

describe("profile writes", () => {
  it("changes only the caller's own profile, whatever id the path names", async () => {
    const { token } = await t.signIn(DEMO.users.member.email);
    const body = { name: "Mari", first_name: "Mariana", last_name: "M", about: "", url: "", company: "", timezone: "Europe/Lisbon" };
    expect((await t.call("PUT", `/api/user/${idOf(DEMO.users.owner.email)}`, { token, body })).status).toBe(403);
    const own = await t.call("PUT", `/api/user/${idOf(DEMO.users.member.email)}`, { token, body });
    expect(own.status).toBe(200);
    expect(own.body.user).toMatchObject({ name: "Mari", first_name: "Mariana", timezone: "Europe/Lisbon" });
    expect((await t.call("PUT", `/api/user/${idOf(DEMO.users.member.email)}`, { token, body: { ...body, timezone: "Mars/Base" } })).status).toBe(422);
  });
});

describe("password change", () => {
  it.each([
    ["a wrong current password", { passwordCurrent: "errada", passwordNew: STRONG }, 403],
    ["no current password on an account that has one", { passwordNew: STRONG }, 403],
    ["a new password outside the rule", { passwordCurrent: DEMO.password, passwordNew: "abcdefg1" }, 422],
    ["the right current password", { passwordCurrent: DEMO.password, passwordNew: STRONG }, 200],
  ])("%s", async (_label, body, status) => {
    const { token } = await t.signIn(DEMO.users.member.email);
    const answer = await t.call("PUT", "/api/user/change-password", { token, body });
    expect(answer.status).toBe(status);
    if (status === 403) expect(answer.body.error).toBe("invalid_current_password");
  });

  it("an account without a password sets one without a current password", async () => {
    db().prepare("UPDATE users SET password_hash = NULL WHERE email = ?").run(DEMO.users.member.email);
    // as the Google sign-in would: a token for an account that has no password
    const token = issueToken(db(), new Date(), idOf(DEMO.users.member.email), null, 3600);
    expect((await t.call("PUT", "/api/user/change-password", { token, body: { passwordNew: STRONG } })).status).toBe(200);
    expect((await t.signIn(DEMO.users.member.email, STRONG)).token).toBeTruthy();
  });

  it("logging the others out ends every other session and keeps this one", async () => {
    const mine = await t.signIn(DEMO.users.member.email);
    const other = await t.signIn(DEMO.users.member.email);
    const body = { passwordCurrent: DEMO.password, passwordNew: STRONG, logout_others: true };
    expect((await t.call("PUT", "/api/user/change-password", { token: mine.token, body })).status).toBe(200);
    expect((await t.call("GET", "/api/auth/me", { token: other.token })).status).toBe(401);
    expect((await t.call("GET", "/api/auth/me", { token: mine.token })).status).toBe(200);
  });
});

describe("e-mail change by code", () => {
  it("keeps the old address until the code sent to the new one comes back", async () => {
    const { token } = await t.signIn(DEMO.users.member.email);
    const fresh = "mariana.nova@demo.vorn.test";
    const asked = await t.call("POST", "/api/user/email/verify-request", { token, body: { email: fresh } });
    expect(asked.body.target).toBe(fresh);
    expect((await t.call("GET", "/api/auth/me", { token })).body.email).toBe(DEMO.users.member.email);
    const wrong = await t.call("POST", "/api/user/email/verify-confirm", { token, body: { code: "000000" } });
    expect(wrong.status).toBe(422);
    const [mail] = await t.mailbox(fresh);
    const confirmed = await t.call("POST", "/api/user/email/verify-confirm", { token, body: { code: mail.code } });
    expect(confirmed.status).toBe(200);
    expect(confirmed.body.user.email).toBe(fresh);
    expect(confirmed.body.user.email_confirmed).toBe(true);
  });

  it("refuses an address another account uses", async () => {
    const { token } = await t.signIn(DEMO.users.member.email);
    expect((await t.call("POST", "/api/user/email/verify-request", { token, body: { email: DEMO.users.owner.email } })).status).toBe(422);
  });
});

describe("account deletion", () => {
  it("the owner of a company with members must hand it over first, then deletes with the password", async () => {
    const { token } = await t.signIn(DEMO.users.owner.email);
    const check = await t.call("GET", "/api/account/can-delete", { token });
    expect(check.body.data.allowed).toBe(false);
    const blocking = (check.body.data.pendencies as any[]).filter((p) => p.blocking);
    expect(blocking.length).toBeGreaterThan(0);
    expect((await t.call("POST", "/api/account/delete", { token, body: { password: DEMO.password } })).status).toBe(409);

    const manager = idOf(DEMO.users.manager.email);
    const member = idOf(DEMO.users.member.email);
    const resolutions = blocking.map((p) => ({
      enterprise_id: p.id,
      new_owner_id: (p.eligible_users as any[]).some((u) => u.id === manager) ? manager : p.eligible_users[0].id,
    }));
    // A stranger to the company cannot be made its owner.
    const stranger = await t.call("POST", "/api/account/resolve-issues", {
      token,
      body: { resolutions: [{ enterprise_id: blocking[0].id, new_owner_id: idOf(DEMO.users.unverified.email) }] },
    });
    expect(stranger.status).toBe(404);
    expect((await t.call("POST", "/api/account/resolve-issues", { token, body: { resolutions } })).status).toBe(200);
    expect(member).toBeGreaterThan(0);
    expect((await t.call("GET", "/api/account/can-delete", { token })).body.data.allowed).toBe(true);

    expect((await t.call("POST", "/api/account/delete", { token, body: {} })).status).toBe(403);
    expect((await t.call("POST", "/api/account/delete", { token, body: { password: DEMO.password } })).status).toBe(200);
    expect((await t.call("GET", "/api/auth/me", { token })).status).toBe(401);
  });
});

describe("company management", () => {
  it("creates a company for the caller only", async () => {
    const { token, body } = await t.signIn(DEMO.users.member.email);
    const base = { name: "Nova", description: "description", photo: "", links: [], is_new_enterprise: true };
    expect((await t.call("POST", "/api/enterprise", { token, body: { ...base, user_id: idOf(DEMO.users.owner.email) } })).status).toBe(403);
    const made = await t.call("POST", "/api/enterprise", { token, body: { ...base, user_id: body.user.id } });
    expect(made.status).toBe(201);
    expect(made.body.enterprise).toMatchObject({ name: "Nova", role: "owner" });
  });

  it("restores a deleted company by its link token, and only its owner may", async () => {
    const owner = await t.signIn(DEMO.users.owner.email);
    const member = await t.signIn(DEMO.users.member.email);
    const made = await t.call("POST", "/api/enterprise", { token: owner.token, body: { name: "Para restaurar" } });
    const { id, uuid } = made.body.enterprise;
    expect((await t.call("DELETE", `/api/enterprise/${id}`, { token: owner.token, headers: { "X-Enterprise-Id": uuid } })).status).toBe(200);
    const mail = (await t.mailbox(DEMO.users.owner.email)).find((m) => m.kind === "enterprise_restore");
    const token = new URL(mail.link).searchParams.get("token");

    const preview = await t.call("GET", `/api/enterprise/restore-preview-info?uuid=${uuid}`, { token: owner.token });
    expect(preview.body.data.enterprise.name).toBe("Para restaurar");
    expect((await t.call("GET", `/api/enterprise/restore-preview-info?uuid=${uuid}`, { token: member.token })).status).toBe(404);
    expect((await t.call("POST", `/api/enterprise/${uuid}/restore-confirmed`, { token: member.token, body: { token } })).status).toBe(404);
    expect((await t.call("POST", `/api/enterprise/${uuid}/restore-confirmed`, { token: owner.token, body: { token: "forged" } })).status).toBe(403);
    expect((await t.call("POST", `/api/enterprise/${uuid}/restore-confirmed`, { token: owner.token, body: { token } })).status).toBe(200);
    const list = await t.call("GET", "/api/users/all-enterprises", { token: owner.token });
    const all = [...list.body.data.enterprises.data, ...list.body.data.enterprises_pending.data];
    expect(all.some((e: any) => e.uuid === uuid)).toBe(true);
  });
});

describe("profile photo", () => {
  const upload = (token: string, userId: number, bytes: Buffer) => {
    const form = new FormData();
    form.append("profile_picture", new Blob([new Uint8Array(bytes)], { type: "image/png" }), "me.png");
    return fetch(`${t.url}/api/users/update-profile-picture/${userId}`, { method: "POST", headers: { Authorization: `Bearer ${token}` }, body: form });
  };
  const PNG = Buffer.from("89504e470d0a1a0a", "hex");

  it("only one's own, only a real picture, replaced and removed", async () => {
    const { token } = await t.signIn(DEMO.users.member.email);
    const me = idOf(DEMO.users.member.email);
    expect((await upload(token, idOf(DEMO.users.owner.email), PNG)).status).toBe(403);
    expect((await upload(token, me, Buffer.from("not a picture"))).status).toBe(422);
    const saved = (await (await upload(token, me, PNG)).json()) as any;
    const picture = await fetch(saved.user.profile_photo_path);
    expect([picture.status, picture.headers.get("content-type")]).toEqual([200, "image/png"]);
    expect((await t.call("DELETE", `/api/users/remove-profile-picture/${me}`, { token })).status).toBe(200);
    expect((await fetch(saved.user.profile_photo_path)).status).toBe(404);
    expect((await t.call("GET", "/api/auth/me", { token })).body.profile_photo_path).toBeNull();
  });
});
