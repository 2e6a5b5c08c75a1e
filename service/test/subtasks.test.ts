import { randomUUID } from "node:crypto";
import { beforeEach, describe, expect, it } from "vitest";
import { DEMO, useTestServer, companyHeaders as scope, sqlOf } from "./support.js";

const t = useTestServer();
let owner: string;

beforeEach(async () => {
  owner = (await t.signIn(DEMO.users.owner.email)).token;
});

const { db } = sqlOf(t);
const as = (token: string, extra: Record<string, unknown> = {}) => ({ token, headers: scope, ...extra });

/** A task of the product board with no children, and its environment. */
async function emptyTask() {
  const env = db().prepare("SELECT id FROM environments WHERE uuid = ?").pluck().get(DEMO.environments.product.uuid) as number;
  const column = db().prepare("SELECT id FROM pipelines WHERE environment_id = ? ORDER BY sort LIMIT 1").pluck().get(env) as number;
  const created = await t.call("POST", "/api/card", as(owner, { body: { uuid: randomUUID(), title: "Mãe", pipeline_id: column, environment_id: env } }));
  expect(created.status).toBe(201);
  return { env, id: created.body.card_id as number };
}

async function child(parent: number, env: number, title: string, checklist: 0 | 1 = 0) {
  const answer = await t.call("POST", "/api/card", as(owner, { body: { uuid: randomUUID(), title, parent_card_id: parent, environment_id: env, checklist, top: true } }));
  expect(answer.status).toBe(201);
  return answer.body.card_id as number;
}

const titles = (body: { data: { title: string }[] }) => body.data.map((c) => c.title);

describe("subtask and checklist lists", () => {
  it("split by screen, sorted on request, with the progress total counting every child", async () => {
    const { env, id } = await emptyTask();
    const [a, b, c] = [await child(id, env, "Bravo"), await child(id, env, "Alfa"), await child(id, env, "Charlie")];
    await t.call("PUT", "/api/card/priority", as(owner, { body: { card_id: a, priority: "Baixa", parent_card_id: id } }));
    await t.call("PUT", "/api/card/priority", as(owner, { body: { card_id: c, priority: "Alta", parent_card_id: id } }));
    expect((await t.call("PUT", "/api/card/finish", as(owner, { body: { card_id: b, date_conclusion: "2026-01-02 10:00:00", progress: null } }))).status).toBe(200);

    const list = async (query: string) => (await t.call("GET", `/api/card/${id}/subtask?${query}`, as(owner))).body;
    const pending = await list("step=pending&page=1");
    // each created "at the top"
    expect(titles(pending.subtasks)).toEqual(["Charlie", "Bravo"]);
    expect(pending.total).toBe(3);
    expect(titles((await list("step=finish&page=1")).subtasks)).toEqual(["Alfa"]);
    expect(titles((await list("step=pending&sortBy=priority&sort=asc")).subtasks)).toEqual(["Charlie", "Bravo"]);
    expect(titles((await list("step=pending&sortBy=title&sort=asc")).subtasks)).toEqual(["Bravo", "Charlie"]);
    expect((await t.call("GET", `/api/card/${id}/subtask?sortBy=sort;drop`, as(owner))).status).toBe(422);

    const item = await child(id, env, "Item", 1);
    const checklist = (await t.call("GET", `/api/card/${id}/checklist?step=pending&sort_priority=asc&checklist=1`, as(owner))).body;
    expect(checklist.checklist.data.map((c: { id: number }) => c.id)).toEqual([item]);
    expect(checklist.total).toBe(1);
  });

  it("a move counts positions among the rows of its screen", async () => {
    const { env, id } = await emptyTask();
    // created at the bottom: sort follows creation
    const ids: number[] = [];
    for (const title of ["1", "2", "3", "4"]) {
      const answer = await t.call("POST", `/api/card/${id}/subtask`, as(owner, { body: { title } }));
      ids.push(answer.body.subtask.id);
    }
    void env;
    await t.call("PUT", "/api/card/finish", as(owner, { body: { card_id: ids[1], date_conclusion: "2026-01-02 10:00:00", progress: null } }));
    // pending screen shows 1, 3, 4: move 4 to the top of it
    expect((await t.call("PUT", `/api/card/${ids[3]}/subtask/order`, as(owner, { body: { to_position: 0, screen: "pending" } }))).status).toBe(200);
    const pending = (await t.call("GET", `/api/card/${id}/subtask?step=pending`, as(owner))).body;
    expect(titles(pending.subtasks)).toEqual(["4", "1", "3"]);
    // to the end of the pending screen
    await t.call("PUT", `/api/card/${ids[3]}/subtask/order`, as(owner, { body: { to_position: 2, screen: "pending" } }));
    expect(titles((await t.call("GET", `/api/card/${id}/subtask?step=pending`, as(owner))).body.subtasks)).toEqual(["1", "3", "4"]);
  });

  it("a checklist item cannot be created under a task of a board the caller cannot reach", async () => {
    const manager = (await t.signIn(DEMO.users.manager.email)).token;
    const finance = db().prepare("SELECT c.id FROM cards c JOIN card_pivots p ON p.card_id = c.id JOIN environments e ON e.id = p.environment_id WHERE e.uuid = ? ORDER BY c.id LIMIT 1").pluck().get(DEMO.environments.finance.uuid) as number;
    const answer = await t.call("POST", "/api/card", as(manager, { body: { uuid: randomUUID(), title: "x", parent_card_id: finance, checklist: 1 } }));
    expect([403, 404]).toContain(answer.status);
    expect(db().prepare("SELECT COUNT(*) FROM cards WHERE parent_card_id = ? AND title = 'x'").pluck().get(finance)).toBe(0);
  });
});
