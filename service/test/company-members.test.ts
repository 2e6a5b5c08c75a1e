import { describe, expect, it } from "vitest";
import { DEMO, useTestServer, companyHeaders as scope } from "./support.js";

const t = useTestServer();

const PNG = Buffer.from("89504e470d0a1a0a0000000d4948445200000001000000010806000000", "hex");

async function person(key: keyof typeof DEMO.users) {
  const { token, body } = await t.signIn(DEMO.users[key].email);
  return { token, id: body.user.id as number };
}

async function demoId(token: string) {
  return (await t.call("GET", `/api/enterprise/${DEMO.enterprise.uuid}/uuid`, { token })).body.enterprise.id as number;
}

describe("workspace settings", () => {
  it("the owner saves the fields; the acting user comes from the token", async () => {
    const owner = await person("owner");
    const manager = await person("manager");
    const id = await demoId(owner.token);
    const form = { name: "Demo Brasil", description: "Nova", links: "https://demo.vorn.test/br", ddi: "+55" };
    const saved = await t.call("PUT", `/api/enterprise/${id}`, { token: owner.token, body: { ...form, user_id: owner.id } });
    expect(saved.status).toBe(200);
    expect(saved.body.enterprise).toMatchObject({ name: "Demo Brasil", ddi: "+55", links: "demo.vorn.test/br" });
    // someone else's id in the form, a manager, a malformed prefix: all refused
    expect((await t.call("PUT", `/api/enterprise/${id}`, { token: owner.token, body: { ...form, user_id: manager.id } })).status).toBe(403);
    expect((await t.call("PUT", `/api/enterprise/${id}`, { token: manager.token, body: form })).status).toBe(403);
    expect((await t.call("PUT", `/api/enterprise/${id}`, { token: owner.token, body: { ...form, ddi: "55; DROP" } })).status).toBe(422);
  });

  it("the logo is stored from its bytes and removed again; other files are refused", async () => {
    const owner = await person("owner");
    const upload = async (bytes: Buffer, token = owner.token) => {
      const form = new FormData();
      form.append("photo", new Blob([new Uint8Array(bytes)], { type: "image/png" }), "logo.png");
      const answer = await fetch(`${t.url}/api/enterprise/add-image/${DEMO.enterprise.uuid}`, {
        method: "POST",
        headers: { Authorization: `Bearer ${token}` },
        body: form,
      });
      return { status: answer.status, body: (await answer.json()) as any };
    };
    const added = await upload(PNG);
    expect(added.status).toBe(200);
    expect(added.body.enterprise.photo).toMatch(/\/api\/files\//);
    expect((await upload(Buffer.from("not a picture"))).status).toBe(422);
    expect((await upload(PNG, (await person("manager")).token)).status).toBe(403);
    const removed = await t.call("DELETE", `/api/enterprise/remove-image/${DEMO.enterprise.uuid}`, { token: owner.token });
    expect(removed.body.enterprise.photo).toBeNull();
  });
});

describe("invitations", () => {
  it.each([
    ["a manager inviting a manager", "manager", "manager", 200],
    ["a manager inviting an owner", "manager", "owner", 403],
    ["the owner inviting an owner", "owner", "owner", 200],
    ["a member inviting anyone", "member", "member", 403],
  ] as const)("%s", async (_name, who, role, status) => {
    const caller = await person(who);
    const answer = await t.call("POST", "/api/enterprise/invite-user", {
      token: caller.token,
      body: { email: "nova@demo.vorn.test", enterprise_id: await demoId(caller.token), role_enterprise: role, environment_ids: [], environment_role: "edit" },
    });
    expect(answer.status).toBe(status);
  });

  it("lists, resends and revokes; an environment of another company is refused", async () => {
    const owner = await person("owner");
    const id = await demoId(owner.token);
    const invite = (environment_ids: number[]) =>
      t.call("POST", "/api/enterprise/invite-user", {
        token: owner.token,
        body: { email: "nova@demo.vorn.test", enterprise_id: id, environment_ids, environment_role: "view" },
      });
    expect((await invite([999_999])).status).toBe(422);
    const sent = await invite([]);
    expect(sent.status).toBe(200);
    const listed = await t.call("GET", `/api/enterprise/invitations/${id}`, { token: owner.token });
    const entry = listed.body.invites.find((i: any) => i.uuid === sent.body.uuid);
    expect(entry).toMatchObject({ email: "nova@demo.vorn.test", role: "member", status: "pending", sender_name: DEMO.users.owner.name, can_resend: true });
    expect((await t.call("POST", `/api/enterprise/invitation/${sent.body.uuid}/resend`, { token: owner.token, body: {} })).status).toBe(200);
    expect((await t.call("DELETE", `/api/enterprise/invitation/${sent.body.uuid}/cancel`, { token: owner.token })).status).toBe(200);
    const after = await t.call("GET", `/api/enterprise/invitations/${id}`, { token: owner.token });
    expect(after.body.invites.find((i: any) => i.uuid === sent.body.uuid).status).toBe("revoked");
    expect((await t.mailbox("nova@demo.vorn.test")).length).toBe(2);
  });
});

describe("invitation levels on boards", () => {
  it("hands out a board level only up to the inviter's own there", async () => {
    const manager = await person("manager");
    const db = t.server.app.services.db;
    const product = db.prepare("SELECT id FROM environments WHERE uuid = ?").pluck().get(DEMO.environments.product.uuid) as number;
    const invite = async (environment_role: string) =>
      (
        await t.call("POST", "/api/enterprise/invite-user", {
          token: manager.token,
          body: { email: "nova@demo.vorn.test", enterprise_id: await demoId(manager.token), environment_ids: [product], environment_role },
        })
      ).status;
    // the manager holds complete_access on the product board
    expect(await invite("owner")).toBe(403);
    expect(await invite("complete_access")).toBe(200);
  });
});

describe("leaving and handing work over", () => {
  it("a member with leads is stopped, hands them over, then leaves and is listed as inactive", async () => {
    const member = await person("member");
    const manager = await person("manager");
    const leave = () => t.call("DELETE", `/api/enterprise/members-enterprise/${member.id}`, { token: member.token, headers: scope });
    const refused = await leave();
    expect(refused.status).toBe(409);
    expect(refused.body.message).toContain("responsável por alguns leads");
    // a member hands over only their own work
    const other = await t.call("POST", `/api/responsablecard/moveResponsability/${manager.id}`, {
      token: member.token,
      headers: scope,
      body: { to_users: [member.id] },
    });
    expect(other.status).toBe(403);
    const moved = await t.call("POST", `/api/responsablecard/moveResponsability/${member.id}`, {
      token: member.token,
      headers: scope,
      body: { to_users: [manager.id] },
    });
    expect(moved.body.success).toBe(true);
    expect((await leave()).status).toBe(200);
    const owner = await person("owner");
    const inactive = await t.call("GET", `/api/enterprise/inactive-users/${await demoId(owner.token)}`, { token: owner.token });
    expect(inactive.body.users.map((u: any) => u.user.id)).toContain(member.id);
  });

  it("the owner cannot be removed, and a member removes nobody", async () => {
    const owner = await person("owner");
    const manager = await person("manager");
    const member = await person("member");
    const remove = (token: string, id: number) => t.call("DELETE", `/api/enterprise/members-enterprise/${id}`, { token, headers: scope });
    const answer = await remove(manager.token, owner.id);
    expect(answer.status).toBe(403);
    expect(answer.body.message).toContain("proprietário");
    expect((await remove(member.token, manager.id)).status).toBe(403);
  });
});

describe("member profile", () => {
  it("answers the person with their card activity; a stranger's id is not found", async () => {
    const owner = await person("owner");
    const member = await person("member");
    const id = await demoId(owner.token);
    const answer = await t.call("GET", `/api/enterprise/${id}/member/${member.id}/profile`, { token: owner.token });
    expect(answer.status).toBe(200);
    expect(answer.body.data.member).toMatchObject({ name: DEMO.users.member.name, role: "member", active: true });
    expect(Array.isArray(answer.body.data.recent_activity)).toBe(true);
    expect((await t.call("GET", `/api/enterprise/${id}/member/999999/profile`, { token: owner.token })).status).toBe(404);
  });
});

describe("invitations received", () => {
  it("the invited person lists, declines and accepts; another person's id is refused", async () => {
    const manager = await person("manager");
    const member = await person("member");
    const branch = (await t.call("GET", `/api/enterprise/${DEMO.branch.uuid}/uuid`, { token: manager.token })).body.enterprise.id as number;
    const invite = () =>
      t.call("POST", "/api/enterprise/invite-user", { token: manager.token, body: { email: DEMO.users.member.email, enterprise_id: branch } });
    expect((await invite()).status).toBe(200);
    const listed = await t.call("GET", `/api/enterprise/invite-notification?user_id=${member.id}`, { token: member.token });
    expect(listed.body.invites.map((i: any) => i.enterprise_id)).toEqual([branch]);
    expect((await t.call("GET", `/api/enterprise/invite-notification?user_id=${manager.id}`, { token: member.token })).status).toBe(403);
    expect((await t.call("POST", "/api/enterprise/decline-invite", { token: member.token, body: { enterprise_id: branch, user_id: member.id } })).status).toBe(200);
    expect((await t.call("POST", "/api/enterprise/accept-invite", { token: member.token, body: { enterprise_id: branch } })).status).toBe(404);
    expect((await invite()).status).toBe(200);
    expect((await t.call("POST", "/api/enterprise/accept-invite", { token: member.token, body: { enterprise_id: branch, user_id: member.id } })).status).toBe(200);
    const members = await t.call("GET", `/api/enterprise/all-users/${branch}`, { token: manager.token });
    expect(members.body.users.map((u: any) => u.user.id)).toContain(member.id);
  });
});

describe("member profile of a private board's work", () => {
  it("shows the viewer only the cards they could open themselves", async () => {
    const owner = await person("owner");
    const manager = await person("manager");
    const id = await demoId(owner.token);
    const db = t.server.app.services.db;
    const financeCard = db
      .prepare("SELECT p.card_id FROM card_pivots p JOIN environments e ON e.id = p.environment_id WHERE e.uuid = ? ORDER BY p.id LIMIT 1")
      .pluck()
      .get(DEMO.environments.finance.uuid) as number;
    db.prepare("UPDATE cards SET user_id = ? WHERE id = ?").run(owner.id, financeCard);
    expect((await t.call("PUT", `/api/card/${financeCard}`, { token: owner.token, headers: scope, body: { title: "Salários de dezembro" } })).status).toBe(200);
    const profile = async (token: string) => (await t.call("GET", `/api/enterprise/${id}/member/${owner.id}/profile`, { token })).body.data;
    const titles = (data: any) => [...data.tasks.map((c: any) => c.title), ...data.recent_activity.map((a: any) => a.target_name)];
    // the owner sees their own finance work; the manager, outside that private board, does not
    expect(titles(await profile(owner.token))).toContain("Salários de dezembro");
    const seen = await profile(manager.token);
    expect(titles(seen)).not.toContain("Salários de dezembro");
    expect(seen.tasks.map((c: any) => c.environment_name)).not.toContain(DEMO.environments.finance.name);
  });

  it("leaves out a private task the viewer is not responsible for", async () => {
    const owner = await person("owner");
    const manager = await person("manager");
    const id = await demoId(owner.token);
    t.server.app.services.db.prepare("UPDATE cards SET title = ? WHERE uuid = ?").run("Conversa com o contador", DEMO.privateTask.uuid);
    const profile = async (token: string) => (await t.call("GET", `/api/enterprise/${id}/member/${owner.id}/profile`, { token })).body.data;
    const titles = (data: any) => [...data.tasks.map((c: any) => c.title), ...data.recent_activity.map((a: any) => a.target_name)];
    expect(titles(await profile(owner.token))).toContain("Conversa com o contador");
    expect(titles(await profile(manager.token))).not.toContain("Conversa com o contador");
  });
});
