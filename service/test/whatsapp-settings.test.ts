import { describe, expect, it } from "vitest";
import { DEMO, useTestServer, signInEachTest, companyHeaders as scope } from "./support.js";

const t = useTestServer();
const { tokens } = signInEachTest(t, ["owner", "manager", "member"]);
type Who = keyof typeof tokens;

const as = (who: Who, method: string, path: string, body?: unknown, headers: Record<string, string> = {}) =>
  t.call(method, `/api${path}`, { token: tokens[who], body, headers: { ...scope, ...headers } });
const control = (path: string, body: unknown) => t.call("POST", `/api/__test${path}`, { body });
const db = () => t.server.app.services.db;
const environmentOf = (uuid: string) => db().prepare("SELECT id FROM environments WHERE uuid = ?").pluck().get(uuid) as number;
const columnsOf = (environmentId: number) => db().prepare("SELECT id FROM pipelines WHERE environment_id = ? AND deleted_at IS NULL ORDER BY sort, id").pluck().all(environmentId) as number[];
const attendance = async () => ((await as("manager", "GET", "/wp/numbers")).body.data as any[]).find((n) => n.name === "Atendimento");

const postForm = (who: Who, path: string, fields: Array<[string, string | [Blob, string]]>) => {
  const body = new FormData();
  for (const [key, value] of fields) {
    if (typeof value === "string") body.append(key, value);
    else body.append(key, value[0], value[1]);
  }
  return fetch(`${t.url}/api${path}`, { method: "POST", body, headers: { Authorization: `Bearer ${tokens[who]}`, ...scope } });
};
const PNG = new Blob([Buffer.from("89504e470d0a1a0a0000000d49484452", "hex")], { type: "image/png" });
const PDF = new Blob(["%PDF-1.4 demo"], { type: "application/pdf" });

describe("WhatsApp numbers and pairing", () => {
  it("registers a number without a phone, pairs it by a fresh QR code each time, and restores a paused session", async () => {
    const finance = environmentOf(DEMO.environments.finance.uuid);
    const [column] = columnsOf(finance);
    const taken = await as("manager", "POST", "/wp/numbers", { name: "Outro", phone_number: "", environment_id: environmentOf(DEMO.environments.product.uuid), default_pipeline_id: null });
    expect(taken.status).toBe(409);
    const foreignColumn = columnsOf(environmentOf(DEMO.environments.product.uuid))[0];
    expect((await as("owner", "POST", "/wp/numbers", { name: "Fin", environment_id: finance, default_pipeline_id: foreignColumn })).status).toBe(422);

    const created = await as("owner", "POST", "/wp/numbers", { name: " Financeiro ", phone_number: "", environment_id: finance, default_pipeline_id: column });
    expect(created.body, JSON.stringify(created.body)).toMatchObject({ data: { name: "Financeiro", phone_number: "", status: "disconnected" } });
    const id = created.body.data.id;
    const first = (await as("manager", "GET", `/wp/numbers/${id}/qr`)).body.data;
    const second = (await as("manager", "GET", `/wp/numbers/${id}/qr`)).body.data;
    expect(first.qr_code).toMatch(/^data:image\/png;base64,/);
    expect(second.qr_code).not.toBe(first.qr_code);
    expect((await as("manager", "POST", `/wp/numbers/${id}/reconnect`)).body.data.status).toBe("qr");

    await control("/wp/pair", { number_id: id, phone: "5511955554444" });
    const paired = ((await as("member", "GET", "/wp/numbers")).body.data as any[]).find((n) => n.id === id);
    expect(paired).toMatchObject({ status: "connected", phone_number: "5511955554444" });
    expect((await as("manager", "GET", `/wp/numbers/${id}/qr`)).body.data).toEqual({ qr_code: null, status: "connected" });

    await as("manager", "POST", `/wp/numbers/${id}/disconnect`);
    expect((await as("manager", "POST", `/wp/numbers/${id}/reconnect`)).body).toMatchObject({ data: { status: "connected" } });
    await control("/wp/drop", { number_id: id });
    expect((await as("manager", "POST", `/wp/numbers/${id}/reconnect`)).body.data.status).toBe("qr");

    // An edit keeps the phone the pairing gave.
    const saved = await as("owner", "PUT", `/wp/numbers/${id}`, { name: "Fin 2", phone_number: "1", environment_id: finance, default_pipeline_id: column, send_attendant_name: true });
    expect(saved.body.data).toMatchObject({ name: "Fin 2", phone_number: "5511955554444", send_attendant_name: true });
    expect((await as("manager", "DELETE", `/wp/numbers/${id}`)).status).toBe(200);
    expect((await as("manager", "GET", `/wp/numbers/${id}/qr`)).status).toBe(404);
  });

  it("keeps every management route to managers: a member gets 403 on each", async () => {
    const number = await attendance();
    const template = (await as("member", "GET", `/wp/numbers/${number.id}/standard-messages`)).body.data[0];
    const routes: Array<[string, string, unknown?]> = [
      ["POST", "/wp/numbers", { name: "x", environment_id: 1 }],
      ["PUT", `/wp/numbers/${number.id}`, { name: "x", environment_id: number.environment_id }],
      ["DELETE", `/wp/numbers/${number.id}`],
      ["GET", `/wp/numbers/${number.id}/qr`],
      ["POST", `/wp/numbers/${number.id}/disconnect`],
      ["POST", `/wp/numbers/${number.id}/reconnect`],
      ["POST", `/wp/numbers/${number.id}/standard-messages`, { title: "x", content: "y" }],
      ["PUT", `/wp/numbers/${number.id}/standard-messages/${template.id}`, { title: "x", content: "y" }],
      ["DELETE", `/wp/numbers/${number.id}/standard-messages/${template.id}`],
      ["GET", `/wp/numbers/${number.id}/automations`],
      ["PUT", `/wp/numbers/${number.id}/automations/welcome`, { enabled: false, config: {} }],
    ];
    const answers = await Promise.all(routes.map(([method, path, body]) => as("member", method, path, body)));
    expect(answers.map((answer, index) => `${routes[index]![0]} ${routes[index]![1]} ${answer.status}`)).toEqual(routes.map(([method, path]) => `${method} ${path} 403`));
  });
});

describe("WhatsApp templates", () => {
  it("saves files without text, keeps only its own stored attachments, and an edit of the title alone keeps them", async () => {
    const number = await attendance();
    const base = `/wp/numbers/${number.id}/standard-messages`;
    const created = await postForm("manager", base, [
      ["title", "Catálogo"],
      ["attachments[0][type]", "image"],
      ["attachments[0][file]", [PNG, "foto.png"]],
      ["attachments[1][type]", "document"],
      ["attachments[1][file]", [PDF, "tabela.pdf"]],
    ]);
    expect(created.status).toBe(200);
    const template = (await created.json()).data;
    expect(template.attachments.map((a: any) => a.type)).toEqual(["image", "document"]);
    expect((await as("manager", "POST", base, { title: "Só título", content: " " })).status).toBe(422);

    const renamed = await as("manager", "PUT", `${base}/${template.id}`, { title: "Catálogo 2026", content: "" });
    expect(renamed.body.data.attachments).toHaveLength(2);

    const foreign = await postForm("manager", `${base}/${template.id}`, [
      ["_method", "PUT"],
      ["title", "Catálogo"],
      ["attachments[0][url]", "https://example.com/api/storage/object?path=files/other.png"],
      ["attachments[0][type]", "image"],
    ]);
    expect(foreign.status).toBe(422);

    const kept = await postForm("manager", `${base}/${template.id}`, [
      ["_method", "PUT"],
      ["title", "Catálogo"],
      ["attachments[0][url]", template.attachments[1].url],
      ["attachments[0][type]", "document"],
    ]);
    expect(kept.status).toBe(200);
    expect((await kept.json()).data.attachments).toMatchObject([{ type: "document", fileName: expect.stringContaining("tabela") }]);
  });
});

describe("WhatsApp automations", () => {
  it.each([
    ["a no-reply move without a column", "no_return", { action: "move", hours: 24, attempts: 3 }, "config.pipeline_id"],
    ["a no-reply message without its text", "no_return", { action: "message", hours: 24, attempts: 3, message: " " }, "config.message"],
    ["an out-of-hours week of five days", "out_of_hours", { start: "09:00", end: "18:00", days: [true, true, true, true, true], message: "x" }, "config.days"],
    ["a re-engagement step of zero days", "re_engagement", { steps: [{ days: 0, message: "x" }] }, "config.steps.0.days"],
    ["a text over 4096 characters", "welcome", { message: "x".repeat(4097) }, "config.message"],
  ])("refuses to switch on %s", async (_, type, config, field) => {
    const number = await attendance();
    const answer = await as("manager", "PUT", `/wp/numbers/${number.id}/automations/${type}`, { enabled: true, config });
    expect(answer.status).toBe(422);
    expect(Object.keys(answer.body.errors)).toEqual([field]);
  });

  it("stores an automation, refuses a column of another environment, and switching off never checks", async () => {
    const number = await attendance();
    const path = `/wp/numbers/${number.id}/automations/no_return`;
    const foreign = columnsOf(environmentOf(DEMO.environments.finance.uuid))[0];
    expect((await as("manager", "PUT", path, { enabled: true, config: { action: "move", hours: 5, attempts: 2, pipeline_id: foreign } })).status).toBe(422);
    expect((await as("manager", "PUT", path, { enabled: false, config: { action: "move" } })).status).toBe(200);
    const own = columnsOf(number.environment_id)[1];
    expect((await as("owner", "PUT", path, { enabled: true, config: { action: "message_then_move", hours: 5, attempts: 2, message: "Oi?", pipeline_id: own, grace_hours: 12 } })).status).toBe(200);
    const stored = (await as("manager", "GET", `/wp/numbers/${number.id}/automations`)).body.data as any[];
    expect(stored.find((a) => a.type === "no_return")).toMatchObject({ enabled: true, config: { action: "message_then_move", pipeline_id: own, grace_hours: 12 } });
    expect((await as("manager", "PUT", `/wp/numbers/${number.id}/automations/unknown`, { enabled: true, config: {} })).status).toBe(404);
  });
});

describe("WhatsApp leads and reports", () => {
  it("reads a number's leads only in its own environment, as a visible environment, filtered and paged", async () => {
    const number = await attendance();
    const path = `/wp/numbers/${number.id}/reports/leads`;
    const own = { "X-Environment-Id": DEMO.environments.product.uuid };
    expect((await as("manager", "GET", path, undefined, { "X-Environment-Id": DEMO.environments.finance.uuid })).status).toBe(403);
    const all = await as("member", "GET", `${path}?per_page=2`, undefined, own);
    expect(all.status).toBe(200);
    expect(all.body.data).toMatchObject({ total: 4, counts: { all: 4, active: 4, deleted: 0 } });
    expect(all.body.data.leads).toHaveLength(2);
    const searched = await as("member", "GET", `${path}?search=carla`, undefined, own);
    expect(searched.body.data.leads.map((l: any) => l.name)).toEqual(["Carla Mendes"]);
    const trashed = await as("member", "GET", `${path}?trashed=only`, undefined, own);
    expect(trashed.body.data).toMatchObject({ total: 0, counts: { all: 4 } });
    const future = await as("member", "GET", `${path}?last_message_from=2999-01-01`, undefined, own);
    expect(future.body.data.total).toBe(0);
  });

  it("reports the period's figures, the funnel from the first column on and the leads per column", async () => {
    const number = await attendance();
    const answer = await as("manager", "GET", `/wp/numbers/${number.id}/reports?days=30`, undefined, { "X-Environment-Id": DEMO.environments.product.uuid });
    expect(answer.status).toBe(200);
    const report = answer.body.data;
    expect(report.volume_by_day).toHaveLength(30);
    expect(report.total_conversations).toBeGreaterThan(0);
    expect(report.avg_first_response).toMatch(/min|h/);
    const counted = report.conversations_by_pipeline.reduce((sum: number, entry: any) => sum + entry.total, 0);
    if (report.funnel_stages.length > 0) expect(report.funnel_stages[0]).toMatchObject({ count: counted, pct: 100 });
    expect((await as("manager", "GET", `/wp/numbers/${number.id}/reports?days=12`)).status).toBe(422);
  });
});
