import { randomUUID } from "node:crypto";
import { beforeEach, describe, expect, it } from "vitest";
import { DEMO, useTestServer, companyHeaders as scope, pushSocketsEachTest, sqlOf } from "./support.js";

const t = useTestServer();
let owner: string;

beforeEach(async () => {
  owner = (await t.signIn(DEMO.users.owner.email)).token;
});

const { db } = sqlOf(t);
const { socketOn } = pushSocketsEachTest(t);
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

describe("what happens to subtasks and checklist items in the parent's history", () => {
  const history = async (uuid: string) => (await t.call("GET", `/api/card/${uuid}/history`, as(owner))).body.data as Record<string, unknown>[];
  const uuidOf = (id: number) => db().prepare("SELECT uuid FROM cards WHERE id = ?").pluck().get(id) as string;
  const finish = (id: number, at: string | null) => t.call("PUT", "/api/card/finish", as(owner, { body: { card_id: id, date_conclusion: at, progress: null } }));

  it("records creation, renaming, completion, reopening and removal of each kind, newest first", async () => {
    const { env, id } = await emptyTask();
    const sub = await child(id, env, "Revisar");
    const item = await child(id, env, "Comprar", 1);
    await t.call("PUT", `/api/card/${sub}`, as(owner, { body: { title: "Revisar texto" } }));
    await finish(sub, "2026-01-02 10:00:00");
    await finish(sub, null);
    // a completion through the card record counts as well
    await t.call("PUT", `/api/card/${item}`, as(owner, { body: { date_conclusion: "2026-01-02 11:00:00" } }));
    expect((await t.call("DELETE", `/api/card/${item}?destroy=true`, as(owner))).status).toBe(200);
    const entries = (await history(uuidOf(id))).filter((e) => e.field === "subtask" || e.field === "checklist");
    expect(entries.map((e) => [e.type, e.field, e.new_value, e.description])).toEqual([
      ["remove", "checklist", "Comprar", "Removeu o item da checklist: Comprar"],
      ["alter", "checklist", "Comprar", "Concluiu o item da checklist: Comprar"],
      ["alter", "subtask", "Revisar texto", "Reabriu a subtarefa: Revisar texto"],
      ["alter", "subtask", "Revisar texto", "Concluiu a subtarefa: Revisar texto"],
      ["alter", "subtask", "Revisar texto", "Renomeou a subtarefa 'Revisar' para 'Revisar texto'"],
      ["add", "checklist", "Comprar", null],
      ["add", "subtask", "Revisar", null],
    ]);
    expect(entries.at(-1)).toMatchObject({ subtask_title: "Revisar", user: { name: DEMO.users.owner.name } });
    // the child's own history keeps its own entries, not its parent's
    expect((await history(uuidOf(sub))).some((e) => e.field === "subtask")).toBe(false);
  });

  it("tells an unnamed row's addition once it is named, the rest of what was typed completing it", async () => {
    const { env, id } = await emptyTask();
    const sub = await child(id, env, "");
    const rename = (title: string) => t.call("PUT", `/api/card/${sub}`, as(owner, { body: { title } }));
    await rename("Re");
    await rename("Revisar");
    const entries = () => history(uuidOf(id)).then((list) => list.filter((e) => e.field === "subtask").map((e) => [e.type, e.new_value, e.subtask_title]));
    expect(await entries()).toEqual([["add", "Revisar", "Revisar"]]);
    // once something else happened in between, a new name is a rename
    await child(id, env, "Outra");
    await rename("Revisar tudo");
    expect((await entries()).slice(0, 2)).toEqual([
      ["alter", "Revisar tudo", null],
      ["add", "Outra", "Outra"],
    ]);
  });

  it("tells the parent's board with the parent's counters as they are after the change", async () => {
    const { env, id } = await emptyTask();
    const enterprise = db().prepare("SELECT enterprise_id FROM environments WHERE id = ?").pluck().get(env) as number;
    const channel = t.server.services.channels.environment(enterprise, env);
    const manager = (await t.signIn(DEMO.users.manager.email)).token;
    const socket = await socketOn(manager, channel);
    const appended = (field: string, type: string) => socket.next((m) => m.event === "card.history_appended" && m.data.card_id === id && m.data.entry.field === field && m.data.entry.type === type);

    const sub = await child(id, env, "Um");
    await child(id, env, "Item", 1);
    expect((await appended("subtask", "add")).data.counters).toEqual({ subtasks_count: 1, checklist_subtasks_count: 0, checklist_summary: { done: 0, total: 0 } });
    expect((await appended("checklist", "add")).data.counters).toEqual({ subtasks_count: 1, checklist_subtasks_count: 1, checklist_summary: { done: 0, total: 1 } });
    await finish(sub, "2026-01-02 10:00:00");
    const done = await appended("subtask", "alter");
    expect(done.data).toMatchObject({ card_uuid: uuidOf(id), entry: { params: { field: "subtask" } }, counters: { subtasks_count: 0 } });
  });
});
