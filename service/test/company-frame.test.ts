import { describe, expect, it } from "vitest";
import { DEMO, useTestServer, pushSocketsEachTest } from "./support.js";

const t = useTestServer();
const { socketOn } = pushSocketsEachTest(t);

const scope = (uuid: string = DEMO.enterprise.uuid) => ({ "X-Enterprise-Id": uuid });

async function person(key: keyof typeof DEMO.users) {
  const { token, body } = await t.signIn(DEMO.users[key].email);
  return { token, id: body.user.id as number };
}

async function companyIds() {
  const { token } = await person("manager");
  const get = async (uuid: string) => (await t.call("GET", `/api/enterprise/${uuid}/uuid`, { token })).body.enterprise.id as number;
  return { demo: await get(DEMO.enterprise.uuid), branch: await get(DEMO.branch.uuid) };
}

describe("the user's company access list", () => {
  it("answers the caller's own memberships, both companies for the manager", async () => {
    const manager = await person("manager");
    const answer = await t.call("GET", `/api/user/access/enterprise/${manager.id}`, { token: manager.token });
    expect(answer.status).toBe(200);
    expect(answer.body.enterprise_pivot.map((p: any) => [p.enterprise.uuid, p.role])).toEqual([
      [DEMO.enterprise.uuid, "manager"],
      [DEMO.branch.uuid, "owner"],
    ]);
    expect(answer.body.enterprise_pivot[0].enterprise_id).toBe(answer.body.enterprise_pivot[0].enterprise.id);
  });

  it.each([
    ["another person's id", (self: number) => self + 1, 403],
    ["a malformed id", () => "abc", 403],
  ] as const)("refuses %s", async (_name, idOf, status) => {
    const member = await person("member");
    expect((await t.call("GET", `/api/user/access/enterprise/${idOf(member.id)}`, { token: member.token })).status).toBe(status);
  });
});

describe("the environment record", () => {
  const envPath = (uuid: string) => `/api/environment/${uuid}/uuid`;

  it.each([
    ["member", DEMO.environments.product.uuid, 200, "edit"],
    ["member", DEMO.environments.finance.uuid, 200, "view"],
    ["member", DEMO.board.uuid, 404, null],
    ["manager", DEMO.board.uuid, 200, "complete_access"],
    ["manager", DEMO.environments.finance.uuid, 404, null],
    ["owner", DEMO.board.uuid, 200, "owner"],
  ] as const)("%s opening %s: %i", async (who, uuid, status, role) => {
    const { token } = await person(who);
    const answer = await t.call("GET", envPath(uuid), { token, headers: scope() });
    expect(answer.status).toBe(status);
    if (role) {
      expect(answer.body.environment).toMatchObject({ uuid, user_permission: { role_environment: role }, fields: { native_fields: expect.any(Array) } });
      expect(answer.body.breadcrumb.at(-1)).toMatchObject({ type: "environment", id: answer.body.environment.id });
    }
  });

  it("is not found under a company it does not belong to, refuses a bad uuid and a missing scope", async () => {
    const { token } = await person("manager");
    const product = DEMO.environments.product.uuid;
    expect((await t.call("GET", envPath(product), { token, headers: scope(DEMO.branch.uuid) })).status).toBe(404);
    expect((await t.call("GET", envPath("not-a-uuid"), { token, headers: scope() })).status).toBe(400);
    expect((await t.call("GET", envPath("2b3c4d5e-0999-4b00-9b00-000000000999"), { token, headers: scope() })).status).toBe(404);
    expect((await t.call("GET", envPath(product), { token })).status).toBe(400);
  });
});

describe("field visibility", () => {
  const put = (token: string, uuid: string, body: unknown, headers: Record<string, string> = scope()) =>
    t.call("PUT", `/api/environment/${uuid}/field-visibility`, { token, headers, body });

  it.each([
    ["member", DEMO.environments.product.uuid, 403],
    ["member", DEMO.environments.finance.uuid, 403],
    ["member", DEMO.board.uuid, 404],
    ["manager", DEMO.environments.product.uuid, 200],
    ["owner", DEMO.environments.finance.uuid, 200],
  ] as const)("%s on %s: %i", async (who, uuid, status) => {
    const { token } = await person(who);
    expect((await put(token, uuid, { field: "priority", view_option: "CARD" })).status).toBe(status);
  });

  it("keeps the choice per level, answers the level's map and tells the company without the caller's role", async () => {
    const manager = await person("manager");
    const owner = await person("owner");
    const { demo } = await companyIds();
    const uuid = DEMO.environments.product.uuid;
    const channel = `private-dev.enterprise.${demo}`;
    const maker = await socketOn(manager.token, channel);
    const other = await socketOn(owner.token, channel);
    const headers = { ...scope(), "X-Socket-ID": maker.socketId };
    const top = await put(manager.token, uuid, { field: "priority", view_option: "NONE" }, headers);
    expect(top.body.data.fields.native_fields).toContainEqual({ key: "priority", label: "Prioridade", view_option: "NONE" });
    const deep = await put(manager.token, uuid, { field: "due_date", view_option: "DETAIL", level: 2 }, headers);
    expect(deep.body.data.fields_by_level).toEqual({
      "2": { native_fields: [{ key: "due_date", label: "Prazo", view_option: "DETAIL" }], custom_fields: [] },
    });
    const read = await t.call("GET", `/api/environment/${uuid}/uuid`, { token: owner.token, headers: scope() });
    expect(read.body.environment.fields.native_fields).toContainEqual(expect.objectContaining({ key: "priority", view_option: "NONE" }));
    expect(read.body.environment.fields_by_level["2"].native_fields).toHaveLength(1);
    // back to BOTH removes the choice
    await put(manager.token, uuid, { field: "due_date", view_option: "BOTH", level: 2 }, headers);
    expect((await t.call("GET", `/api/environment/${uuid}/uuid`, { token: owner.token, headers: scope() })).body.environment.fields_by_level).toEqual({});

    const heard = await other.next((m) => m.event === "environment.updated");
    expect(heard.data.environment).toMatchObject({ uuid });
    expect(heard.data.environment).not.toHaveProperty("user_permission");
    expect(heard.data.environment).not.toHaveProperty("role_environment");
    await maker.barrier();
    expect(maker.received("environment.updated")).toEqual([]);
  });

  it("refuses a view option it does not know", async () => {
    const { token } = await person("owner");
    expect((await put(token, DEMO.environments.product.uuid, { field: "priority", view_option: "SOMETIMES" })).status).toBe(422);
  });
});

describe("company members", () => {
  it.each([
    ["a member changing a role", "member", "manager", 403],
    ["a manager demoting the owner", "manager", "owner", 403],
    ["the owner demoting the manager", "owner", "manager", 200],
    ["a manager changing a member's role (only the owner changes roles)", "manager", "member", 403],
    ["the owner setting a member's role", "owner", "member", 200],
  ] as const)("%s", async (_name, who, targetKey, status) => {
    const caller = await person(who);
    const target = await person(targetKey);
    const { demo } = await companyIds();
    const answer = await t.call("POST", `/api/enterprise/role/${target.id}`, {
      token: caller.token,
      body: { role: "member", role_id: null, enterprise_id: demo },
    });
    expect(answer.status).toBe(status);
  });

  it("nobody gives a role above their own, nor ownership this way", async () => {
    const manager = await person("manager");
    const member = await person("member");
    const owner = await person("owner");
    const { demo } = await companyIds();
    for (const [caller, role] of [
      [manager.token, "owner"],
      [owner.token, "owner"],
    ] as const) {
      const answer = await t.call("POST", `/api/enterprise/role/${member.id}`, { token: caller, body: { role, enterprise_id: demo } });
      expect(answer.status).toBe(403);
    }
  });

  it("a role change reaches the person and the company, not the socket that made it", async () => {
    const owner = await person("owner");
    const manager = await person("manager");
    const { demo } = await companyIds();
    const maker = await socketOn(owner.token, `private-dev.enterprise.${demo}`);
    const mine = await socketOn(manager.token, `private-dev.enterprise.${demo}.user.${manager.id}`);
    const answer = await t.call("POST", `/api/enterprise/role/${manager.id}`, {
      token: owner.token,
      headers: { "X-Socket-ID": maker.socketId },
      body: { role: "member", role_id: null, enterprise_id: demo },
    });
    expect(answer.status).toBe(200);
    expect((await mine.next((m) => m.event === "enterprise.role.updated")).data).toEqual({ role: "member" });
    const permission = await t.call("GET", `/api/auth/permission?enterprise_id=${demo}`, { token: manager.token });
    expect(permission.body.role).toBe("member");
    await maker.barrier();
    expect(maker.received("enterprise.member.role.updated")).toEqual([]);
  });

  it("removing a member: owner or manager only, never the owner, and the person hears with a suggestion", async () => {
    const owner = await person("owner");
    const manager = await person("manager");
    const member = await person("member");
    const { demo, branch } = await companyIds();
    const remove = (token: string, id: number, company: string) =>
      t.call("DELETE", `/api/enterprise/members-enterprise/${id}`, { token, headers: scope(company) });
    expect((await remove(member.token, manager.id, DEMO.enterprise.uuid)).status).toBe(403);
    expect((await remove(manager.token, owner.id, DEMO.enterprise.uuid)).status).toBe(403);
    expect((await remove(manager.token, member.id, DEMO.branch.uuid)).status).toBe(404);
    expect((await remove(owner.token, manager.id, DEMO.branch.uuid)).status).toBe(403);

    const heard = await socketOn(manager.token, `private-dev.enterprise.${demo}.user.${manager.id}`);
    expect((await remove(owner.token, manager.id, DEMO.enterprise.uuid)).status).toBe(200);
    const event = await heard.next((m) => m.event === "enterprise.role.updated");
    expect(event.data).toMatchObject({ removed: true, suggested_enterprise: { uuid: DEMO.branch.uuid, id: branch } });
    expect((await t.call("GET", `/api/enterprise/${DEMO.enterprise.uuid}/uuid`, { token: manager.token })).status).toBe(403);
    const env = await t.call("GET", `/api/environment/${DEMO.board.uuid}/uuid`, { token: manager.token, headers: scope() });
    expect(env.status).toBe(403);
  });
});
