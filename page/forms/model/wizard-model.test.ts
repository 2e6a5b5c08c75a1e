import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { InputCard } from "../../grid";
import { applyFormStage } from "./apply-form-stage";
import { parseFormStage } from "./form-records";
import { buildStepPayload, formStepService, normalizeAddress } from "./form-step-service";
import { builtInEntry, customEntry, initialChoices, initialWizardState, moveField, parseSelectOptions, type FormWizardState, type WizardChoices } from "./wizard-state";
import { canGoNext, canNavigateToStep, isStepComplete } from "./wizard-steps";

const UUID = "11111111-2222-4333-8444-555555555555";
const server = setupServer();
const seen: { method: string; path: string; body: unknown }[] = [];
beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterEach(() => {
  server.resetHandlers();
  seen.length = 0;
});
afterAll(() => server.close());

const record = () =>
  server.use(
    http.all("*/form-stage/:uuid/:step", async ({ request, params }) => {
      const text = await request.text();
      seen.push({ method: request.method, path: String(params.step), body: text ? JSON.parse(text) : undefined });
      return HttpResponse.json({ message: "ok" });
    }),
  );

const input = (id: number, name: string, type = "text"): InputCard => ({
  id,
  name,
  type,
  sort: 0,
  hide: 0,
  view_option: "",
  option_selects: [],
  relation_environment_id: null,
  color: null,
  environment_id: 7,
  enterprise_id: 1,
});

const filledState = (): { state: FormWizardState; choices: WizardChoices } => ({
  state: {
    ...initialWizardState(UUID),
    selectedEnvironmentId: 7,
    selectedPipelineId: 70,
    selectedRadio: "rodizio",
    formHeader: " Contato ",
    selectedFields: [builtInEntry(-1)!, { ...customEntry(input(9, "Origem")), isHidden: true, defaultValue: "site" }, builtInEntry(-2)!],
    domainForm: "forms.vorn.test",
    embed_urls: ["site.com/contato", "http://a.test/x"],
  },
  choices: { ...initialChoices(), people: [{ id: 3, name: "Ana", email: "a@x", color: null, photo: null }], stylization: "yes" },
});

describe("saveStep", () => {
  it.each([
    [0, "pipeline", "PUT", { environment_id: 7, pipeline_id: 70, queue: 1 }],
    [1, "permissions", "PUT", { distribution_type: "round_robin" }],
    [4, "styling", "PUT", { theme: "light", style: true }],
    [5, "publish", "POST", undefined],
  ])("step %i writes %s with its own part of the payload", async (index, path, method, body) => {
    record();
    const { state, choices } = filledState();
    await expect(formStepService.saveStep(index, buildStepPayload(state, choices))).resolves.toEqual({ uuid: UUID });
    expect(seen).toEqual([{ method, path, body }]);
  });

  it("sends the chosen people only with the distributions that use them", async () => {
    record();
    const { state, choices } = filledState();
    await formStepService.saveStep(1, buildStepPayload({ ...state, selectedRadio: "peoples" }, choices));
    await formStepService.saveStep(1, buildStepPayload({ ...state, selectedRadio: "rodizio-peoples" }, choices));
    await formStepService.saveStep(1, buildStepPayload({ ...state, selectedRadio: "not-selected" }, choices));
    expect(seen.map((s) => s.body)).toEqual([
      { distribution_type: "manual", responsible_users: [3] },
      { distribution_type: "selected_round_robin", responsible_users: [3] },
      { distribution_type: "none" },
    ]);
  });

  it("sends every built-in field, the custom ones by id and the preview's order", async () => {
    record();
    const { state, choices } = filledState();
    await formStepService.saveStep(2, buildStepPayload(state, choices));
    const off = { in_form: false, is_text_area: false, is_hidden: false, default_value: "" };
    expect(seen[0]!.body).toEqual({
      name: " Contato ",
      selected_fields: {
        default: { name: { ...off, in_form: true }, email: { ...off, in_form: true }, phone: off, information: off },
        custom: { "9": { in_form: true, is_text_area: false, is_hidden: true, default_value: "site" } },
        fields_order: ["name", "9", "email"],
      },
    });
  });

  it("normalises the addresses, sends the captcha keys only with a captcha and the secret only when typed", async () => {
    record();
    const { state, choices } = filledState();
    await formStepService.saveStep(3, buildStepPayload(state, choices));
    await formStepService.saveStep(3, buildStepPayload({ ...state, hasCustomSuccessPage: true, urlForm: "obrigado.test" }, { ...choices, captchaProvider: "google", publicToken: "site", storedPrivateToken: true }));
    await formStepService.saveStep(3, buildStepPayload(state, { ...choices, captchaProvider: "cloudflare", publicToken: "p", privateToken: "s" }));
    expect(seen.map((s) => s.body)).toEqual([
      { domain: "forms.vorn.test", embed_urls: ["https://site.com/contato", "http://a.test/x"], link: "", captcha: false },
      { domain: "forms.vorn.test", embed_urls: ["https://site.com/contato", "http://a.test/x"], link: "https://obrigado.test", captcha: true, captcha_type: "google", public_token: "site" },
      { domain: "forms.vorn.test", embed_urls: ["https://site.com/contato", "http://a.test/x"], link: "", captcha: true, captcha_type: "cloudflare", public_token: "p", private_token: "s" },
    ]);
  });

  it("sends nothing without a stage, and logs a failure by status and message only before passing it on", async () => {
    record();
    const { state, choices } = filledState();
    await expect(formStepService.saveStep(0, buildStepPayload({ ...state, uuid: "" }, choices))).resolves.toBeNull();
    expect(seen).toEqual([]);

    server.use(http.put("*/form-stage/:uuid/security", () => HttpResponse.json({ error: "Domínio inválido ou inacessível", message: "x" }, { status: 422 })));
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    const failure = formStepService.saveStep(3, buildStepPayload(state, { ...choices, captchaProvider: "google", publicToken: "p", privateToken: "top-secret" }));
    await expect(failure).rejects.toMatchObject({ status: 422, error: "Domínio inválido ou inacessível" });
    expect(log).toHaveBeenCalledWith("Error saving form step:", { status: 422, message: expect.any(String) });
    expect(JSON.stringify(log.mock.calls)).not.toContain("top-secret");
    log.mockRestore();
  });

  it.each([
    ["", ""],
    ["  ", ""],
    ["site.com/contato", "https://site.com/contato"],
    ["http://a.test", "http://a.test"],
    ["HTTPS://a.test", "HTTPS://a.test"],
  ])("normalises %j to %j", (value, expected) => expect(normalizeAddress(value)).toBe(expected));
});

const stageOf = (form: Record<string, unknown>, top: Record<string, unknown> = {}) =>
  parseFormStage({ data: { form: { id: 4, uuid: UUID, name: "Contato", ...form }, environment_inputs: [input(9, "Origem"), input(10, "Cidade")], ...top } })!;

describe("applyFormStage", () => {
  const base = initialWizardState(UUID);
  const people = [1, 2, 3].map((id) => ({ id, name: `P${id}`, email: `p${id}@x` }));

  it.each([
    ["manual with three people", { distribution_type: "manual", responsible_users: people }, "peoples", 3],
    ["queue 1 with one person and no type", { queue: 1, responsible_users: [people[0]] }, "rodizio-peoples", 1],
    ["queue 1 without people", { queue: 1 }, "rodizio", 0],
    ["selected round robin", { distribution_type: "selected_round_robin" }, "rodizio-peoples", 0],
    ["none beats the queue", { distribution_type: "none", queue: 1 }, "not-selected", 0],
  ])("restores %s", (_name, form, radio, count) => {
    const { state, choices } = applyFormStage(stageOf(form), base);
    expect(state.selectedRadio).toBe(radio);
    expect(choices.people).toHaveLength(count);
  });

  it.each([
    [{ stage_info: { order: 4 } }, 3],
    [{ current_stage: "styling" }, 4],
    [{ current_stage: "preview" }, 5],
  ])("opens the stored step of %j", (top, index) => {
    expect(applyFormStage(stageOf({}, top), base).state.currentStepIndex).toBe(index);
  });

  it("restores older field codes in their order, and the object form in the stored order with its flags", () => {
    const codes = applyFormStage(stageOf({ selected_fields: ["NOME", "E-MAIL", "CELULAR", "XPTO"] }), base).state.selectedFields;
    expect(codes.map((f) => f.id)).toEqual([-1, -2, -3]);

    const stored = {
      default: { title: { in_form: true }, email: { in_form: true, is_text_area: true }, phone: { in_form: false } },
      custom: { "9": { in_form: true, is_hidden: true, default_value: "site" }, "10": { in_form: false }, "99": { in_form: true } },
      fields_order: ["name", "9", "email"],
    };
    const fields = applyFormStage(stageOf({ selected_fields: stored }), base).state.selectedFields;
    expect(fields.map((f) => [f.id, f.showAsTextarea, f.isHidden, f.defaultValue])).toEqual([
      [-1, false, false, ""],
      [9, false, true, "site"],
      [-2, true, false, ""],
    ]);
  });

  it("keeps the secret out and counts a stored one; an unknown provider leaves the captcha off", () => {
    const google = applyFormStage(stageOf({ captcha: 1, captcha_type: "google", public_token: "site", has_private_token: true, theme: "dark", style: 1 }), base);
    expect(google.choices).toMatchObject({ captchaProvider: "google", publicToken: "site", privateToken: "", storedPrivateToken: true, captchaTheme: "dark", stylization: "yes" });
    expect(isStepComplete(3, google.state, google.choices)).toBe(true);

    const unknown = applyFormStage(stageOf({ captcha: 1, captcha_type: "hcaptcha", public_token: "site", has_private_token: true }), base);
    expect(unknown.choices).toMatchObject({ captchaProvider: null, publicToken: "", storedPrivateToken: false });
  });

  it("reads the column, the domain and the success page, and a form on the service's host keeps that host", () => {
    const own = applyFormStage(stageOf({ domain: "site.com", use_vorn_domain: false, link: "https://ok.test", pipeline: { id: 70, name: "B", environment_id: 7 } }), base).state;
    expect(own).toMatchObject({ domainForm: "site.com", isVornDomain: false, hasCustomSuccessPage: true, urlForm: "https://ok.test", selectedEnvironmentId: 7, selectedPipelineId: 70 });
    const vorn = applyFormStage(stageOf({ domain: "", use_vorn_domain: true }), base).state;
    expect(vorn.domainForm).toBe(base.domainForm);
    expect(vorn.domainForm).not.toBe("");
  });
});

describe("step completeness", () => {
  const { state, choices } = filledState();

  it.each([
    ["step 1 without a column", 0, { selectedPipelineId: null }, {}, false],
    ["step 2 choosing people with none chosen", 1, { selectedRadio: "peoples" }, { people: [] }, false],
    ["step 2 round robin without people", 1, { selectedRadio: "rodizio" }, { people: [] }, true],
    ["step 3 with a blank name", 2, { formHeader: "  " }, {}, false],
    ["step 4 with a success page but no address", 3, { hasCustomSuccessPage: true, urlForm: "" }, {}, false],
    ["step 4 with a provider and one key", 3, {}, { captchaProvider: "google", publicToken: "p" }, false],
    ["step 4 with a provider and both keys", 3, {}, { captchaProvider: "google", publicToken: "p", privateToken: "s" }, true],
    ["step 5 without captcha and without a theme", 4, {}, { captchaProvider: null, captchaTheme: null }, true],
    ["step 5 with captcha and without a theme", 4, {}, { captchaProvider: "google", captchaTheme: null }, false],
    ["step 5 without a stylization", 4, {}, { stylization: null }, false],
    ["step 6", 5, {}, {}, false],
  ] as const)("%s: %s", (_name, index, stateChange, choiceChange, complete) => {
    expect(isStepComplete(index, { ...state, ...stateChange } as FormWizardState, { ...choices, ...choiceChange } as WizardChoices)).toBe(complete);
  });

  it("lets Next through step 3 with a blank name and on step 6 always; the circles only over complete steps", () => {
    expect(canGoNext(2, { ...state, formHeader: "" }, choices)).toBe(true);
    expect(canGoNext(5, state, choices)).toBe(true);
    const noColumn = { ...state, selectedPipelineId: null };
    expect(canNavigateToStep(0, 3, noColumn, choices)).toBe(true);
    expect(canNavigateToStep(2, 0, noColumn, choices)).toBe(false);
    expect(canNavigateToStep(2, 0, state, choices)).toBe(true);
  });
});

describe("fields", () => {
  it.each([
    ["['Sim', 'Não']", ["Sim", "Não"]],
    ["['A', 'B', 'C d']", ["A", "B", "C d"]],
    ["", [""]],
  ])("parseSelectOptions(%j)", (text, options) => expect(parseSelectOptions(text)).toEqual(options));

  it("moves a field one place and ignores a move past either end", () => {
    const fields = [builtInEntry(-1)!, builtInEntry(-2)!, customEntry(input(9, "Origem"))];
    expect(moveField(fields, 2, -1).map((f) => f.id)).toEqual([-1, 9, -2]);
    expect(moveField(fields, 0, -1).map((f) => f.id)).toEqual([-1, -2, 9]);
    expect(moveField(fields, 2, 1).map((f) => f.id)).toEqual([-1, -2, 9]);
  });
});
