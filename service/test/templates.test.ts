import { beforeEach, describe, expect, it } from "vitest";
import { DEMO, useTestServer, companyHeaders as scope, pushSocketsEachTest, sqlOf } from "./support.js";

const t = useTestServer();
let [owner, manager, member] = ["", "", ""];

beforeEach(async () => {
  [owner, manager, member] = await t.tokensOf("owner", "manager", "member");
});
const { socketOn } = pushSocketsEachTest(t);

const { db } = sqlOf(t);
const as = (token: string, body?: unknown) => ({ token, headers: scope, ...(body === undefined ? {} : { body }) });
const companyId = () => db().prepare("SELECT id FROM enterprises WHERE uuid = ?").pluck().get(DEMO.enterprise.uuid) as number;
const modelNamed = (name: string) => db().prepare("SELECT id, uuid FROM environment_models WHERE name = ?").get(name) as { id: number; uuid: string };

/** POST /environment-models as the page sends it: a multipart form. */
async function saveTemplate(token: string, fields: Record<string, string | string[]>) {
  const form = new FormData();
  for (const [name, value] of Object.entries(fields)) for (const v of Array.isArray(value) ? value : [value]) form.append(name, v);
  const answer = await fetch(`${t.url}/api/environment-models`, { method: "POST", headers: { Authorization: `Bearer ${token}`, ...scope }, body: form });
  return { status: answer.status, body: (await answer.json()) as any };
}

describe("template catalogue", () => {
  it("lists the approved public catalogue and the company's own, and only the own on the my tab", async () => {
    const all = await t.call("GET", "/api/environment-models?filter=public", as(member));
    expect(all.status).toBe(200);
    const names = all.body.data.paginate.data.map((m: { name: string }) => m.name);
    expect(names).toEqual(expect.arrayContaining(["Funil de vendas", "Roadmap trimestral"]));
    const mine = await t.call("GET", "/api/environment-models?filter=my", as(member));
    expect(mine.body.data.paginate.data.map((m: { name: string }) => m.name).sort()).toEqual(["Atendimento ao cliente", "Roadmap trimestral"]);
  });

  it("does not show another company's private template", async () => {
    const { id } = modelNamed("Roadmap trimestral");
    const other = await t.call("GET", `/api/environment-models/${id}`, { token: manager, headers: { "X-Enterprise-Id": DEMO.branch.uuid } });
    expect(other.status).toBe(404);
    const list = await t.call("GET", "/api/environment-models?filter=public", { token: manager, headers: { "X-Enterprise-Id": DEMO.branch.uuid } });
    expect(list.body.data.paginate.data.map((m: { name: string }) => m.name)).not.toContain("Roadmap trimestral");
  });

  it("searches names with LIKE wildcards taken literally", async () => {
    const none = await t.call("GET", `/api/environment-models?filter=public&search=${encodeURIComponent("%")}`, as(member));
    expect(none.body.data.paginate.data).toEqual([]);
    const some = await t.call("GET", "/api/environment-models?filter=public&search=funil", as(member));
    expect(some.body.data.paginate.data.map((m: { name: string }) => m.name)).toEqual(["Funil de vendas"]);
  });

  it("applies a template into a new environment with its columns, labels and cards, and tells the person's other tabs", async () => {
    const { id } = modelNamed("Funil de vendas");
    const memberId = db().prepare("SELECT id FROM users WHERE email = ?").pluck().get(DEMO.users.member.email) as number;
    const socket = await socketOn(member, `private-dev.enterprise.${companyId()}.user.${memberId}`);
    const answer = await t.call("POST", `/api/environment-models/${id}/apply`, as(member, { name: "Funil de vendas" }));
    expect(answer.status).toBe(200);
    const env = db().prepare("SELECT id, name, user_id FROM environments WHERE uuid = ?").get(answer.body.environment_uuid) as { id: number; name: string; user_id: number };
    expect(env).toMatchObject({ name: "Funil de vendas", user_id: memberId });
    const columns = db().prepare("SELECT name FROM pipelines WHERE environment_id = ? ORDER BY sort").pluck().all(env.id);
    expect(columns).toEqual(["Prospecção", "Qualificação", "Proposta", "Negociação", "Fechado"]);
    expect(db().prepare("SELECT COUNT(*) FROM card_pivots WHERE environment_id = ?").pluck().get(env.id)).toBe(3);
    expect(db().prepare("SELECT name FROM label_cards WHERE environment_id = ? ORDER BY sort").pluck().all(env.id)).toEqual(["Quente", "Frio"]);
    const pushed = await socket.next((m) => m.event === "environment.model.applied");
    expect((pushed.data as any).data.environment_uuid).toBe(answer.body.environment_uuid);
  });

  it("saves an environment as a pending template and completes it in the background", async () => {
    const socket = await socketOn(manager, `private-dev.enterprise.${companyId()}`);
    const envId = db().prepare("SELECT id FROM environments WHERE uuid = ?").pluck().get(DEMO.environments.product.uuid) as number;
    const saved = await saveTemplate(manager, {
      enterprise_id: String(companyId()),
      environment_id: String(envId),
      name: "Produto como modelo",
      description: "O quadro de produto",
      icon: "🧪",
      public: "1",
      save_cards: "1",
      category: JSON.stringify(["Tecnologia"]),
      "visualization_types[]": ["board", "list"],
      tags: JSON.stringify([{ name: "Bug", color: "#dc2626" }]),
    });
    expect(saved.status).toBe(200);
    expect(saved.body.data).toMatchObject({ name: "Produto como modelo", status: "pending", public: true, views: ["board", "list"] });
    const applyEarly = await t.call("POST", `/api/environment-models/${saved.body.data.id}/apply`, as(manager, {}));
    expect(applyEarly.status).toBe(409);
    const created = await socket.next((m) => m.event === "environment.model.created");
    expect(created.data).toMatchObject({ model_id: saved.body.data.uuid, status: "completed" });
    const read = await t.call("GET", `/api/environment-models/${saved.body.data.id}`, as(manager));
    expect(read.body.data.status).toBe("active");
    expect(read.body.data.pipelines.length).toBeGreaterThan(0);
    expect(read.body.data.cards_count).toBeGreaterThan(0);
  });

  it.each([
    ["a plain member", () => member, 403],
    ["a manager without a category", () => manager, 422],
  ])("refuses saving a template for %s", async (_label, token, status) => {
    const envId = db().prepare("SELECT id FROM environments WHERE uuid = ?").pluck().get(DEMO.environments.product.uuid) as number;
    const answer = await saveTemplate(token(), { enterprise_id: String(companyId()), environment_id: String(envId), name: "X", description: "Y" });
    expect(answer.status).toBe(status);
  });

  it("refuses saving from a board the caller cannot see", async () => {
    const envId = db().prepare("SELECT id FROM environments WHERE uuid = ?").pluck().get(DEMO.environments.finance.uuid) as number;
    const answer = await saveTemplate(manager, {
      enterprise_id: String(companyId()),
      environment_id: String(envId),
      name: "X",
      description: "Y",
      category: JSON.stringify(["Financeiro"]),
    });
    expect(answer.status).toBe(404);
  });
});

describe("template administration", () => {
  let staff = "";
  beforeEach(async () => {
    staff = await t.staffSignIn();
  });

  it("is for staff tokens only: a product token is refused, even a staff member's", async () => {
    const { id } = modelNamed("Atendimento ao cliente");
    const calls: [string, string][] = [
      ["GET", "/api/admin/environment-models?status=approved"],
      ["GET", "/api/admin/environment-models/pending"],
      ["GET", `/api/admin/environment-models/${id}`],
      ["POST", `/api/admin/environment-models/${id}/approve`],
      ["POST", `/api/admin/environment-models/${id}/reject`],
      ["POST", "/api/admin/environment-model-categories"],
      ["POST", "/api/admin/environment-model-categories/1"],
      ["DELETE", "/api/admin/environment-model-categories/1"],
    ];
    for (const token of [manager, owner]) {
      for (const [method, path] of calls) {
        const answer = await t.call(method, path, { token, body: method === "POST" ? { name: "Nova" } : undefined });
        expect([path, answer.status]).toEqual([path, 401]);
      }
    }
  });

  it("lets staff approve a pending template into the public catalogue, and reject one", async () => {
    const pending = await t.call("GET", "/api/admin/environment-models/pending", { token: staff });
    expect(pending.body.data.map((m: { name: string }) => m.name)).toEqual(["Atendimento ao cliente"]);
    const { id } = modelNamed("Atendimento ao cliente");
    const approved = await t.call("POST", `/api/admin/environment-models/${id}/approve`, { token: staff });
    expect(approved.body.data.status).toBe("approved");
    const elsewhere = await t.call("GET", "/api/environment-models?filter=public&search=Atendimento", { token: manager, headers: { "X-Enterprise-Id": DEMO.branch.uuid } });
    expect(elsewhere.body.data.paginate.data.map((m: { name: string }) => m.name)).toEqual(["Atendimento ao cliente"]);
    await t.call("POST", `/api/admin/environment-models/${id}/reject`, { token: staff });
    const after = await t.call("GET", "/api/environment-models?filter=public&search=Atendimento", { token: manager, headers: { "X-Enterprise-Id": DEMO.branch.uuid } });
    expect(after.body.data.paginate.data).toEqual([]);
  });

  it("creates, updates with _method PUT, and deletes categories; the slug follows the title", async () => {
    const created = await t.call("POST", "/api/admin/environment-model-categories", { token: staff, body: { name: "Jurídico Interno", color: "#123456" } });
    expect(created.body.data).toMatchObject({ name: "Jurídico Interno", slug: "juridico-interno", color: "#123456" });
    const id = created.body.data.id as number;
    const updated = await t.call("POST", `/api/admin/environment-model-categories/${id}`, { token: staff, body: { _method: "PUT", name: "Jurídico", color: "#654321" } });
    expect(updated.body.data).toMatchObject({ name: "Jurídico", slug: "juridico", color: "#654321" });
    const duplicate = await t.call("POST", "/api/admin/environment-model-categories", { token: staff, body: { name: "Vendas" } });
    expect(duplicate.status).toBe(422);
    expect((await t.call("DELETE", `/api/admin/environment-model-categories/${id}`, { token: staff })).status).toBe(200);
    const list = await t.call("GET", "/api/environment-model-categories", { token: member });
    expect(list.body.data.map((c: { name: string }) => c.name)).not.toContain("Jurídico");
  });
});
