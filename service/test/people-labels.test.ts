import { randomUUID } from "node:crypto";
import { describe, expect, it } from "vitest";
import { DEMO, useTestServer, signInEachTest, companyHeaders as scope, pushSocketsEachTest, sqlOf } from "./support.js";

const t = useTestServer();
const { tokens } = signInEachTest(t, ["owner", "manager", "member"]);

const { socketOn } = pushSocketsEachTest(t);

const { db, one } = sqlOf(t);
const userId = (who: keyof typeof DEMO.users) => one<{ id: number }>("SELECT id FROM users WHERE email = ?", DEMO.users[who].email).id;
const as = (who: keyof typeof tokens, body?: unknown) => ({ token: tokens[who], headers: scope, ...(body !== undefined ? { body } : {}) });
const envId = (uuid: string) => one<{ id: number }>("SELECT id FROM environments WHERE uuid = ?", uuid).id;
const firstTask = (env: number) =>
  one<{ id: number; uuid: string }>(
    "SELECT c.id, c.uuid FROM cards c JOIN card_pivots p ON p.card_id = c.id WHERE p.environment_id = ? AND c.parent_card_id IS NULL ORDER BY c.id LIMIT 1",
    env,
  );
const privateTask = () => one<{ id: number; uuid: string }>("SELECT id, uuid FROM cards WHERE uuid = ?", DEMO.privateTask.uuid);
const labelOf = (env: number) => one<{ id: number }>("SELECT id FROM label_cards WHERE environment_id = ? ORDER BY sort LIMIT 1", env).id;

describe("responsible people on private tasks", () => {
  it.each([
    // who writes, the role the member holds, may they add someone?
    ["owner (creator)", "owner", "comment", 200],
    ["member with comment", "member", "comment", 403],
    ["member with view", "member", "view", 403],
    ["member with edit_content", "member", "edit_content", 200],
    ["member with no role given", "member", null, 403],
    // someone with no entry does not see the private task at all
    ["manager without an entry", "manager", "comment", 404],
  ] as const)("%s", async (_case, who, memberRole, status) => {
    const task = privateTask();
    db().prepare("UPDATE card_responsables SET role = ? WHERE card_id = ? AND user_id = ?").run(memberRole, task.id, userId("member"));
    const add = await t.call("POST", "/api/responsablecard", as(who, { card_id: task.id, user_id: userId("manager"), enterprise_id: 1 }));
    expect(add.status).toBe(status);
  });

  it("a role change by the creator takes effect at once, and only the three roles are taken", async () => {
    const task = privateTask();
    const member = userId("member");
    expect((await t.call("PATCH", `/api/responsablecard/${task.id}/user/${member}`, as("owner", { role: "admin" }))).status).toBe(422);
    expect((await t.call("PATCH", `/api/responsablecard/${task.id}/user/${member}`, as("member", { role: "edit_content" }))).status).toBe(403);
    const change = await t.call("PATCH", `/api/responsablecard/${task.uuid}/user/${member}`, as("owner", { role: "edit_content" }));
    expect(change.status).toBe(200);
    expect(change.body.card.responsable).toContainEqual(expect.objectContaining({ id: member, role: "edit_content" }));
    const add = await t.call("POST", "/api/responsablecard", as("member", { card_id: task.uuid, user_id: userId("manager"), role: "view" }));
    expect(add.status).toBe(200);
    expect((await t.call("DELETE", `/api/responsablecard/${task.id}/user/${userId("manager")}`, as("member"))).status).toBe(200);
  });

  it("refuses people outside the company and cards of no reach", async () => {
    const task = firstTask(envId(DEMO.environments.product.uuid));
    const outsider = userId("unverified");
    expect((await t.call("POST", "/api/responsablecard", as("owner", { card_id: task.id, user_id: outsider }))).status).toBe(422);
    // a company in the body other than the request's is refused, not ignored
    const branch = one<{ id: number }>("SELECT id FROM enterprises WHERE uuid = ?", DEMO.branch.uuid).id;
    expect((await t.call("POST", "/api/responsablecard", as("owner", { card_id: task.id, user_id: userId("member"), enterprise_id: branch }))).status).toBe(404);
    // the manager is not on the private finance board
    const finance = firstTask(envId(DEMO.environments.finance.uuid));
    expect((await t.call("POST", "/api/responsablecard", as("manager", { card_id: finance.id, user_id: userId("manager") }))).status).toBe(404);
    expect((await t.call("POST", "/api/responsablecard", as("member", { card_id: finance.id, user_id: userId("member") }))).status).toBe(403);
    expect((await t.call("POST", "/api/responsablecard", as("owner", { card_id: randomUUID(), user_id: userId("member") }))).status).toBe(404);
    // a company member who cannot see the private board is not made responsible on it
    expect((await t.call("POST", "/api/responsablecard", as("owner", { card_id: finance.id, user_id: userId("manager") }))).status).toBe(422);
  });

  it("hands a person's cards to others: owners and managers for anyone, a member only their own", async () => {
    const member = userId("member");
    const manager = userId("manager");
    const entries = () => db().prepare("SELECT card_id FROM card_responsables WHERE user_id = ?").pluck().all(member) as number[];
    const before = entries();
    expect(before.length).toBeGreaterThan(0);
    expect((await t.call("POST", `/api/responsablecard/moveResponsability/${manager}`, as("member", { to_users: [member] }))).status).toBe(403);
    const moved = await t.call("POST", `/api/responsablecard/moveResponsability/${member}`, as("owner", { to_users: [manager] }));
    // the cards of boards the manager does not open stay with the member
    const kept = entries();
    expect(kept.length).toBeGreaterThan(0);
    expect(moved.body).toMatchObject({ success: true, moved: before.length - kept.length });
    for (const id of kept) expect((await t.call("GET", `/api/card/get-with-relatition/${id}`, as("manager"))).status).toBe(404);
    const again = await t.call("POST", `/api/responsablecard/moveResponsability/${member}`, as("owner", { to_users: [manager] }));
    expect(again.body.success).toBe(false);
  });
});

describe("labels", () => {
  it("are listed, created, placed once and removed by people who edit the board", async () => {
    const env = envId(DEMO.environments.product.uuid);
    const task = firstTask(env);
    const list = await t.call("GET", `/api/labels-card/${env}`, as("member"));
    expect(list.body.tags.map((l: { name: string }) => l.name)).toEqual(DEMO.labels.map((l) => l.name));
    const created = await t.call("POST", "/api/label-card", as("member", { name: "Novo", color: "#7b1fa2", environment_id: env, sort: 0 }));
    expect(created.status).toBe(200);
    const label = created.body.tag.id as number;
    const first = await t.call("POST", "/api/label-card-active", as("member", { label_card_id: label, card_id: task.uuid, active: 1 }));
    const second = await t.call("POST", "/api/label-card-active", as("member", { label_card_id: label, card_id: task.id, active: 1 }));
    expect(second.body.data.id).toBe(first.body.data.id);
    expect(second.body.card.label_cards_active.filter((p: { label_card_id: number }) => p.label_card_id === label)).toHaveLength(1);
    expect((await t.call("DELETE", `/api/label-card-active/${first.body.data.id}`, as("member"))).status).toBe(200);
    expect((await t.call("DELETE", `/api/label-card-active/${first.body.data.id}`, as("member"))).status).toBe(404);
  });

  it.each([
    ["a colour that is not #rrggbb", { name: "X", color: "red" }, 422],
    ["an empty name", { name: "  ", color: "#d32f2f" }, 422],
    ["a name too long", { name: "x".repeat(256), color: "#d32f2f" }, 422],
  ])("refuses %s", async (_case, body, status) => {
    const env = envId(DEMO.environments.product.uuid);
    expect((await t.call("POST", "/api/label-card", as("owner", { ...body, environment_id: env }))).status).toBe(status);
  });

  it("refuses labels of another environment or company and people short of the right", async () => {
    const product = envId(DEMO.environments.product.uuid);
    const marketing = envId(DEMO.environments.marketing.uuid);
    const finance = envId(DEMO.environments.finance.uuid);
    const task = firstTask(product);
    const wrong = await t.call("POST", "/api/label-card-active", as("owner", { label_card_id: labelOf(marketing), card_id: task.id }));
    expect(wrong.status).toBe(422);
    // the member only looks at the finance board
    const looker = await t.call("POST", "/api/label-card-active", as("member", { label_card_id: labelOf(finance), card_id: firstTask(finance).id }));
    expect(looker.status).toBe(403);
    expect((await t.call("POST", "/api/label-card", as("member", { name: "X", color: "#d32f2f", environment_id: finance }))).status).toBe(403);
    expect((await t.call("GET", `/api/labels-card/${finance}`, as("manager"))).status).toBe(404);
    const bulk = await t.call("POST", "/api/card/bulk-labels", as("owner", { card_ids: [task.id], label_card_ids: [999_999], mode: "merge" }));
    expect(bulk.status).toBe(422);
  });

  it("refuses a label of a board the caller cannot open, even on a card shared with it", async () => {
    const product = envId(DEMO.environments.product.uuid);
    const finance = envId(DEMO.environments.finance.uuid);
    const task = firstTask(product);
    // the product task is also on the private finance board, which the manager cannot open
    const column = one<{ id: number }>("SELECT id FROM pipelines WHERE environment_id = ? ORDER BY sort LIMIT 1", finance).id;
    db().prepare("INSERT INTO card_pivots (card_id, pipeline_id, environment_id) VALUES (?, ?, ?)").run(task.id, column, finance);
    const secret = labelOf(finance);
    const single = await t.call("POST", "/api/label-card-active", as("manager", { label_card_id: secret, card_id: task.id }));
    expect(single.status).toBe(422);
    const bulk = await t.call("POST", "/api/card/bulk-labels", as("manager", { card_ids: [task.id], label_card_ids: [secret], mode: "merge" }));
    expect(bulk.status).toBe(422);
    expect(one("SELECT 1 FROM label_card_actives WHERE card_id = ? AND label_card_id = ?", task.id, secret)).toBeUndefined();
    // the owner, who opens both boards, may
    const placed = await t.call("POST", "/api/label-card-active", as("owner", { label_card_id: secret, card_id: task.id }));
    expect(placed.status).toBe(200);
    // nor take it off
    expect((await t.call("DELETE", `/api/label-card-active/${placed.body.data.id}`, as("manager"))).status).toBe(404);
    expect((await t.call("DELETE", `/api/label-card-active/${placed.body.data.id}`, as("owner"))).status).toBe(200);
  });

  it("renaming and deleting are environment management, and a deleted label leaves every card", async () => {
    const env = envId(DEMO.environments.product.uuid);
    const label = labelOf(env);
    const on = () => db().prepare("SELECT COUNT(*) FROM label_card_actives WHERE label_card_id = ?").pluck().get(label) as number;
    expect(on()).toBeGreaterThan(0);
    expect((await t.call("PUT", `/api/label-card/${label}`, as("member", { name: "Erro", color: "#d32f2f", environment_id: env }))).status).toBe(403);
    const renamed = await t.call("PUT", `/api/label-card/${label}`, as("manager", { name: "Erro", color: "#d32f2f", environment_id: env }));
    expect(renamed.body.tag.name).toBe("Erro");
    expect((await t.call("DELETE", `/api/label-card/${label}`, as("member"))).status).toBe(403);
    expect((await t.call("DELETE", `/api/label-card/${label}`, as("manager"))).status).toBe(200);
    expect(on()).toBe(0);
  });
});

describe("who may be picked", () => {
  it("lists the company's people to its members only, and a board's people to those who see it", async () => {
    const company = one<{ id: number }>("SELECT id FROM enterprises WHERE uuid = ?", DEMO.enterprise.uuid).id;
    const people = await t.call("GET", `/api/enterprise/all-users/${company}`, as("member"));
    expect(people.body.users.map((u: { user: { id: number } }) => u.user.id)).toEqual(expect.arrayContaining([userId("owner"), userId("member")]));
    const outsider = (await t.signIn(DEMO.users.unverified.email)).token;
    expect((await t.call("GET", `/api/enterprise/all-users/${company}`, { token: outsider })).status).toBe(403);
    const finance = envId(DEMO.environments.finance.uuid);
    const rows = await t.call("GET", `/api/permission-environment/see-permissions/${finance}`, as("member"));
    expect(rows.body.permissions.map((r: { user: { id: number }; role_environment: string }) => [r.user.id, r.role_environment])).toEqual(
      expect.arrayContaining([[userId("member"), "view"]]),
    );
    expect(rows.body.permissions.some((r: { user: { id: number } }) => r.user.id === userId("manager"))).toBe(false);
    expect((await t.call("GET", `/api/permission-environment/see-permissions/${finance}`, as("manager"))).status).toBe(404);
  });
});

describe("label push events", () => {
  it("tell the board's other sockets of label and placement changes, not the one that made them", async () => {
    const env = envId(DEMO.environments.product.uuid);
    const company = one<{ id: number }>("SELECT id FROM enterprises WHERE uuid = ?", DEMO.enterprise.uuid).id;
    const channel = `private-dev.enterprise.${company}.environment.${env}`;
    const maker = await socketOn(tokens.owner, channel);
    const other = await socketOn(tokens.member, channel);
    const by = { token: tokens.owner, headers: { ...scope, "X-Socket-ID": maker.socketId } };
    const created = await t.call("POST", "/api/label-card", { ...by, body: { name: "Push", color: "#303f9f", environment_id: env } });
    const task = firstTask(env);
    await t.call("POST", "/api/label-card-active", { ...by, body: { label_card_id: created.body.tag.id, card_id: task.id } });
    await t.call("DELETE", `/api/label-card/${created.body.tag.id}`, by);
    expect((await other.next((m) => m.event === "label-card.created")).data).toMatchObject({ environment_id: env, tag: { name: "Push" } });
    const placed = await other.next((m) => m.event === "card.updated");
    expect((placed.data as any).card.card.label_cards_active).toContainEqual(expect.objectContaining({ label_card_id: created.body.tag.id }));
    expect((await other.next((m) => m.event === "label-card.deleted")).data).toMatchObject({ tag: { id: created.body.tag.id } });
    await maker.barrier();
    expect(maker.messages.filter((m) => m.event.startsWith("label-card.") || m.event.startsWith("card."))).toEqual([]);
  });
});

describe("bulk labels", () => {
  it("places each label only on cards of its environment and skips the others", async () => {
    const product = envId(DEMO.environments.product.uuid);
    const marketing = envId(DEMO.environments.marketing.uuid);
    const [a, b] = [firstTask(product), firstTask(marketing)];
    const label = one<{ id: number }>("SELECT id FROM label_cards WHERE environment_id = ? AND name = 'Bloqueado'", product).id;
    const start = await t.call("POST", "/api/card/bulk-labels", as("owner", { card_ids: [a.id, b.id], label_card_ids: [label], mode: "merge" }));
    expect(start.status).toBe(202);
    let job: { status: string; succeeded: number; skipped: { card_id: number; reason: string }[] };
    do job = (await t.call("GET", `/api/bulk-actions/${start.body.data.bulk_action_id}`, { token: tokens.owner })).body.data;
    while (job.status !== "completed" && job.status !== "failed");
    expect(job.succeeded).toBe(1);
    expect(job.skipped).toEqual([expect.objectContaining({ card_id: b.id, reason: "label_not_in_environment" })]);
    const on = (card: number) => db().prepare("SELECT COUNT(*) FROM label_card_actives WHERE card_id = ? AND label_card_id = ?").pluck().get(card, label);
    expect([on(a.id), on(b.id)]).toEqual([1, 0]);
  });
});
