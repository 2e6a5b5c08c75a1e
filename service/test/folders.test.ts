import { beforeEach, describe, expect, it } from "vitest";
import { DEMO, useTestServer, companyHeaders as scope, sqlOf } from "./support.js";

const t = useTestServer();
let [owner, manager, member] = ["", "", ""];

beforeEach(async () => {
  [owner, manager, member] = await t.tokensOf("owner", "manager", "member");
});

const { one } = sqlOf(t);
const envOf = (uuid: string) => one<{ id: number; enterprise_id: number; folder_id: number | null }>("SELECT * FROM environments WHERE uuid = ?", uuid);
const userOf = (email: string) => one<{ id: number }>("SELECT id FROM users WHERE email = ?", email).id;
const company = () => envOf(DEMO.environments.product.uuid).enterprise_id;
const as = (token: string, body?: unknown) => ({ token, headers: scope, ...(body === undefined ? {} : { body }) });
const folder = (name: string, parent_id: number | null = null) =>
  t.call("POST", "/api/folder", as(owner, { name, parent_id, enterprise_id: company(), emoji: "" })).then((r) => r.body.folder.id as number);
const parentOf = (id: number) => one<{ parent_id: number | null }>("SELECT parent_id FROM folders WHERE id = ?", id).parent_id;

describe("folders", () => {
  it("renames a sub-folder without moving it, whatever parent_id says", async () => {
    const top = await folder("Top");
    const sub = await folder("Sub", top);
    const renamed = await t.call("PUT", `/api/folder/${sub}`, as(owner, { name: "Sub 2", parent_id: null, emoji: "📁", color: null }));
    expect(renamed.status).toBe(200);
    expect(one("SELECT name, emoji, parent_id FROM folders WHERE id = ?", sub)).toEqual({ name: "Sub 2", emoji: "📁", parent_id: top });
  });

  it("moves folders through the move route, refusing cycles and caches", async () => {
    const a = await folder("A");
    const b = await folder("B", a);
    const into = await t.call("GET", `/api/folder/move-folder-to-folder?folder_id=${a}&folder_to_id=${b}`, as(owner));
    expect(into.status).toBe(422);
    expect(into.headers.get("cache-control")).toBe("no-store");
    expect(parentOf(a)).toBeNull();
    const root = await t.call("GET", `/api/folder/move-folder-to-folder?folder_id=${b}&folder_to_id=null`, as(owner));
    expect(root.status).toBe(200);
    expect(root.headers.get("cache-control")).toBe("no-store");
    expect(parentOf(b)).toBeNull();
  });

  it("keeps folder writes to the company's owner and managers", async () => {
    const a = await folder("A");
    for (const [method, path, body] of [
      ["PUT", `/api/folder/${a}`, { name: "X" }],
      ["DELETE", `/api/folder/${a}`, undefined],
      ["GET", `/api/folder/move-folder-to-folder?folder_id=${a}&folder_to_id=null`, undefined],
    ] as const) {
      expect((await t.call(method, path, as(member, body))).status).toBe(403);
    }
    expect((await t.call("PUT", `/api/folder/${a}`, as(manager, { name: "X" }))).status).toBe(200);
    expect((await t.call("PUT", "/api/folder/999999", as(owner, { name: "X" }))).status).toBe(404);
  });

  it("deletes a folder with its sub-folders, sending their environments to the root", async () => {
    const a = await folder("A");
    const b = await folder("B", a);
    const product = envOf(DEMO.environments.product.uuid);
    expect((await t.call("POST", "/api/folder/move-item", as(owner, { item_type: "environment", item_id: product.id, target_folder_id: b, position: 0 }))).status).toBe(200);
    expect(envOf(DEMO.environments.product.uuid).folder_id).toBe(b);
    expect((await t.call("DELETE", `/api/folder/${a}`, as(owner))).status).toBe(200);
    expect(envOf(DEMO.environments.product.uuid).folder_id).toBeNull();
    const tree = await t.call("GET", `/api/folder?enterprise_id=${company()}`, as(owner));
    expect(tree.body.folders.map((f: { folder: { name: string } }) => f.folder.name)).not.toContain("A");
  });

  it("keeps each user's order map and answers it with the tree", async () => {
    const style = { folder_3: { position: 1, is_open: false, sort: { ambiente_2: 0 } }, ambiente_1: 0 };
    const saved = await t.call("PUT", "/api/folder/sidebar-style", as(member, { sidebar_style: style }));
    expect(saved.body).toEqual({ data: { sidebar_style: style } });
    expect((await t.call("GET", `/api/folder?enterprise_id=${company()}`, as(member))).body.sidebar_style).toEqual(style);
    expect((await t.call("GET", `/api/folder?enterprise_id=${company()}`, as(owner))).body.sidebar_style).toEqual({});
    expect((await t.call("PUT", "/api/folder/sidebar-style", as(member, { sidebar_style: { "x; drop": 1 } }))).status).toBe(422);
  });

  it("answers one folder with its environments and children", async () => {
    const a = await folder("A");
    await folder("B", a);
    const answer = await t.call("GET", `/api/folder/${a}`, as(member));
    expect(answer.status).toBe(200);
    expect(answer.body.folder).toMatchObject({ id: a, name: "A", children: [{ name: "B" }] });
    expect((await t.call("GET", "/api/folder/999999", as(member))).status).toBe(404);
  });
});

describe("environment members", () => {
  const finance = () => envOf(DEMO.environments.finance.uuid).id;
  const roleOf = (userId: number) =>
    one<{ role_environment: string } | undefined>("SELECT role_environment FROM environment_members WHERE environment_id = ? AND user_id = ?", finance(), userId)?.role_environment;

  it("lets only owners add people and change roles", async () => {
    const managerId = userOf(DEMO.users.manager.email);
    const body = { environment_id: finance(), user_id: managerId, permission: "edit" };
    expect((await t.call("POST", "/api/permission-environment", as(member, body))).status).toBe(403);
    const added = await t.call("POST", "/api/permission-environment", as(owner, body));
    expect(added.status).toBe(200);
    expect(added.body.message).toContain("Marcos");
    expect(roleOf(managerId)).toBe("edit");
  });

  it("keeps an owner: the sole one can neither leave nor step down", async () => {
    const ownerId = userOf(DEMO.users.owner.email);
    expect((await t.call("POST", "/api/permission-environment/delete", as(owner, { environment_id: finance(), user_id: ownerId }))).status).toBe(422);
    expect((await t.call("POST", "/api/permission-environment", as(owner, { environment_id: finance(), user_id: ownerId, permission: "edit" }))).status).toBe(422);
    expect(roleOf(ownerId)).toBe("owner");
  });

  it("lets a member leave but not remove others", async () => {
    const ownerId = userOf(DEMO.users.owner.email);
    const memberId = userOf(DEMO.users.member.email);
    expect((await t.call("POST", "/api/permission-environment/delete", as(member, { environment_id: finance(), user_id: ownerId }))).status).toBe(403);
    expect((await t.call("POST", "/api/permission-environment/delete", as(member, { environment_id: finance(), user_id: memberId }))).status).toBe(200);
    expect(roleOf(memberId)).toBeUndefined();
  });

  it("switches visibility for owners only; a public environment lists everyone, the implicit ones marked", async () => {
    const body = { environment_id: finance(), permission: "public", only_member: 0 };
    expect((await t.call("POST", "/api/environment/update-permission", as(member, body))).status).toBe(403);
    const done = await t.call("POST", "/api/environment/update-permission", as(owner, body));
    expect(done.body.environment).toMatchObject({ permission: "public", only_member: 0 });
    const list = await t.call("GET", `/api/permission-environment/see-permissions/${finance()}`, as(owner));
    const managerRow = list.body.permissions.find((p: { user: { email: string } }) => p.user.email === DEMO.users.manager.email);
    expect(managerRow).toMatchObject({ role_environment: "edit", implicit: true });
  });
});
