import i18next from "i18next";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { ApiError } from "../../core/api";
import { formatActivityAge } from "./activity-age";
import { buildSelectedFields, customFieldLinks, designFormData, isAcceptedPicture, loadDesign, mergeOrder } from "./design-state";
import { formsApi } from "./forms-api";
import { parseDesign, parseForm, parseFormList, parseFormStage, parseSelectedFields, parseSubmissions } from "./form-records";
import { chartPoints, conversionRate } from "./overview-figures";

const server = setupServer();
const seen: { method: string; path: string; body: unknown }[] = [];
beforeAll(async () => {
  server.listen({ onUnhandledRequest: "error" });
  await i18next.init({ lng: "pt-BR", resources: {} });
});
afterEach(() => {
  server.resetHandlers();
  seen.length = 0;
});
afterAll(() => server.close());

const t = i18next.t.bind(i18next);
const row = (n: number) => ({ id: n, uuid: `00000000-0000-4000-8000-00000000000${n}`, name: `F${n}` });

describe("list answers", () => {
  it.each([
    ["an array", [row(1), row(2)]],
    ["an object with forms", { forms: [row(1), row(2)] }],
    ["an object with data", { data: [row(1), row(2)] }],
  ])("read %s as the same list", (_name, body) => {
    expect(parseFormList(body).map((f) => f.id)).toEqual([1, 2]);
  });

  it.each([[null], [{}], [{ forms: "x" }], ["text"]])("give nothing for %j", (body) => {
    expect(parseFormList(body)).toEqual([]);
    expect(parseSubmissions(body)).toEqual([]);
  });

  it("reads submissions under cards", () => {
    expect(parseSubmissions({ cards: [{ id: 4, uuid: "u", title: "", email: null }] })).toEqual([{ id: 4, uuid: "u", title: "", email: "", created_at: null }]);
  });
});

describe("form records", () => {
  it("reads 1/0 flags, older distribution names, older people lists and a stage's top-level fields", () => {
    const form = parseForm({ ...row(1), captcha: 1, style: 0, distribution_type: "peoples", responsibles: [{ id: 3, name: "Ana" }, 5] })!;
    expect(form).toMatchObject({ captcha: true, style: false, distribution_type: "manual", responsible_users: [{ id: 3, name: "Ana", email: "" }, { id: 5, name: "", email: "" }] });
    expect(parseForm({ ...row(1), queue: 1 })!.distribution_type).toBe("round_robin");
    expect(parseForm({ ...row(1), distribution_type: "not-selected" })!.distribution_type).toBe("none");
    expect(parseForm({ ...row(1) })!.use_vorn_domain).toBe(true);
    const stage = parseFormStage({ data: { form: row(1), domain: "site.example", embed_code: { script: { html: "<i>" } }, stage_info: { order: 4 } } })!;
    expect(stage.form.domain).toBe("site.example");
    expect(stage.embed_code).toBe("<i>");
    expect(stage.stage_order).toBe(4);
    expect(parseFormStage({ data: {} })).toBeNull();
    expect(parseFormStage({ form: row(2), current_stage: "security" })!.stage_order).toBe(4);
  });

  it.each([
    [["NOME", "e-mail", "Celular", "MENSAGEM", "OUTRO"], ["name", "email", "phone", "information"]],
    [["EMAIL"], ["email", "name"]],
    [{ default: { title: { in_form: true } }, custom: [7, "9"] }, ["name"]],
  ])("reads the fields %j", (raw, defaults) => {
    expect(Object.keys(parseSelectedFields(raw).default)).toEqual(defaults);
  });

  it("reads an older custom list as ids in the form", () => {
    expect(parseSelectedFields({ custom: [7, "9"] }).custom).toEqual({ 7: expect.objectContaining({ in_form: true }), 9: expect.objectContaining({ in_form: true }) });
  });
});

describe("formatActivityAge", () => {
  const now = new Date("2026-03-10T12:00:00Z");
  const before = (ms: number) => new Date(now.getTime() - ms);
  it.each([
    ["59 s", before(59_000), "agora há pouco"],
    ["61 min", before(61 * 60_000), "há 1h"],
    ["6 d 23 h", before((6 * 24 + 23) * 3_600_000), "há 6 dias"],
    ["1 d", before(24 * 3_600_000), "há 1 dia"],
    ["7 d", before(7 * 24 * 3_600_000), "03 mar 2026"],
    ["the future", new Date(now.getTime() + 3_600_000), "agora há pouco"],
    ["an unreadable date", "ontem", "—"],
  ])("at %s", (_name, date, expected) => {
    expect(formatActivityAge(date, t, "pt-BR", now)).toBe(expected);
  });

  it("reads the service's stamps as UTC", () => {
    expect(formatActivityAge("2026-03-10 11:30:00", t, "pt-BR", now)).toBe("há 30 min");
  });
});

describe("overview figures", () => {
  it.each([
    [5, 0, "0"],
    [3, 8, "37.5"],
    [1, 3, "33.3"],
  ])("%i submissions of %i views convert at %s%%", (cards, pings, rate) => {
    expect(conversionRate({ total_cards: cards, total_pings: pings })).toBe(rate);
  });

  it.each([
    ["by month, then day", { "05/03": 1, "28/02": 2, "10/03": 3, "09/03": 0 }, new Date(2026, 2, 10), ["28/02", "05/03", "09/03", "10/03"]],
    ["December before January", { "02/01": 1, "20/12": 2, "31/12": 0 }, new Date(2027, 0, 5), ["20/12", "31/12", "02/01"]],
    ["nothing for no map", undefined, new Date(2026, 2, 10), []],
  ])("orders the chart %s", (_name, leads, today, days) => {
    expect(chartPoints(leads, today).map((p) => p.day)).toEqual(days);
  });
});

describe("the design editor's state and save bodies", () => {
  const setting = { in_form: true, is_text_area: false, is_hidden: false, default_value: "" };
  const campos = { name: setting, email: setting, phone: setting, "12": setting };

  it.each([
    ["a stored order lacking keys", ["phone", "name"], ["phone", "name", "email", "12"]],
    ["unknown and repeated keys", ["12", "99", "12", "email"], ["12", "email", "name", "phone"]],
    ["no order", null, ["name", "email", "phone", "12"]],
    ["an empty order", [], ["name", "email", "phone", "12"]],
  ])("merges %s", (_name, stored, order) => {
    expect(mergeOrder(stored, ["name", "email", "phone", "12"])).toEqual(order);
  });

  it("loads the form's own order when the answer has none, and gives the phone the company's country", () => {
    const record = parseDesign({ data: { form: { id: 1, name: "F", selected_fields: { fields_order: ["email", "name"] } }, design: {}, campos } })!;
    const draft = loadDesign(record, "pt");
    expect(draft.order).toEqual(["email", "name", "phone", "12"]);
    expect(draft.color).toBe("#A855F7");
    expect(draft.entries.phone!.country_code).toBe("pt");
  });

  it("saves every standard field, locks those with a default, keeps hidden custom fields and the whole order", () => {
    const entries = { name: setting, email: { ...setting, default_value: "a@b.c" }, phone: { ...setting, show_flag: true }, "12": { ...setting, is_hidden: true } };
    const fields = buildSelectedFields({ order: ["phone", "name", "email", "12"], entries }, "br");
    expect(fields.fields_order).toEqual(["phone", "name", "email", "12"]);
    expect(fields.default.email).toMatchObject({ in_form: true, default_value: "a@b.c", disabled: true, readonly: true, is_disabled: true });
    expect(fields.default.name).toMatchObject({ disabled: false, readonly: false, is_disabled: false });
    expect(fields.default.information).toMatchObject({ in_form: false });
    expect(fields.default.phone).toMatchObject({ show_flag: true, country_code: "br" });
    expect(fields.custom).toEqual({ 12: expect.objectContaining({ in_form: true, is_hidden: true }) });
    expect(customFieldLinks(["12", "name", "30", "email", "7"])).toEqual([
      { input_card_id: "12", sort: 0 },
      { input_card_id: "30", sort: 1 },
      { input_card_id: "7", sort: 2 },
    ]);
  });

  it("sends the picture part only when one was picked", () => {
    const draft = { name: "F", description: "", color: "#000000" };
    expect([...designFormData(draft, null).keys()]).toEqual(["_method", "name", "description", "color"]);
    expect(designFormData(draft, null).get("_method")).toBe("PUT");
    expect(designFormData(draft, new File(["x"], "a.png", { type: "image/png" })).has("photo")).toBe(true);
  });

  it.each([
    ["a.png", "image/png", true],
    ["a.jpg", "image/jpeg", true],
    ["a.webp", "image/webp", true],
    ["a.svg", "image/svg+xml", false],
    ["a.gif", "image/gif", false],
    ["a.svg", "", false],
  ])("accepts %s (%s): %s", (name, type, accepted) => {
    expect(isAcceptedPicture(new File(["x"], name, { type }))).toBe(accepted);
  });
});

describe("formsApi", () => {
  const record = () =>
    server.use(
      http.all("*/api/*", async ({ request }) => {
        const path = new URL(request.url).pathname.replace(/^\/api/, "");
        seen.push({ method: request.method, path, body: request.method === "GET" || request.method === "DELETE" ? null : await request.json().catch(() => null) });
        if (path === "/inputform" && (seen.filter((s) => s.path === "/inputform").length === 2)) return HttpResponse.json({ message: "Campo inválido" }, { status: 422 });
        return HttpResponse.json({ message: "ok" });
      }),
    );

  it("sends nothing for no custom fields", async () => {
    record();
    await expect(formsApi.saveCustomFields(3, [])).resolves.toBeUndefined();
    expect(seen).toEqual([]);
  });

  it("sends one link per field and rejects on a failure, with the status, message and path only", async () => {
    record();
    const failure = await formsApi.saveCustomFields(3, customFieldLinks(["12", "30", "7"])).catch((error: unknown) => error);
    expect(seen.map((s) => s.body)).toEqual([
      { form_id: 3, input_card_id: "12", sort: 0 },
      { form_id: 3, input_card_id: "30", sort: 1 },
      { form_id: 3, input_card_id: "7", sort: 2 },
    ]);
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ status: 422, message: "Campo inválido", details: { method: "POST", path: "/inputform" } });
    expect(JSON.stringify(failure)).not.toMatch(/Bearer|Authorization/i);
  });

  it("addresses a deletion by id and a stage by its encoded uuid", async () => {
    record();
    await formsApi.deleteForm(42);
    await formsApi.getFormSubmissions("a/../b");
    expect(seen.map((s) => `${s.method} ${s.path}`)).toEqual(["DELETE /form/42", "GET /form-stage/a%2F..%2Fb/cards"]);
  });
});
