import { beforeEach, describe, expect, it } from "vitest";
import { DEMO, useTestServer, signInEachTest, companyHeaders as scope } from "./support.js";
import { PostBudget, WEBHOOK_BURST, WEBHOOK_REFILL_PER_SECOND } from "../src/routes/inbound-webhooks.js";

const t = useTestServer();
const { tokens } = signInEachTest(t, ["owner", "manager", "member"]);
type Who = keyof typeof tokens;

const as = (who: Who, method: string, path: string, body?: unknown) => t.call(method, `/api${path}`, { token: tokens[who], body, headers: scope });
const db = () => t.server.app.services.db;
const channel = () => db().prepare("SELECT id FROM chats WHERE name = 'Liderança'").pluck().get() as number;
const enterpriseId = () => db().prepare("SELECT id FROM enterprises WHERE uuid = ?").pluck().get(DEMO.enterprise.uuid) as number;
/** Posts to a webhook's address as an outside system would: no token, no company header. */
const post = (url: string, body: unknown) => t.call("POST", new URL(url).pathname, { body });
const messagesOf = (chatId: number) => db().prepare("SELECT text, system, user_id FROM chat_messages WHERE chat_id = ? ORDER BY id DESC").all(chatId) as any[];

describe("channel webhooks", () => {
  // The demo's channel comes with its deploy webhook; these cases start without it.
  beforeEach(() => db().prepare("DELETE FROM inbound_webhooks WHERE chat_id = ?").run(channel()));

  it("a channel admin creates one, a post lands in the channel as a webhook message, and a regenerated address refuses the old one", async () => {
    const created = await as("manager", "POST", `/chats/${channel()}/webhook`, { name: " Deploy " });
    expect(created.status, JSON.stringify(created.body)).toBe(201);
    const hook = created.body.data;
    expect(hook).toMatchObject({ type: "chat", active: true, name: "Deploy", chat: { id: channel(), title: "Liderança" } });
    expect(JSON.stringify(created.body)).not.toMatch(/secret/);
    // At least 128 random bits in the address.
    expect(hook.url.split("/").pop().length).toBeGreaterThanOrEqual(22);
    expect((await as("owner", "POST", `/chats/${channel()}/webhook`, {})).status).toBe(409);

    const sent = await post(hook.url, { message: "A versão 3 está no ar.", title: "Deploy concluído", source: "CI", status: "success", url: "https://ci.example/run/1" });
    expect(sent.status).toBe(202);
    expect(messagesOf(channel())[0]).toMatchObject({ text: "**Deploy concluído** A versão 3 está no ar.", user_id: null });
    expect(JSON.parse(messagesOf(channel())[0].system)).toMatchObject({ kind: "webhook", webhook_source: "CI", webhook_status: "success", webhook_url: "https://ci.example/run/1" });
    // The timeline reads what was posted from the content, the system fields without it; a bare message is a webhook card too.
    expect((await post(hook.url, { message: "Só o texto." })).status).toBe(202);
    const [bare, full] = (await as("owner", "GET", `/chats/${channel()}/messages`)).body.data.paginate.data.slice(-2).reverse() as any[];
    expect(bare.content).toMatchObject({ text: "Só o texto.", webhook: { message: "Só o texto.", meta: {} }, webhook_id: hook.id });
    expect(full.content.webhook).toMatchObject({ title: "Deploy concluído", message: "A versão 3 está no ar.", source: "CI", status: "success", url: "https://ci.example/run/1" });
    expect(full.system).toEqual({ kind: "webhook", webhook_source: "CI", webhook_status: "success", webhook_url: "https://ci.example/run/1" });

    const renewed = (await as("owner", "POST", `/chats/${channel()}/webhook/regenerate`)).body.data;
    expect(renewed.url).not.toBe(hook.url);
    expect((await post(hook.url, { message: "velho" })).status).toBe(404);
    expect((await post(renewed.url, { message: "novo" })).status).toBe(202);
    expect((await as("owner", "GET", `/chats/${channel()}/webhook`)).body.data.url).toBe(renewed.url);
    const listed = (await as("owner", "GET", `/enterprise/${enterpriseId()}/webhooks`)).body.data as any[];
    expect(listed.find((entry) => entry.chat?.id === channel()).url).toBe(renewed.url);

    await as("owner", "PATCH", `/chats/${channel()}/webhook`, { active: false });
    expect((await post(renewed.url, { message: "desligado" })).status).toBe(404);
    await as("owner", "DELETE", `/chats/${channel()}/webhook`);
    expect((await as("owner", "GET", `/chats/${channel()}/webhook`)).body.data).toBeNull();
  });

  it("refuses wrong addresses, bad bodies, bodies over 64 KB and bursts, without detail", async () => {
    const hook = (await as("owner", "POST", `/chats/${channel()}/webhook`, {})).body.data;
    const tampered = hook.url.slice(0, -1) + (hook.url.endsWith("A") ? "B" : "A");
    const cases: Array<[string, string, unknown, number]> = [
      ["a changed token", tampered, { message: "oi" }, 404],
      ["another id", hook.url.replace(`/hooks/${hook.id}/`, `/hooks/${hook.id + 100}/`), { message: "oi" }, 404],
      ["no message", hook.url, { title: "só título" }, 422],
      ["a script link", hook.url, { message: "oi", url: "javascript:alert(1)" }, 422],
      ["a body over 64 KB", hook.url, { message: "x".repeat(65 * 1024) }, 413],
    ];
    for (const [label, url, body, status] of cases) {
      const answer = await post(url, body);
      expect(answer.status, label).toBe(status);
      expect(JSON.stringify(answer.body), label).not.toMatch(/token|secret|stack/i);
    }
  });

  it("a webhook takes a burst, then posts at the refill rate, each webhook on its own", () => {
    let now = 0;
    const budget = new PostBudget(() => now);
    const burst = Array.from({ length: WEBHOOK_BURST + 1 }, () => budget.take(1));
    expect(burst.filter(Boolean)).toHaveLength(WEBHOOK_BURST);
    expect(budget.take(2)).toBe(true);
    now += 1000 / WEBHOOK_REFILL_PER_SECOND;
    expect([budget.take(1), budget.take(1)]).toEqual([true, false]);
  });

  it("only those with full access in the channel manage its webhook; a member gets 403 on each company route", async () => {
    const general = db().prepare("SELECT id FROM chats WHERE name = 'Geral'").pluck().get() as number;
    db().prepare("UPDATE chats SET kind = 'channel' WHERE id = ?").run(general);
    for (const [method, path] of [
      ["GET", `/chats/${general}/webhook`],
      ["POST", `/chats/${general}/webhook`],
      ["POST", `/chats/${general}/webhook/regenerate`],
    ] as const) {
      expect((await as("member", method, path, method === "GET" ? undefined : {})).status, `${method} ${path}`).toBe(403);
    }
    const whatsapp = { type: "whatsapp", wp_number_id: "1", whatsapp_environment_id: 1, whatsapp_pipeline_id: 1 };
    for (const [method, path, body] of [
      ["GET", `/enterprise/${enterpriseId()}/webhooks`, undefined],
      ["POST", `/enterprise/${enterpriseId()}/webhooks`, whatsapp],
      ["PATCH", `/enterprise/${enterpriseId()}/webhooks/1`, { active: false }],
      ["DELETE", `/enterprise/${enterpriseId()}/webhooks/1`, undefined],
      ["POST", `/enterprise/${enterpriseId()}/webhooks/1/regenerate`, undefined],
    ] as const) {
      expect((await as("member", method, path, body)).status, `${method} ${path}`).toBe(403);
    }
  });
});

describe("WhatsApp webhooks", () => {
  it("a post becomes a lead card in the chosen column, and a column of another environment is refused", async () => {
    const number = ((await as("owner", "GET", "/wp/numbers")).body.data as any[])[0];
    const columns = db().prepare("SELECT id, environment_id FROM pipelines WHERE environment_id = ? AND deleted_at IS NULL ORDER BY sort").all(number.environment_id) as any[];
    const other = db().prepare("SELECT id FROM pipelines WHERE environment_id <> ? LIMIT 1").pluck().get(number.environment_id) as number;
    const base = { type: "whatsapp", wp_number_id: String(number.id), whatsapp_environment_id: number.environment_id };
    expect((await as("manager", "POST", `/enterprise/${enterpriseId()}/webhooks`, { ...base, whatsapp_pipeline_id: other })).status).toBe(404);
    const created = await as("manager", "POST", `/enterprise/${enterpriseId()}/webhooks`, { ...base, name: "Site", whatsapp_pipeline_id: columns[1].id });
    expect(created.status, JSON.stringify(created.body)).toBe(201);
    expect(created.body.data).toMatchObject({ type: "whatsapp", name: "Site", wp_number: { name: number.name } });
    const sent = await post(created.body.data.url, { title: "Lead do site", message: "Quer um orçamento" });
    expect(sent.status).toBe(202);
    const card = db().prepare("SELECT c.title, c.description, p.pipeline_id FROM cards c JOIN card_pivots p ON p.card_id = c.id WHERE c.id = ?").get(sent.body.data.card_id) as any;
    expect(card).toEqual({ title: "Lead do site", description: "Quer um orçamento", pipeline_id: columns[1].id });
    expect((await as("manager", "PATCH", `/enterprise/${enterpriseId()}/webhooks/${created.body.data.id}`, { active: false })).body.data.active).toBe(false);
    expect((await post(created.body.data.url, { message: "de novo" })).status).toBe(404);
  });
});
