import { randomUUID } from "node:crypto";
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { DEMO, startTestServer, type TestServer } from "./support.js";

let t: TestServer;
beforeAll(async () => {
  t = await startTestServer();
});
beforeEach(async () => {
  await t.call("POST", "/api/__test/reset");
});
afterAll(() => t.stop());

const scope = { "X-Enterprise-Id": DEMO.enterprise.uuid };
const db = () => t.server.services.db;
const one = <T>(sql: string, ...args: unknown[]) => db().prepare(sql).get(...args) as T;
const userId = (who: keyof typeof DEMO.users) => one<{ id: number }>("SELECT id FROM users WHERE email = ?", DEMO.users[who].email).id;

interface Target {
  id: number;
  uuid: string;
}

/** The demo owner's private task: the owner made it, the member is its responsible with `memberRole`. */
function privateTask(memberRole: string | null): Target {
  const task = one<Target>("SELECT id, uuid FROM cards WHERE uuid = ?", DEMO.privateTask.uuid);
  db().prepare("UPDATE card_responsables SET role = ? WHERE card_id = ? AND user_id = ?").run(memberRole, task.id, userId("member"));
  return task;
}

/** The first task of the marketing board, made private, where the member holds `memberRow` (null: no row). */
function boardCard(memberRow: string | null): Target {
  const env = one<{ id: number }>("SELECT id FROM environments WHERE uuid = ?", DEMO.environments.marketing.uuid).id;
  db().prepare("UPDATE environments SET permission = 'private' WHERE id = ?").run(env);
  db().prepare("DELETE FROM environment_members WHERE environment_id = ? AND user_id = ?").run(env, userId("member"));
  if (memberRow) db().prepare("INSERT INTO environment_members (environment_id, user_id, role_environment) VALUES (?, ?, ?)").run(env, userId("member"), memberRow);
  return one<Target>(
    "SELECT c.id, c.uuid FROM cards c JOIN card_pivots p ON p.card_id = c.id WHERE p.environment_id = ? AND c.parent_card_id IS NULL ORDER BY c.id LIMIT 1",
    env,
  );
}

interface Caller {
  token: string;
  id: number;
  headers: Record<string, string>;
}

async function demoCaller(who: keyof typeof DEMO.users): Promise<Caller> {
  return { token: (await t.signIn(DEMO.users[who].email)).token, id: userId(who), headers: scope };
}

/** Someone who belongs to another company only, calling under that company or naming this one. */
async function outsider(under: "own company" | "this company"): Promise<Caller> {
  const id = userId("unverified");
  const other = randomUUID();
  const company = db()
    .prepare("INSERT INTO enterprises (uuid, name, owner_id, created_at, updated_at) VALUES (?, 'Outra', ?, '2026-01-01', '2026-01-01')")
    .run(other, id).lastInsertRowid;
  db().prepare("INSERT INTO enterprise_members (enterprise_id, user_id, role, created_at) VALUES (?, ?, 'owner', '2026-01-01')").run(company, id);
  const { token } = await t.signIn(DEMO.users.unverified.email);
  return { token, id, headers: { "X-Enterprise-Id": under === "own company" ? other : DEMO.enterprise.uuid } };
}

type Call = [method: string, path: string, body?: (target: Target, caller: Caller) => unknown];

/** The task details' reads of a card. */
const READS: Call[] = [
  ["GET", "/api/card/{uuid}"],
  ["GET", "/api/card/get-with-relatition/{id}"],
  ["GET", "/api/card/{id}/subtask"],
  ["GET", "/api/card/{id}/checklist"],
  ["GET", "/api/card/subtaskamount/{id}"],
  ["GET", "/api/card/checklistamount/{id}"],
  ["GET", "/api/cards/{uuid}/annexes"],
  ["GET", "/api/card/{uuid}/history"],
];

/** The task details' writes of a card, the deletion last. */
const WRITES: Call[] = [
  ["PUT", "/api/card/{id}", () => ({ title: "Título novo", due_date: "2026-12-30 10:00:00" })],
  ["PUT", "/api/card/content", (c) => ({ card_id: c.id, content: '{"type":"doc","content":[]}' })],
  ["PUT", "/api/card/finish", (c) => ({ card_id: c.id, progress: "2026-12-17 10:00:00" })],
  ["PUT", "/api/card/priority", (c) => ({ card_id: c.id, priority: "Alta" })],
  ["PUT", "/api/card/{id}/subtask/update-dates", () => ({ due_date: "2026-12-31 18:00:00" })],
  ["POST", "/api/card/{id}/subtask", () => ({ title: "Subtarefa" })],
  ["POST", "/api/card", (c) => ({ uuid: randomUUID(), title: "Item", parent_card_id: c.id, checklist: 1 })],
  ["POST", "/api/responsablecard", (c, caller) => ({ card_id: c.id, user_id: caller.id })],
  ["PUT", "/api/cards/{uuid}/annexes/reorder", () => ({ annexes: [] })],
  ["POST", "/api/card/{id}/finish-all-pending"],
  ["DELETE", "/api/card/{id}"],
];

/** Each call's outcome in order: "ok" for any success, else the refusal's status. */
async function outcomes(calls: Call[], target: Target, caller: Caller): Promise<Record<string, string | number>> {
  const seen: Record<string, string | number> = {};
  for (const [method, path, body] of calls) {
    const url = path.replace("{id}", String(target.id)).replace("{uuid}", target.uuid);
    const answer = await t.call(method, url, { token: caller.token, headers: caller.headers, ...(body ? { body: body(target, caller) } : {}) });
    seen[`${method} ${path}`] = answer.status < 300 ? "ok" : answer.status;
  }
  return seen;
}

const all = (calls: Call[], outcome: string | number) => Object.fromEntries(calls.map(([method, path]) => [`${method} ${path}`, outcome]));

describe("the card routes on a private task", () => {
  it.each([
    // who calls, the member's role on the task, what reads and writes answer
    ["its creator", () => demoCaller("owner"), "comment", "ok", "ok"],
    ["a responsible who edits its content", () => demoCaller("member"), "edit_content", "ok", "ok"],
    ["a responsible who comments", () => demoCaller("member"), "comment", "ok", 403],
    ["a responsible who views", () => demoCaller("member"), "view", "ok", 403],
    ["a responsible without a role", () => demoCaller("member"), null, "ok", 403],
    ["another member of the company", () => demoCaller("manager"), "edit_content", 404, 404],
    ["a member of another company under it", () => outsider("own company"), "edit_content", 404, 404],
    ["a member of another company naming this one", () => outsider("this company"), "edit_content", 403, 403],
  ] as const)("%s", async (_who, caller, memberRole, reads, writes) => {
    const task = privateTask(memberRole);
    const as = await caller();
    expect(await outcomes(READS, task, as)).toEqual(all(READS, reads));
    expect(await outcomes(WRITES, task, as)).toEqual(all(WRITES, writes));
  });

  it.each([
    // the member's row on the board, what reads and writes answer
    [null, 404, 404],
    ["view", "ok", 403],
    ["comment", "ok", 403],
    ["edit", "ok", "ok"],
  ] as const)("a board's card keeps its environment rights: the member's row %s", async (row, reads, writes) => {
    const card = boardCard(row);
    const member = await demoCaller("member");
    expect(await outcomes(READS, card, member)).toEqual(all(READS, reads));
    expect(await outcomes(WRITES, card, member)).toEqual(all(WRITES, writes));
  });

  it("opens its details with no environment, the caller's own role, and the changes kept", async () => {
    const task = privateTask("comment");
    const [owner, member] = [await demoCaller("owner"), await demoCaller("member")];
    const put = await t.call("PUT", `/api/card/${task.id}`, { token: owner.token, headers: scope, body: { title: "Metas do trimestre", due_date: "2026-12-30 10:00:00" } });
    expect(put.status).toBe(200);
    const details = async (caller: Caller) => (await t.call("GET", `/api/card/${task.uuid}?include=history`, { token: caller.token, headers: scope })).body;
    const mine = await details(owner);
    expect(mine.environment).toBeNull();
    expect(mine.card).toMatchObject({ title: "Metas do trimestre", due_date: "2026-12-30 10:00:00", private: 1, my_role: "edit_content", card_pivots: [] });
    expect(mine.history.data.map((e: { field: string }) => e.field)).toEqual(expect.arrayContaining(["title", "due_date"]));
    expect((await details(member)).card.my_role).toBe("comment");
  });

  it("reaches the subtasks and checklist items under it by the task's rights", async () => {
    const task = privateTask("view");
    const [owner, member] = [await demoCaller("owner"), await demoCaller("member")];
    const child = (await t.call("POST", `/api/card/${task.id}/subtask`, { token: owner.token, headers: scope, body: { title: "Primeiro passo" } })).body.subtask as Target;
    const item = await t.call("POST", "/api/card", { token: owner.token, headers: scope, body: { uuid: randomUUID(), title: "Conferir", parent_card_id: task.id, checklist: 1 } });
    expect(item.status).toBe(201);
    expect(item.body.card_pivot_id).toBeNull();
    const list = await t.call("GET", `/api/card/${task.id}/subtask`, { token: member.token, headers: scope });
    expect(list.body.subtasks.data.map((c: Target) => c.id)).toEqual([child.id]);
    expect((await t.call("GET", `/api/card/${child.uuid}`, { token: member.token, headers: scope })).status).toBe(200);
    expect((await t.call("PUT", `/api/card/${child.id}`, { token: member.token, headers: scope, body: { title: "Meu" } })).status).toBe(403);
    expect((await t.call("PUT", `/api/card/${child.id}/subtask/order`, { token: owner.token, headers: scope, body: { to_position: 0 } })).status).toBe(200);
    expect((await t.call("GET", `/api/card/${child.uuid}`, { token: (await demoCaller("manager")).token, headers: scope })).status).toBe(404);
  });

  it("goes to the trash and back by who may change it, and opens there read-only for who may see it", async () => {
    const task = privateTask("comment");
    const [owner, member] = [await demoCaller("owner"), await demoCaller("member")];
    expect((await t.call("DELETE", `/api/card/${task.id}`, { token: owner.token, headers: scope })).status).toBe(200);
    const trashed = await t.call("GET", `/api/card/${task.uuid}`, { token: member.token, headers: scope });
    expect(trashed.status).toBe(200);
    expect(trashed.body.card.deleted_at).not.toBeNull();
    const restore = (caller: Caller) => t.call("POST", "/api/trash/restore/card", { token: caller.token, headers: scope, body: { itens: [task.id] } });
    expect((await restore(member)).status).toBe(403);
    expect((await restore(owner)).status).toBe(200);
    expect(one<{ deleted_at: string | null }>("SELECT deleted_at FROM cards WHERE id = ?", task.id).deleted_at).toBeNull();
  });

  it("takes in a card only from who may change it, and goes on a board only by them", async () => {
    const task = privateTask("comment");
    const [owner, member, manager] = [await demoCaller("owner"), await demoCaller("member"), await demoCaller("manager")];
    const product = one<{ id: number }>("SELECT id FROM environments WHERE uuid = ?", DEMO.environments.product.uuid).id;
    const boardTask = one<{ id: number }>(
      "SELECT c.id FROM cards c JOIN card_pivots p ON p.card_id = c.id WHERE p.environment_id = ? AND c.parent_card_id IS NULL ORDER BY c.id LIMIT 1",
      product,
    ).id;
    // the manager edits the board card but cannot reach the owner's private task
    expect((await t.call("PUT", `/api/card/${boardTask}`, { token: manager.token, headers: scope, body: { parent_card_id: task.id } })).status).toBe(404);
    expect((await t.call("PUT", `/api/task/move-subtask/${boardTask}`, { token: member.token, headers: scope, body: { parent_card_id: task.id } })).status).toBe(403);
    expect((await t.call("PUT", `/api/task/move-subtask/${boardTask}`, { token: owner.token, headers: scope, body: { parent_card_id: task.id } })).status).toBe(200);

    const column = one<{ id: number }>("SELECT id FROM pipelines WHERE environment_id = ? ORDER BY sort LIMIT 1", product).id;
    const place = (caller: Caller) => t.call("POST", "/api/card/addcardpivot", { token: caller.token, headers: scope, body: { card_id: task.id, pipeline_id: column } });
    expect((await place(member)).status).toBe(403);
    expect((await place(manager)).status).toBe(404);
    const placed = await place(owner);
    expect(placed.status).toBe(200);
    // on a board it is no private task any more: the board's people see it
    expect((await t.call("GET", `/api/card/${task.uuid}`, { token: manager.token, headers: scope })).status).toBe(200);
  });
});
