import { describe, expect, it, vi } from "vitest";
import { cardAnswer } from "../src/models/card-answers.js";
import { FORMS_DEMO } from "../src/db/seed-forms.js";
import { companyHeaders, useTestServer } from "./support.js";

const t = useTestServer();
const CONTACT = FORMS_DEMO.contact.uuid;
const SURVEY = FORMS_DEMO.survey.uuid;

const db = () => t.server.services.db;
const formRow = (uuid: string) => db().prepare("SELECT * FROM forms WHERE uuid = ?").get(uuid) as { id: number; enterprise_id: number; environment_id: number; pipeline_id: number; private_token: string };
const submissions = (uuid: string) => db().prepare("SELECT COUNT(*) FROM form_submissions WHERE form_id = ?").pluck().get(formRow(uuid).id) as number;
const views = (uuid: string) => db().prepare("SELECT COUNT(*) FROM form_views WHERE form_id = ?").pluck().get(formRow(uuid).id) as number;
const userId = (email: string) => db().prepare("SELECT id FROM users WHERE email = ?").pluck().get(email) as number;

async function open(uuid: string) {
  const answer = await fetch(`${t.server.formsUrl}/f/${uuid}`);
  return { status: answer.status, html: await answer.text(), csp: answer.headers.get("content-security-policy") ?? "" };
}

async function submit(uuid: string, fields: Record<string, string>) {
  const answer = await fetch(`${t.server.formsUrl}/f/${uuid}`, {
    method: "POST",
    headers: { "Content-Type": "application/x-www-form-urlencoded" },
    body: new URLSearchParams(fields).toString(),
    redirect: "manual",
  });
  return { status: answer.status, location: answer.headers.get("location"), html: await answer.text() };
}

const tokenIn = (html: string) => /name="captcha_token" value="([^"]+)"/.exec(html)?.[1] ?? "";

async function owner() {
  const [token] = await t.tokensOf("owner");
  return token;
}

const stageCall = async (method: string, uuid: string, step: string, body?: unknown) => t.call(method, `/api/form-stage/${uuid}/${step}`, { token: await owner(), headers: companyHeaders, body });

describe("the public form", () => {
  it("draws a published form in its stored order, counts the view and keeps the page from framing outside its embed pages", async () => {
    const before = views(CONTACT);
    const page = await open(CONTACT);
    expect(page.status).toBe(200);
    const names = [...page.html.matchAll(/<(?:input|textarea|select)[^>]* name="([^"]+)"/g)].map((m) => m[1]);
    const custom = names.find((name) => name?.startsWith("custom_"));
    expect(names).toEqual(["name", "email", "phone", custom, "information"]);
    expect(views(CONTACT)).toBe(before + 1);
    expect(page.csp).toContain("frame-ancestors https://demo.vorn.test");
    expect(page.csp).toContain("default-src 'none'");
  });

  it("makes a card in the form's column with the visitor's values and sends them to the form's success page", async () => {
    const form = formRow(CONTACT);
    const page = await open(CONTACT);
    const custom = /name="(custom_\d+)"/.exec(page.html)![1]!;
    const before = submissions(CONTACT);
    const sent = await submit(CONTACT, { name: "Ana <b>Visitante</b>", email: "ana@visita.test", phone: "+5511999990000", information: "Quero uma demo", [custom]: "ACME" });
    expect(sent).toMatchObject({ status: 303, location: "https://demo.vorn.test/obrigado" });
    expect(submissions(CONTACT)).toBe(before + 1);
    const card = db()
      .prepare("SELECT c.* FROM cards c JOIN form_submissions s ON s.card_id = c.id WHERE s.form_id = ? ORDER BY c.id DESC LIMIT 1")
      .get(form.id) as { id: number; title: string; email: string; phone: string; description: string };
    expect(card).toMatchObject({ title: "Ana <b>Visitante</b>", email: "ana@visita.test", phone: "+5511999990000", description: "Quero uma demo" });
    const pivot = db().prepare("SELECT pipeline_id, environment_id FROM card_pivots WHERE card_id = ?").get(card.id);
    expect(pivot).toEqual({ pipeline_id: form.pipeline_id, environment_id: form.environment_id });
    expect(db().prepare("SELECT content FROM content_inputs WHERE card_id = ?").pluck().all(card.id)).toEqual(["ACME"]);
  });

  it("announces each card of submissions sent together once, on the form's board, as the card's own answer, before answering", async () => {
    const form = formRow(CONTACT);
    const trigger = vi.spyOn(t.server.services, "trigger");
    try {
      const names = ["Visitante A", "Visitante B", "Visitante C"];
      const sent = await Promise.all(names.map((name) => submit(CONTACT, { name })));
      expect(sent.map((s) => s.status)).toEqual([303, 303, 303]);
      const calls = trigger.mock.calls.filter(([, event]) => event === "card.created");
      expect(new Set(calls.map(([channel]) => channel))).toEqual(new Set([t.server.services.channels.environment(form.enterprise_id, form.environment_id)]));
      const announced = calls.map(([, , data]) => data as { card_id: number; environment_id: number; pipeline_id: number; card: { card: { title: string } } });
      expect(announced.map((a) => a.card.card.title).sort()).toEqual(names);
      for (const a of announced) {
        expect(a.environment_id).toBe(form.environment_id);
        expect(a.pipeline_id).toBe(form.pipeline_id);
        expect(a.card.card).toEqual(JSON.parse(JSON.stringify(cardAnswer(db(), a.card_id))));
      }
    } finally {
      trigger.mockRestore();
    }
  });

  it("refuses drafts, unknown forms, a missing name and values over their length, creating nothing", async () => {
    expect((await open(SURVEY)).status).toBe(404);
    expect((await submit(SURVEY, { name: "X" })).status).toBe(404);
    expect((await open("00000000-0000-4000-8000-000000000000")).status).toBe(404);
    const before = submissions(CONTACT);
    expect((await submit(CONTACT, { name: "" })).status).toBe(422);
    expect((await submit(CONTACT, { name: "x".repeat(161) })).status).toBe(422);
    expect((await submit(CONTACT, { name: "Ana", email: "não é e-mail" })).status).toBe(422);
    expect(submissions(CONTACT)).toBe(before);
  });

  it("limits the submissions of one address to one form", async () => {
    let last = 0;
    for (let i = 0; i < 21; i += 1) last = (await submit(CONTACT, { name: `Visitante ${i}` })).status;
    expect(last).toBe(429);
  });

  it("asks for the captcha token it issued for a view, once, and creates nothing for a wrong one or a refusal", async () => {
    expect((await stageCall("PUT", CONTACT, "security", { domain: "contato.demo.vorn.test", embed_urls: [], link: "", captcha: true, captcha_type: "cloudflare", public_token: "site", private_token: "secret-1" })).status).toBe(200);
    const before = submissions(CONTACT);
    const token = tokenIn((await open(CONTACT)).html);
    expect(token).not.toBe("");
    expect((await submit(CONTACT, { name: "Robô", captcha_token: "forged" })).status).toBe(422);
    expect((await submit(CONTACT, { name: "Gente", captcha_token: token })).status).toBe(303);
    expect((await submit(CONTACT, { name: "De novo", captcha_token: token })).status).toBe(422);
    await t.call("POST", "/api/__test/forms/captcha", { body: { refuse: true } });
    expect((await submit(CONTACT, { name: "Recusado", captcha_token: tokenIn((await open(CONTACT)).html) })).status).toBe(422);
    expect(submissions(CONTACT)).toBe(before + 1);
  });

  it.each([
    ["round_robin", undefined],
    ["selected_round_robin", ["manager@demo.vorn.test", "owner@demo.vorn.test"]],
    ["manual", ["manager@demo.vorn.test", "owner@demo.vorn.test"]],
  ])("hands cards out for %s", async (type, chosen) => {
    const people = chosen?.map(userId);
    expect((await stageCall("PUT", CONTACT, "permissions", { distribution_type: type, ...(people ? { responsible_users: people } : {}) })).status).toBe(200);
    const given: number[][] = [];
    for (const name of ["Um", "Dois", "Três"]) {
      await submit(CONTACT, { name });
      const card = db().prepare("SELECT id FROM cards WHERE title = ? ORDER BY id DESC LIMIT 1").pluck().get(name) as number;
      given.push(db().prepare("SELECT user_id FROM card_responsables WHERE card_id = ? ORDER BY user_id").pluck().all(card) as number[]);
    }
    if (type === "manual") expect(given).toEqual([[...people!].sort(), [...people!].sort(), [...people!].sort()]);
    else {
      const pool = people ?? (db().prepare("SELECT e.user_id FROM environment_members e WHERE e.environment_id = ? ORDER BY e.user_id").pluck().all(formRow(CONTACT).environment_id) as number[]);
      expect(pool.length).toBeGreaterThan(0);
      expect(given).toEqual([0, 1, 2].map((i) => [pool[i % pool.length]]));
    }
  });
});

describe("the form's security write", () => {
  it.each([
    ["a host of the service", () => new URL(t.server.formsUrl).host, 200, ""],
    ["a host name", () => "site.com.br", 200, "site.com.br"],
    ["a reserved .invalid name", () => "nada.invalid", 422, null],
    ["a malformed host", () => "not a host", 422, null],
  ])("keeps %s as the domain, or refuses it as unreachable", async (_name, host, status, stored) => {
    const answer = await stageCall("PUT", CONTACT, "security", { domain: host(), embed_urls: [], link: "", captcha: false });
    expect(answer.status).toBe(status);
    if (stored === null) expect(answer.body.error).toBe("Domínio inválido ou inacessível");
    else expect(answer.body.data.form.domain).toBe(stored);
  });

  it("stores addresses without a scheme as https, refuses other schemes, and never answers the captcha secret", async () => {
    const saved = await stageCall("PUT", CONTACT, "security", { domain: "", embed_urls: ["site.com/contato"], link: "httpbin.org/x", captcha: true, captcha_type: "google", public_token: "pub", private_token: "secret-2" });
    expect(saved.body.data.form).toMatchObject({ embed_urls: ["https://site.com/contato"], link: "https://httpbin.org/x", has_private_token: true, public_token: "pub" });
    expect(JSON.stringify(saved.body)).not.toContain("secret-2");
    // a later write without the secret keeps it
    await stageCall("PUT", CONTACT, "security", { domain: "", embed_urls: [], link: "", captcha: true, captcha_type: "google", public_token: "pub" });
    expect(formRow(CONTACT).private_token).toBe("secret-2");
    const refused = await stageCall("PUT", CONTACT, "security", { domain: "", embed_urls: [], link: "javascript:alert(1)", captcha: false });
    expect(refused.status).toBe(422);
    const stage = await stageCall("GET", CONTACT, "");
    expect(JSON.stringify(stage.body)).not.toContain("secret-2");
  });
});
