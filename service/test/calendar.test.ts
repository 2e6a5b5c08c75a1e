import { beforeEach, describe, expect, it } from "vitest";
import { DEMO, useTestServer, sqlOf } from "./support.js";

const t = useTestServer();
let owner: string;
let manager: string;

beforeEach(async () => {
  owner = (await t.signIn(DEMO.users.owner.email)).token;
  manager = (await t.signIn(DEMO.users.manager.email)).token;
});

const { db, one } = sqlOf(t);
const envId = (uuid: string) => one<{ id: number }>("SELECT id FROM environments WHERE uuid = ?", uuid).id;
const scope = (environmentUuid: string) => ({ "X-Enterprise-Id": DEMO.enterprise.uuid, "X-Environment-Id": environmentUuid });

const perDay = (token: string, env: string, query: string) => t.call("GET", `/api/card/per-day?${query}`, { token, headers: scope(env) });

describe("GET /card/per-day", () => {
  it("lists the environment's cards on their due days inside the range, each with its card", async () => {
    const product = envId(DEMO.environments.product.uuid);
    db().prepare("UPDATE cards SET due_date = '2031-03-10 14:30:00' WHERE id = (SELECT card_id FROM card_pivots WHERE environment_id = ? LIMIT 1)").run(product);
    const answer = await perDay(owner, DEMO.environments.product.uuid, "type=due_date&from=2031-03-01&to=2031-03-31");
    expect(answer.status).toBe(200);
    expect(answer.body.data).toHaveLength(1);
    const [entry] = answer.body.data;
    expect(entry).toMatchObject({ type: "due_date", calendar_date: "2031-03-10", card: { due_date: "2031-03-10 14:30:00", environemnt: { uuid: DEMO.environments.product.uuid }, pipeline_name: expect.any(String) } });
    expect(entry.card.environment_id).toBe(product);
    expect((await perDay(owner, DEMO.environments.product.uuid, "from=2031-04-01&to=2031-04-30")).body.data).toEqual([]);
  });

  it("applies the search and priority filters", async () => {
    const product = envId(DEMO.environments.product.uuid);
    const ids = db().prepare("SELECT card_id FROM card_pivots WHERE environment_id = ? LIMIT 2").pluck().all(product) as number[];
    db().prepare("UPDATE cards SET due_date = '2031-05-02 00:00:00', priority = 'Alta', title = 'Revisar contrato' WHERE id = ?").run(ids[0]);
    db().prepare("UPDATE cards SET due_date = '2031-05-03 00:00:00', priority = 'Baixa', title = 'Outra coisa' WHERE id = ?").run(ids[1]);
    const range = "from=2031-05-01&to=2031-05-31";
    const titles = async (q: string) => ((await perDay(owner, DEMO.environments.product.uuid, `${range}&${q}`)).body.data as any[]).map((e) => e.title);
    expect(await titles("search=contrato")).toEqual(["Revisar contrato"]);
    expect(await titles("priority=Baixa")).toEqual(["Outra coisa"]);
    expect(await titles("priority=Alta,Baixa")).toEqual(["Revisar contrato", "Outra coisa"]);
  });

  it("applies the board's filter: no responsible, no tag, creator, in-progress status", async () => {
    const product = envId(DEMO.environments.product.uuid);
    const [a, b] = db().prepare("SELECT card_id FROM card_pivots WHERE environment_id = ? LIMIT 2").pluck().all(product) as number[];
    const creator = one<{ user_id: number }>("SELECT user_id FROM cards WHERE id = ?", a).user_id;
    db().prepare("UPDATE cards SET due_date = '2031-06-02 00:00:00', title = 'Sem ninguém', progress = '50', date_conclusion = NULL WHERE id = ?").run(a);
    db().prepare("UPDATE cards SET due_date = '2031-06-03 00:00:00', title = 'Com alguém', progress = NULL, user_id = ? WHERE id = ?").run(creator === 1 ? 2 : 1, b);
    db().prepare("DELETE FROM card_responsables WHERE card_id = ?").run(a);
    db().prepare("DELETE FROM label_card_actives WHERE card_id = ?").run(a);
    const someone = one<{ id: number }>("SELECT id FROM users LIMIT 1").id;
    db().prepare("INSERT OR IGNORE INTO card_responsables (card_id, user_id) VALUES (?, ?)").run(b, someone);
    const label = one<{ id: number }>("SELECT id FROM label_cards LIMIT 1").id;
    db().prepare("INSERT OR IGNORE INTO label_card_actives (card_id, label_card_id, created_at) VALUES (?, ?, '2031-01-01 00:00:00')").run(b, label);
    const titles = async (q: string) => ((await perDay(owner, DEMO.environments.product.uuid, `from=2031-06-01&to=2031-06-30&${q}`)).body.data as any[]).map((e) => e.title);
    expect(await titles("responsible=none")).toEqual(["Sem ninguém"]);
    expect(await titles("no_tags=1")).toEqual(["Sem ninguém"]);
    expect(await titles(`created_by=${creator}`)).toEqual(["Sem ninguém"]);
    expect(await titles("status=in_progress")).toEqual(["Sem ninguém"]);
  });

  it.each([
    ["a private environment the caller is not in", () => manager, DEMO.environments.finance.uuid, 404],
    ["no environment header", () => owner, "", 400],
  ])("refuses %s", async (_name, token, env, status) => {
    const headers: Record<string, string> = env ? scope(env) : { "X-Enterprise-Id": DEMO.enterprise.uuid };
    expect((await t.call("GET", "/api/card/per-day?from=2031-01-01&to=2031-01-31", { token: token(), headers })).status).toBe(status);
  });

  it("refuses a malformed day", async () => {
    expect((await perDay(owner, DEMO.environments.product.uuid, "from=31-01-2031")).status).toBe(422);
  });
});

describe("GET /card/graphic", () => {
  const graphic = (token: string, env: number, query: string) =>
    t.call("GET", `/api/card/graphic?environment_id=${env}&${query}`, { token, headers: { "X-Enterprise-Id": DEMO.enterprise.uuid } });

  it("counts the cards created in the period per column and per responsible person", async () => {
    const product = envId(DEMO.environments.product.uuid);
    const answer = await graphic(owner, product, "from=1970-01-01&to=2100-01-01");
    expect(answer.status).toBe(200);
    const g = answer.body.graphic;
    const total = one<{ n: number }>(
      "SELECT COUNT(DISTINCT c.id) AS n FROM cards c JOIN card_pivots p ON p.card_id = c.id WHERE p.environment_id = ? AND c.deleted_at IS NULL AND c.parent_card_id IS NULL",
      product,
    ).n;
    expect(g.total_leads).toBe(total);
    expect(g.total_leads_column_graphic.reduce((sum: number, c: any) => sum + c.cards_count, 0)).toBe(total);
    expect(g.combined_graphic.map((r: any) => r.pipeline_id)).toEqual(g.total_leads_column_graphic.map((c: any) => c.id));
    const assigned = g.combined_graphic.flatMap((r: any) => r.members).reduce((sum: number, m: any) => sum + m.total_tasks, 0);
    expect(g.total_members_graphic.reduce((sum: number, m: any) => sum + m.leads, 0)).toBe(assigned);
    expect(assigned).toBeGreaterThan(0);
  });

  it("counts only the cards that pass the filter", async () => {
    const product = envId(DEMO.environments.product.uuid);
    const [first] = db().prepare("SELECT card_id FROM card_pivots WHERE environment_id = ? ORDER BY card_id LIMIT 1").pluck().all(product) as number[];
    db().prepare("UPDATE cards SET priority = 'Baixa' WHERE id IN (SELECT card_id FROM card_pivots WHERE environment_id = ?)").run(product);
    db().prepare("UPDATE cards SET priority = 'Urgente' WHERE id = ?").run(first);
    const g = (await graphic(owner, product, "from=1970-01-01&to=2100-01-01&priority=Urgente")).body.graphic;
    expect(g.total_leads).toBe(1);
    expect(g.total_leads_column_graphic.reduce((sum: number, c: any) => sum + c.cards_count, 0)).toBe(1);
  });

  it("counts nothing for a period before any card was made", async () => {
    const answer = await graphic(owner, envId(DEMO.environments.product.uuid), "from=1990-01-01&to=1990-12-31");
    expect(answer.body.graphic).toMatchObject({ total_leads: 0, total_leads_7days: 0 });
    expect(answer.body.graphic.total_leads_column_graphic.every((c: any) => c.cards_count === 0)).toBe(true);
  });

  it.each([
    ["a private environment the caller is not in", () => manager, () => envId(DEMO.environments.finance.uuid), "", 404],
    ["another company's id beside the scope header", () => owner, () => envId(DEMO.environments.product.uuid), "&enterprise_id=999999", 404],
    ["a period that ends before it starts", () => owner, () => envId(DEMO.environments.product.uuid), "&from=2030-02-01&to=2030-01-01", 400],
  ])("refuses %s", async (_name, token, env, extra, status) => {
    expect((await graphic(token(), env(), `days=7${extra}`)).status).toBe(status);
  });
});
