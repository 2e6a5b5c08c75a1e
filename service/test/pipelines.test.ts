import { randomUUID } from "node:crypto";
import { beforeEach, describe, expect, it } from "vitest";
import { DEMO, useTestServer, companyHeaders as scope, pushSocketsEachTest, foreignBoard, sqlOf } from "./support.js";

const t = useTestServer();
let [owner, manager, member] = ["", "", ""];
const { socketOn } = pushSocketsEachTest(t);

beforeEach(async () => {
  [owner, manager, member] = await t.tokensOf("owner", "manager", "member");
});

const { db, one, all } = sqlOf(t);

function board(uuid: string) {
  const env = one<{ id: number; enterprise_id: number }>("SELECT id, enterprise_id FROM environments WHERE uuid = ?", uuid);
  const columns = all<{ id: number; name: string; sort: number }>(
    "SELECT id, name, sort FROM pipelines WHERE environment_id = ? AND deleted_at IS NULL ORDER BY sort, id",
    env.id,
  );
  return { env: env.id, company: env.enterprise_id, columns: columns.map((c) => c.id) };
}
const product = () => board(DEMO.environments.product.uuid);
const finance = () => board(DEMO.environments.finance.uuid);
const sortOf = (env: number) => all<{ id: number }>("SELECT id FROM pipelines WHERE environment_id = ? AND deleted_at IS NULL ORDER BY sort, id", env).map((c) => c.id);

const newColumn = (env: number, extra: Record<string, unknown> = {}) => ({
  uuid: randomUUID(),
  name: "Nova coluna",
  enterprise_id: product().company,
  environment_id: env,
  color: "#2563eb",
  hide: 0,
  photo: "",
  ...extra,
});

describe("board reads", () => {
  it("the board gives every column with its first 8 cards in board order and the page counts", async () => {
    const p = product();
    const answer = await t.call("GET", `/api/environment/${p.env}/board?per_page=8&order=asc&sort_by=sort`, { token: member, headers: scope });
    expect(answer.status).toBe(200);
    const backlog = answer.body.pipelines[0];
    expect(answer.body.pipelines.map((c: { id: number }) => c.id)).toEqual(p.columns);
    expect(backlog.cards.data).toHaveLength(8);
    expect(backlog.cards).toMatchObject({ per_page: 8, current_page: 1, total: 16, last_page: 2 });
    expect(backlog.cards.data.map((e: { sort_card: number }) => e.sort_card)).toEqual([0, 1, 2, 3, 4, 5, 6, 7]);
    expect(backlog.cards.data[0]).toMatchObject({ card_pivot_id: expect.any(Number), pipeline_id: backlog.id, card: { title: "Mapear jornada de cadastro" } });
    expect(backlog).toMatchObject({ hide: 0, only_responsable_card: 0, enterprise_id: p.company, environment_id: p.env });
  });

  it("column pages continue the board and follow search, order and filters", async () => {
    const backlog = product().columns[0]!;
    const page = (query: string) => t.call("GET", `/api/pipeline/cards/${backlog}?${query}`, { token: member, headers: scope });
    const second = await page("nextPage=2&per_page=8&order=asc&sortBy=sort");
    expect(second.body.card_pivot).toMatchObject({ current_page: 2, last_page: 2, total: 16 });
    expect(second.body.card_pivot.data.map((e: { sort_card: number }) => e.sort_card)).toEqual([8, 9, 10, 11, 12, 13, 14, 15]);
    const found = await page(`search=${encodeURIComponent("jornada")}`);
    expect(found.body.card_pivot.data.map((e: { card: { title: string } }) => e.card.title)).toEqual(["Mapear jornada de cadastro"]);
    const desc = await page("order=desc&sortBy=sort");
    expect(desc.body.card_pivot.data[0].sort_card).toBe(15);
    const high = await page("filters[priority][]=Alta");
    expect(high.body.card_pivot.data.every((e: { card: { priority: string } }) => e.card.priority === "Alta")).toBe(true);
    expect(high.body.card_pivot.total).toBeGreaterThan(0);
    expect((await page("filters[duedate_from]=amanhã")).status).toBe(400);
  });

  it("a trashed card is not on the board", async () => {
    const backlog = product().columns[0]!;
    const first = one<{ card_id: number }>("SELECT card_id FROM card_pivots WHERE pipeline_id = ? ORDER BY sort_card LIMIT 1", backlog);
    db().prepare("UPDATE cards SET deleted_at = '2026-01-01 00:00:00' WHERE id = ?").run(first.card_id);
    const answer = await t.call("GET", `/api/pipeline/cards/${backlog}`, { token: member, headers: scope });
    expect(answer.body.card_pivot.total).toBe(15);
    expect(answer.body.card_pivot.data.some((e: { card_id: number }) => e.card_id === first.card_id)).toBe(false);
  });

  it("column lists and the first column", async () => {
    const p = product();
    const list = await t.call("GET", `/api/pipeline/get-all/${p.env}`, { token: member, headers: scope });
    expect(list.body.pipelines.map((c: { id: number }) => c.id)).toEqual(p.columns);
    const first = await t.call("GET", `/api/pipeline/first/${p.env}`, { token: member, headers: scope });
    expect(first.body.column.id).toBe(p.columns[0]);
  });

  it("reads of boards the caller may not see, or of another company, are not found", async () => {
    const f = finance();
    const foreign = foreignBoard(t);
    const reads = [
      [manager, `/api/environment/${f.env}/board`],
      [manager, `/api/pipeline/cards/${f.columns[0]}`],
      [manager, `/api/pipeline/get-all/${f.env}`],
      [manager, `/api/pipeline/first/${f.env}`],
      [owner, `/api/environment/${foreign.env}/board`],
      [owner, `/api/pipeline/cards/${foreign.column}`],
      [owner, `/api/pipeline/get-all/${foreign.env}`],
      [owner, "/api/environment/abc/board"],
    ] as const;
    for (const [token, path] of reads) expect((await t.call("GET", path, { token, headers: scope })).status, path).toBe(404);
    // the member who may only look reads the private board
    expect((await t.call("GET", `/api/environment/${f.env}/board`, { token: member, headers: scope })).status).toBe(200);
  });
});

describe("column writes", () => {
  it("a create lands at the end and a retry with the same uuid answers 409 with that column", async () => {
    const p = product();
    const body = newColumn(p.env);
    const created = await t.call("POST", "/api/pipeline", { token: member, headers: scope, body });
    expect(created.status).toBe(201);
    expect(created.body.pipeline).toMatchObject({ uuid: body.uuid, name: "Nova coluna", sort: 4, hide: 0, color: "#2563eb" });
    expect(created.body.seq).toBeGreaterThan(0);
    const again = await t.call("POST", "/api/pipeline", { token: member, headers: scope, body: { ...body, name: "Outro nome" } });
    expect(again.status).toBe(409);
    expect(again.body.data.pipeline).toMatchObject({ id: created.body.pipeline.id, deleted_at: null });
    // in the trash, the 409 says so
    await t.call("DELETE", `/api/pipeline/${created.body.pipeline.id}`, { token: member, headers: scope });
    const trashed = await t.call("POST", "/api/pipeline", { token: member, headers: scope, body });
    expect(trashed.status).toBe(409);
    expect(trashed.body.data.pipeline.deleted_at).not.toBeNull();
  });

  it("a uuid of another company's column is taken but not shown", async () => {
    const foreign = foreignBoard(t);
    const answer = await t.call("POST", "/api/pipeline", { token: owner, headers: scope, body: newColumn(product().env, { uuid: foreign.uuid }) });
    expect(answer.status).toBe(409);
    expect(answer.body.data.pipeline).toBeNull();
  });

  it("an emoji clears the colour and a colour the emoji", async () => {
    const column = product().columns[0]!;
    const put = (body: object) => t.call("PUT", `/api/pipeline/${column}`, { token: member, headers: scope, body });
    expect((await put({ photo: "🔥", color: null })).body.pipeline).toMatchObject({ photo: "🔥", color: null });
    expect((await put({ color: "#111111", photo: null })).body.pipeline).toMatchObject({ photo: null, color: "#111111" });
    expect((await put({ name: "Renomeada", color: "" })).body.pipeline).toMatchObject({ name: "Renomeada", color: null });
  });

  it("delete puts the column in the trash, a second delete is 404, restore brings it back at the end", async () => {
    const p = product();
    const [first] = p.columns;
    // the demo's WhatsApp leads sit in this column; a column holding leads stays (below)
    db().prepare("UPDATE wp_contacts SET card_id = NULL").run();
    const del = await t.call("DELETE", `/api/pipeline/${first}`, { token: member, headers: scope });
    expect(del.status).toBe(200);
    expect((await t.call("DELETE", `/api/pipeline/${first}`, { token: member, headers: scope })).status).toBe(404);
    const board = await t.call("GET", `/api/environment/${p.env}/board`, { token: member, headers: scope });
    expect(board.body.pipelines.map((c: { id: number }) => c.id)).not.toContain(first);
    // writes on a trashed column find nothing
    expect((await t.call("PUT", `/api/pipeline/${first}`, { token: member, headers: scope, body: { name: "x" } })).status).toBe(404);
    const restored = await t.call("PUT", `/api/pipeline/${first}/restore`, { token: member, headers: scope, body: {} });
    expect(restored.status).toBe(200);
    expect(restored.body.pipeline).toMatchObject({ id: first, deleted_at: null });
    expect(sortOf(p.env).at(-1)).toBe(first);
    // its cards come back with it
    const cards = await t.call("GET", `/api/pipeline/cards/${first}`, { token: member, headers: scope });
    expect(cards.body.card_pivot.total).toBe(16);
    expect((await t.call("PUT", `/api/pipeline/${first}/restore`, { token: member, headers: scope, body: {} })).status).toBe(404);
  });

  it("a column holding WhatsApp leads is not deleted", async () => {
    const lead = one<{ pipeline_id: number }>("SELECT p.pipeline_id FROM wp_contacts w JOIN card_pivots p ON p.card_id = w.card_id LIMIT 1");
    const refused = await t.call("DELETE", `/api/pipeline/${lead.pipeline_id}`, { token: owner, headers: scope });
    expect(refused.status).toBe(422);
    expect(refused.body.message).toBe("Esta pipeline possui leads vinculados. Mova ou desvincule esses leads antes de excluir.");
    expect(one<{ deleted_at: string | null }>("SELECT deleted_at FROM pipelines WHERE id = ?", lead.pipeline_id).deleted_at).toBeNull();
  });

  it("reorder moves a column among all columns, hidden ones counted", async () => {
    const p = product();
    const [a, b, c, d] = p.columns as [number, number, number, number];
    expect((await t.call("PUT", `/api/pipeline/hide/${b}`, { token: manager, headers: scope, body: { hide: 1 } })).body.pipeline.hide).toBe(1);
    const moved = await t.call("POST", `/api/pipeline/order/${d}`, {
      token: manager,
      headers: scope,
      body: { sort: 1, enterprise_id: p.company, environment_id: p.env },
    });
    expect(moved.status).toBe(200);
    expect(sortOf(p.env)).toEqual([a, d, b, c]);
    expect(all<{ sort: number }>("SELECT sort FROM pipelines WHERE environment_id = ? AND deleted_at IS NULL ORDER BY sort", p.env).map((r) => r.sort)).toEqual([0, 1, 2, 3]);
  });

  it("reordering needs complete access; other column writes need edit", async () => {
    const p = product();
    const [column] = p.columns;
    const reorder = { sort: 0, enterprise_id: p.company, environment_id: p.env };
    expect((await t.call("POST", `/api/pipeline/order/${column}`, { token: member, headers: scope, body: reorder })).status).toBe(403);
    // a rename carries a sort; from someone short of complete access it moves nothing
    const sortOfColumn = () => one<{ sort: number }>("SELECT sort FROM pipelines WHERE id = ?", column).sort;
    const current = sortOfColumn();
    const edit = (token: string) => t.call("PUT", `/api/pipeline/${column}`, { token, headers: scope, body: { ...reorder, name: "Renomeada", sort: current + 3 } });
    const renamed = await edit(member);
    expect(renamed.status).toBe(200);
    expect(renamed.body.pipeline).toMatchObject({ name: "Renomeada", sort: current });
    expect(sortOfColumn()).toBe(current);
    expect((await edit(manager)).body.pipeline.sort).toBe(current + 3);
    // the member who may only look at the private board changes none of its columns
    const f = finance();
    const as = { token: member, headers: scope };
    const writes: [string, string, unknown][] = [
      ["POST", "/api/pipeline", newColumn(f.env)],
      ["PUT", `/api/pipeline/${f.columns[0]}`, { name: "Mudada" }],
      ["DELETE", `/api/pipeline/${f.columns[0]}`, undefined],
      ["PUT", `/api/pipeline/hide/${f.columns[0]}`, { hide: 1 }],
      ["PUT", `/api/pipeline/${f.columns[0]}/column-order`, { column_order: ["title"] }],
      ["POST", `/api/pipeline/order/${f.columns[1]}`, { sort: 0, enterprise_id: f.company, environment_id: f.env }],
    ];
    for (const [method, path, body] of writes) expect((await t.call(method, path, { ...as, body })).status, `${method} ${path}`).toBe(403);
    expect(one<{ n: number }>("SELECT COUNT(*) AS n FROM pipelines WHERE environment_id = ?", f.env).n).toBe(3);
  });

  it("ids of another environment or company are not acted on", async () => {
    const p = product();
    const f = finance();
    const foreign = foreignBoard(t);
    const as = { token: owner, headers: scope };
    const attempts: [string, string, unknown, number][] = [
      ["POST", "/api/pipeline", newColumn(foreign.env), 404],
      ["PUT", `/api/pipeline/${foreign.column}`, { name: "Invadida" }, 404],
      ["DELETE", `/api/pipeline/${foreign.column}`, undefined, 404],
      ["PUT", `/api/pipeline/hide/${foreign.column}`, { hide: 1 }, 404],
      ["POST", `/api/pipeline/order/${foreign.column}`, { sort: 0 }, 404],
      // a column of one board named with the ids of another
      ["PUT", `/api/pipeline/${p.columns[0]}`, { name: "x", environment_id: f.env }, 404],
      ["POST", `/api/pipeline/order/${p.columns[0]}`, { sort: 2, environment_id: f.env, enterprise_id: p.company }, 404],
      ["POST", `/api/pipeline/order/${p.columns[0]}`, { sort: 2, environment_id: p.env, enterprise_id: foreign.company }, 404],
      ["POST", "/api/pipeline", newColumn(p.env, { enterprise_id: foreign.company }), 404],
    ];
    for (const [method, path, body, status] of attempts) {
      expect((await t.call(method, path, { ...as, body })).status, `${method} ${path}`).toBe(status);
    }
    expect(one<{ name: string; deleted_at: string | null }>("SELECT name, deleted_at FROM pipelines WHERE id = ?", foreign.column)).toEqual({ name: "Coluna", deleted_at: null });
    expect(sortOf(p.env)).toEqual(p.columns);
  });

  it("column writes are told to the board's channel and deletes and restores to the company", async () => {
    const p = product();
    const services = t.server.services;
    const envChannel = await socketOn(owner, services.channels.environment(p.company, p.env));
    const companyChannel = await socketOn(owner, services.channels.enterprise(p.company));
    const body = newColumn(p.env);
    const created = await t.call("POST", "/api/pipeline", { token: member, headers: scope, body });
    const id = created.body.pipeline.id as number;
    expect((await envChannel.next((m) => m.event === "pipeline.created")).data.pipeline.uuid).toBe(body.uuid);
    await t.call("DELETE", `/api/pipeline/${id}`, { token: member, headers: scope });
    expect((await companyChannel.next((m) => m.event === "pipeline.deleted")).data).toEqual({ environment_id: p.env, pipeline_id: id });
    await t.call("PUT", `/api/pipeline/${id}/restore`, { token: member, headers: scope, body: {} });
    expect((await companyChannel.next((m) => m.event === "pipeline.restored")).data.pipeline).toMatchObject({ id, environment_id: p.env });
  });
});

describe("column visibility preference", () => {
  it("is kept per user and environment of the scope header", async () => {
    const env = { ...scope, "X-Environment-Id": DEMO.environments.product.uuid };
    const path = "/api/environment/preferences/column-visibility";
    expect((await t.call("GET", path, { token: member, headers: env })).body.data).toBeNull();
    const map = { description: false, priority: true, input_7: false };
    expect((await t.call("PATCH", path, { token: member, headers: env, body: { column_visibility: map } })).status).toBe(200);
    expect((await t.call("GET", path, { token: member, headers: env })).body.data).toEqual(map);
    expect((await t.call("GET", path, { token: owner, headers: env })).body.data).toBeNull();
    const other = { ...scope, "X-Environment-Id": DEMO.environments.marketing.uuid };
    expect((await t.call("GET", path, { token: member, headers: other })).body.data).toBeNull();
    // a private board the caller does not see
    const hidden = { ...scope, "X-Environment-Id": DEMO.environments.finance.uuid };
    expect((await t.call("GET", path, { token: manager, headers: hidden })).status).toBe(404);
    expect((await t.call("GET", path, { token: member, headers: scope })).status).toBe(400);
  });
});
