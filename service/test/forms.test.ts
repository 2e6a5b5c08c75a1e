import { describe, expect, it } from "vitest";
import { FORMS_DEMO } from "../src/db/seed-forms.js";
import { companyHeaders, DEMO, useTestServer } from "./support.js";

const t = useTestServer();
const CONTACT = FORMS_DEMO.contact.uuid;
const PNG = Buffer.from("89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da63f8cf00000301010018dd8db00000000049454e44ae426082", "hex");

async function owner() {
  const [token] = await t.tokensOf("owner");
  return token;
}

async function companyId(token: string): Promise<number> {
  const list = await t.call("GET", `/api/enterprise/${DEMO.enterprise.uuid}/uuid`, { token });
  return list.body.enterprise?.id ?? list.body.id;
}

async function design(token: string, uuid: string, parts: Record<string, string>, photo?: { bytes: Buffer; type: string; name: string }) {
  const form = new FormData();
  for (const [key, value] of Object.entries(parts)) form.append(key, value);
  if (photo) form.append("photo", new Blob([new Uint8Array(photo.bytes)], { type: photo.type }), photo.name);
  const answer = await fetch(`${t.url}/api/form-stage/${uuid}/design`, { method: "POST", headers: { Authorization: `Bearer ${token}`, ...companyHeaders }, body: form });
  return { status: answer.status, body: (await answer.json()) as any };
}

describe("the forms of a company", () => {
  it("lists the demo forms with their target, address, newest card and state", async () => {
    const token = await owner();
    const id = await companyId(token);
    const list = await t.call("GET", `/api/form/form-by-enterprise-id/${id}`, { token, headers: companyHeaders });
    expect(list.status).toBe(200);
    expect(list.body.forms.map((f: any) => [f.name, f.status])).toEqual([
      [FORMS_DEMO.contact.name, "published"],
      [FORMS_DEMO.webinar.name, "published"],
      [FORMS_DEMO.survey.name, "draft"],
    ]);
    const [contact, webinar, survey] = list.body.forms;
    expect(contact).toMatchObject({ url: `contato.demo.vorn.test/f/${CONTACT}`, pipeline: { name: "Backlog", environment: { name: "Produto" } }, captcha: 0, style: 1 });
    expect(contact.latest_card.created_at).toMatch(/^\d{4}-\d\d-\d\d /);
    expect(contact).not.toHaveProperty("private_token");
    expect(webinar.selected_fields).toEqual(["NOME", "E-MAIL", "CELULAR"]);
    expect(survey.latest_card).toBeNull();
  });

  it("gives the stage with the 30-day figures and one chart entry per day ending today", async () => {
    const token = await owner();
    const stage = await t.call("GET", `/api/form-stage/${CONTACT}`, { token, headers: companyHeaders });
    expect(stage.status).toBe(200);
    const data = stage.body.data;
    expect(data.form_info).toMatchObject({ total_cards: 3, total_pings: 8 });
    const days = Object.keys(data.graph_data.last_month_leads);
    expect(days).toHaveLength(30);
    const today = new Date();
    expect(days.at(-1)).toBe(`${String(today.getUTCDate()).padStart(2, "0")}/${String(today.getUTCMonth() + 1).padStart(2, "0")}`);
    expect(Object.values(data.graph_data.last_month_leads).reduce((a: number, b) => a + (b as number), 0)).toBe(3);
    expect(data.environment_inputs.map((i: any) => i.name)).toContain(FORMS_DEMO.customField);
    expect(data.stage_info).toEqual({ order: 6 });
    const cards = await t.call("GET", `/api/form-stage/${CONTACT}/cards`, { token, headers: companyHeaders });
    expect(cards.body.cards.map((c: any) => c.title)).toEqual(["Beatriz Nunes", "Rafael Lima", "Marina Costa"]);
  });

  it("reads the legacy codes of an older form as fields of the design", async () => {
    const token = await owner();
    const answer = await t.call("GET", `/api/form-stage/${FORMS_DEMO.webinar.uuid}/design`, { token, headers: companyHeaders });
    expect(Object.keys(answer.body.data.campos)).toEqual(["name", "email", "phone"]);
  });

  it("refuses members, other companies, unknown and non-uuid forms", async () => {
    const [member, manager, token] = await t.tokensOf("member", "manager", "owner");
    const id = await companyId(token);
    const branch = { "X-Enterprise-Id": DEMO.branch.uuid };
    const cases: [string, string, string, Record<string, string>, number][] = [
      ["member list", member, `/api/form/form-by-enterprise-id/${id}`, companyHeaders, 403],
      ["member stage", member, `/api/form-stage/${CONTACT}`, companyHeaders, 403],
      ["manager stage", manager, `/api/form-stage/${CONTACT}`, companyHeaders, 200],
      // the manager owns the branch: a Demo form or list seen from there is not found
      ["another company's form", manager, `/api/form-stage/${CONTACT}`, branch, 404],
      ["another company's list", manager, `/api/form/form-by-enterprise-id/${id}`, branch, 404],
      ["non-uuid", token, "/api/form-stage/..%2F..%2Fenterprise", companyHeaders, 404],
      ["unknown uuid", token, "/api/form-stage/00000000-0000-4000-8000-000000000000/design", companyHeaders, 404],
    ];
    for (const [name, who, path, headers, status] of cases) {
      const answer = await t.call("GET", path, { token: who, headers });
      expect([name, answer.status]).toEqual([name, status]);
    }
  });

  it("deletes a form by its id and no longer lists it", async () => {
    const token = await owner();
    const id = await companyId(token);
    const list = await t.call("GET", `/api/form/form-by-enterprise-id/${id}`, { token, headers: companyHeaders });
    const survey = list.body.forms.find((f: any) => f.uuid === FORMS_DEMO.survey.uuid);
    expect((await t.call("DELETE", `/api/form/${survey.id}`, { token, headers: companyHeaders })).status).toBe(200);
    const after = await t.call("GET", `/api/form/form-by-enterprise-id/${id}`, { token, headers: companyHeaders });
    expect(after.body.forms.map((f: any) => f.uuid)).not.toContain(FORMS_DEMO.survey.uuid);
    expect((await t.call("DELETE", `/api/form/${survey.id}`, { token, headers: companyHeaders })).status).toBe(404);
  });
});

describe("writing a form", () => {
  it("creates a draft and walks it through column, people, fields, safety and looks to publishing", async () => {
    const [token, manager] = await t.tokensOf("owner", "manager");
    const made = await t.call("POST", "/api/form-stage", { token, headers: companyHeaders, body: {} });
    const uuid = made.body.form.uuid;
    expect(made.body.form.status).toBe("draft");
    const contact = (await t.call("GET", `/api/form-stage/${CONTACT}`, { token, headers: companyHeaders })).body.data;
    const env = contact.environment.id;
    const pipeline = contact.pipeline.id;
    const field = contact.environment_inputs.find((i: any) => i.name === FORMS_DEMO.customField).id;
    const managerId = (await t.call("GET", "/api/auth/me", { token: manager })).body.user?.id ?? (await t.call("GET", "/api/auth/me", { token: manager })).body.id;
    const steps: [string, string, unknown][] = [
      ["PUT", "pipeline", { environment_id: env, pipeline_id: pipeline, queue: 2 }],
      ["PUT", "permissions", { distribution_type: "peoples", responsible_users: [managerId] }],
      ["PUT", "fields", { name: "Novo contato", selected_fields: { default: { name: { in_form: true } }, custom: { [field]: { in_form: true } }, fields_order: ["name", String(field)] } }],
      ["PUT", "security", { domain: "https://site.example/", embed_urls: ["https://site.example/a"], link: "", captcha: true, captcha_type: "google", private_token: "segredo", public_token: "site" }],
      ["PUT", "styling", { theme: "dark", style: false }],
      ["POST", "publish", undefined],
    ];
    for (const [method, step, body] of steps) {
      const answer = await t.call(method, `/api/form-stage/${uuid}/${step}`, { token, headers: companyHeaders, body });
      expect([step, answer.status]).toEqual([step, 200]);
    }
    const stage = (await t.call("GET", `/api/form-stage/${uuid}`, { token, headers: companyHeaders })).body.data;
    expect(stage.form).toMatchObject({ status: "published", distribution_type: "manual", queue: 2, domain: "site.example", captcha: 1, captcha_type: "google", public_token: "site", theme: "dark", style: 0 });
    expect(stage.form.responsible_users.map((u: any) => u.id)).toEqual([managerId]);
    expect(JSON.stringify(stage)).not.toContain("segredo");
    const back = await t.call("POST", `/api/form-stage/${uuid}/back`, { token, headers: companyHeaders });
    expect(back.body.data.stage_info.order).toBe(5);
  });

  it("refuses fields, columns and people that are not the company's or the environment's", async () => {
    const token = await owner();
    const finance = await t.call("GET", `/api/environment/${DEMO.environments.finance.uuid}/uuid`, { token, headers: companyHeaders });
    const financeEnv = finance.body.environment?.id ?? finance.body.id;
    const cases: [string, string, unknown][] = [
      ["custom field of no environment", "fields", { name: "X", selected_fields: { default: {}, custom: { "999999": { in_form: true } } } }],
      ["column of another environment", "pipeline", { environment_id: financeEnv, pipeline_id: 1, queue: 0 }],
      ["nobody chosen for manual", "permissions", { distribution_type: "manual", responsible_users: [] }],
      ["person outside the company", "permissions", { distribution_type: "manual", responsible_users: [999999] }],
      ["javascript success page", "security", { domain: "", embed_urls: [], link: "javascript:alert(1)", captcha: false }],
    ];
    for (const [name, step, body] of cases) {
      const answer = await t.call("PUT", `/api/form-stage/${CONTACT}/${step}`, { token, headers: companyHeaders, body });
      expect([name, answer.status]).toEqual([name, 422]);
    }
  });

  it("saves the design with a picture checked by its bytes and links custom fields in order", async () => {
    const token = await owner();
    const saved = await design(token, CONTACT, { _method: "PUT", name: "Fale conosco", description: "Nova", color: "#112233" }, { bytes: PNG, type: "image/png", name: "logo.png" });
    expect(saved.status).toBe(200);
    expect(saved.body.data.design.color).toBe("#112233");
    const photo = saved.body.data.design.photo as string;
    const served = await fetch(photo.replace(/^https?:\/\/[^/]+/, t.url));
    expect(served.headers.get("x-content-type-options")).toBe("nosniff");
    expect(served.headers.get("content-type")).toBe("image/png");

    const svg = Buffer.from('<svg xmlns="http://www.w3.org/2000/svg"><script>alert(1)</script></svg>');
    const refusals: [string, Record<string, string>, { bytes: Buffer; type: string; name: string } | undefined][] = [
      ["svg", { _method: "PUT", name: "X", description: "", color: "#112233" }, { bytes: svg, type: "image/png", name: "x.png" }],
      ["no _method", { name: "X", description: "", color: "#112233" }, undefined],
      ["bad colour", { _method: "PUT", name: "X", description: "", color: "red" }, undefined],
    ];
    for (const [name, parts, file] of refusals) {
      const answer = await design(token, CONTACT, parts, file);
      expect([name, answer.status]).toEqual([name, 422]);
    }

    const stage = (await t.call("GET", `/api/form-stage/${CONTACT}`, { token, headers: companyHeaders })).body.data;
    const field = stage.environment_inputs.find((i: any) => i.name === FORMS_DEMO.customField).id;
    const linked = await t.call("POST", "/api/inputform", { token, headers: companyHeaders, body: { form_id: stage.form.id, input_card_id: String(field), sort: 0 } });
    expect(linked.status).toBe(200);
    const foreign = await t.call("POST", "/api/inputform", { token, headers: companyHeaders, body: { form_id: stage.form.id, input_card_id: 999999, sort: 1 } });
    expect(foreign.status).toBe(422);
  });
});
