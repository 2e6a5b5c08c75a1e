// The form builder in Chromium against the stand-in: a new form built step by
// step and published, opened again in the edit wizard; a visitor without an
// account filling it on the forms host and the card reaching the owner's open
// board; the settings tab saving section by section; the automation page.
import { expect as baseExpect, test, type Page, type Request } from "@playwright/test";
import { companyApiAsOk, standInBase as base, useDemoSession } from "../support/demo-session";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const CONTACT = "8b9c0d1e-0001-4a00-8a00-000000000001";
const SECRET = "segredo-cloudflare-e2e";
const shots = "test-results/forms";

test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const toast = (page: Page, text: string) => page.locator("[data-sonner-toast]", { hasText: text });
const progress = (page: Page) => page.locator('[data-slot="form-step-progress"]');
const next = (page: Page) => page.locator('[data-slot="form-step-next"]');

/** The bodies the page sent to the stage's endpoints, as they leave. */
function stageWrites(page: Page) {
  const sent: { method: string; step: string; body: unknown }[] = [];
  page.on("request", (request: Request) => {
    const match = /\/api\/form-stage\/[^/]+\/([a-z]+)$/.exec(new URL(request.url()).pathname);
    if (!match || request.method() === "GET") return;
    const text = request.postData();
    sent.push({ method: request.method(), step: match[1]!, body: text ? JSON.parse(text) : undefined });
  });
  return sent;
}

async function pick(page: Page, trigger: string, option: string) {
  await page.getByRole("combobox", { name: trigger }).click();
  await page.getByRole("option", { name: option }).click();
}

test.beforeEach(async () => {
  baseExpect((await fetch(`${base()}/api/__test/reset`, { method: "POST" })).ok).toBe(true);
  await fetch(`${base()}/api/__test/route-delays`, { method: "DELETE" });
});

test("a form built in six steps, published, filled by a visitor and seen as a card on the owner's board", async ({ browser, context, page }) => {
  await page.setViewportSize({ width: 1280, height: 900 });
  const owner = await useDemoSession(context, "owner@demo.vorn.test");
  const sent = stageWrites(page);
  const answers: string[] = [];
  page.on("response", async (response) => {
    if (response.url().includes("/api/form-stage")) answers.push(await response.text().catch(() => ""));
  });

  await page.goto(`/c/${DEMO}/settings/forms`);
  await page.getByRole("button", { name: "Adicionar formulário" }).click();
  await expect(progress(page)).toContainText("Etapa 01 de 06");

  // step 1: Next waits for an environment and a column; another environment clears the column
  await expect(next(page)).toBeDisabled();
  await pick(page, "Selecione um ambiente", "Produto");
  await expect(next(page)).toBeDisabled();
  await pick(page, "Selecione uma coluna", "Backlog");
  await expect(next(page)).toBeEnabled();
  await pick(page, "Selecione um ambiente", "Marketing");
  await expect(next(page)).toBeDisabled();
  await pick(page, "Selecione um ambiente", "Produto");
  await pick(page, "Selecione uma coluna", "Backlog");
  await page.screenshot({ path: `${shots}/builder-step1.png` });
  await next(page).click();

  // step 2: round robin needs nobody chosen
  await expect(progress(page)).toContainText("Etapa 02 de 06");
  await page.getByRole("radio", { name: "Rodízio", exact: true }).click();
  await page.screenshot({ path: `${shots}/builder-step2.png` });
  await next(page).click();
  await expect(progress(page)).toContainText("Etapa 03 de 06");
  baseExpect(sent.find((s) => s.step === "permissions")?.body).toEqual({ distribution_type: "round_robin" });

  // step 3: an empty name shakes and writes nothing
  const before = sent.length;
  await next(page).click();
  await expect(page.locator("#form-name")).toBeFocused();
  await expect(page.locator("#form-name")).toHaveAttribute("aria-invalid", "true");
  baseExpect(sent.length).toBe(before);
  await page.getByRole("button", { name: "Adicionar campo E-mail" }).click();
  await page.getByRole("button", { name: "Adicionar campo Telefone" }).click();
  await page.getByRole("button", { name: "Adicionar campo Cliente" }).click();
  const preview = page.locator('[data-slot="preview-field"]');
  await expect(preview).toHaveCount(4);
  for (let i = 0; i < 2; i += 1) await preview.filter({ hasText: "Cliente" }).getByRole("button", { name: "Mover para cima" }).click();
  await expect(preview.nth(1)).toHaveAttribute("data-field", "Cliente");
  await expect(preview.nth(2)).toHaveAttribute("data-field", "E-mail");
  await page.locator("#form-name").fill("Orçamento pelo site");
  await page.screenshot({ path: `${shots}/builder-step3.png` });
  await next(page).click();
  await expect(progress(page)).toContainText("Etapa 04 de 06");
  const fields = sent.find((s) => s.step === "fields")?.body as { name: string; selected_fields: { fields_order: string[] } };
  baseExpect(fields.name).toBe("Orçamento pelo site");
  baseExpect(fields.selected_fields.fields_order).toEqual(["name", expect.stringMatching(/^\d+$/), "email", "phone"]);

  // step 4: an own domain needs a page address; the service's domain and Cloudflare with both keys go on
  await page.getByRole("radio", { name: "Usar domínio próprio" }).click();
  await page.locator("#form-domain").fill("site.com.br");
  await next(page).click();
  await expect(toast(page, "Adicione pelo menos uma URL do formulário")).toBeVisible();
  await page.getByRole("radio", { name: "Usar domínio do vorn" }).click();
  await page.getByRole("checkbox").last().click();
  await page.getByRole("radio", { name: "Cloudflare" }).click();
  await expect(next(page)).toBeDisabled();
  await page.locator("#captcha-private").fill(SECRET);
  await page.locator("#captcha-public").fill("chave-publica-e2e");
  await page.screenshot({ path: `${shots}/builder-step4.png` });
  await next(page).click();

  // step 5: a theme for the captcha and the styling
  await expect(progress(page)).toContainText("Etapa 05 de 06");
  await expect(next(page)).toBeDisabled();
  await page.getByRole("radio", { name: "Tema claro" }).click();
  await page.getByRole("radio", { name: "Sim" }).click();
  await next(page).click();

  // step 6: the summary, then publish
  await expect(progress(page)).toContainText("Etapa 06 de 06");
  await expect(page.locator('[data-slot="review-name"]')).toHaveText("Orçamento pelo site");
  await expect(page.locator('[data-slot="review-tile"]').first()).toContainText("Backlog");
  await page.screenshot({ path: `${shots}/builder-step6.png` });
  await next(page).click();
  await expect(toast(page, "Formulário publicado com sucesso!")).toBeVisible();
  const card = page.locator('[data-slot="form-card"]').filter({ hasText: "Orçamento pelo site" });
  await expect(card.locator('[data-slot="form-state"]')).toHaveText("Publicado");

  // the edit wizard restores the stored step: the stage's answer is held until the wizard has been seen
  // restoring (a fixed delay could end before a slow page draws the wizard), then let go
  await fetch(`${base()}/api/__test/route-delays`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ method: "GET", path: `/api/form-stage/${await formUuid(owner, "Orçamento pelo site")}`, ms: 30_000 }),
  });
  await card.getByRole("button", { name: "Mais opções" }).click();
  await page.getByRole("menuitem", { name: "Editar" }).click();
  await expect(page.getByText("Restaurando progresso...")).toBeVisible();
  await fetch(`${base()}/api/__test/route-delays`, { method: "DELETE" });
  await expect(progress(page)).toContainText("Etapa 06 de 06");
  await expect(page.locator('[data-slot="form-wizard"]')).toHaveAttribute("data-kind", "edit");
  baseExpect(answers.some((text) => text.includes(SECRET))).toBe(false);

  // a visitor with no account fills the form on the forms host while the owner's board is open
  const uuid = await formUuid(owner, "Orçamento pelo site");
  const address = await formAddress(owner, uuid);
  baseExpect(new URL(address).origin).not.toBe(new URL(base()).origin);
  await page.goto(`/c/${DEMO}/e/${PRODUCT}/k`);
  const backlog = page.locator('[data-slot="board-column"][aria-label="Backlog"]');
  await expect(backlog).toBeVisible();
  const figures = async () => (await companyApiAsOk(owner, "GET", `/form-stage/${uuid}`)).data.form_info as { total_cards: number; total_pings: number };
  const start = await figures();

  const visitor = await browser.newContext({ colorScheme: "dark" });
  await visitor.addInitScript(() => localStorage.setItem("theme", "dark"));
  const form = await visitor.newPage();
  await form.goto(address);
  await form.getByLabel("Nome").fill("Visitante do Site");
  await form.getByLabel("E-mail").fill("visitante@site.test");
  await form.getByLabel("Telefone").fill("+5511988887777");
  await form.getByLabel("Cliente").fill("ACME");
  await form.getByRole("button", { name: "Enviar" }).click();
  await form.waitForURL(/\/form\/success$/);
  await expect(form.getByRole("heading", { name: "Formulário enviado com sucesso!" })).toBeVisible();
  // the dark choice stays stored; the page is drawn light over it
  await expect(form.locator("html")).toHaveClass(/force-light/);
  await form.screenshot({ path: `${shots}/form-success.png` });

  const tile = backlog.locator('[data-slot="card-tile"]').filter({ hasText: "Visitante do Site" });
  await expect(tile).toBeVisible();
  await expect(tile.locator('[data-slot="tile-people"] [data-slot="user-avatar"]')).toHaveCount(1);
  await page.screenshot({ path: `${shots}/board-with-submission.png` });
  const after = await figures();
  baseExpect(after.total_cards).toBe(start.total_cards + 1);
  baseExpect(after.total_pings).toBe(start.total_pings + 1);

  // a forged captcha token makes nothing
  await form.goto(address);
  await form.getByLabel("Nome").fill("Robô");
  await form.locator('input[name="captcha_token"]').evaluate((input: HTMLInputElement) => (input.value = "forjado"));
  await form.getByRole("button", { name: "Enviar" }).click();
  await expect(form.getByRole("alert")).toContainText("robô");
  baseExpect((await figures()).total_cards).toBe(after.total_cards);
  await visitor.close();
});

async function formUuid(owner: { token: string }, name: string): Promise<string> {
  const forms = await formList(owner);
  return forms.find((f) => f.name === name)!.uuid;
}

async function formAddress(owner: { token: string }, uuid: string): Promise<string> {
  return (await formList(owner)).find((f) => f.uuid === uuid)!.url;
}

async function formList(owner: { token: string }): Promise<{ name: string; uuid: string; url: string }[]> {
  const company = await companyApiAsOk(owner, "GET", `/enterprise/${DEMO}/uuid`);
  const id = (company.enterprise?.id ?? company.id) as number;
  return (await companyApiAsOk(owner, "GET", `/form/form-by-enterprise-id/${id}`)).forms;
}

test("the settings tab saves each section on its own and the automation page stays behind the settings guard", async ({ browser, context, page }) => {
  await page.setViewportSize({ width: 1280, height: 900 });
  await useDemoSession(context, "owner@demo.vorn.test");
  const sent = stageWrites(page);
  await page.goto(`/c/${DEMO}/settings/forms?formId=${CONTACT}`);
  await page.getByRole("tab", { name: "Configurações" }).click();
  const settings = page.locator('[data-slot="form-settings"]');
  await expect(settings).toBeVisible();

  // another environment, then closing the column list, sends nothing
  await page.locator('[data-slot="settings-env-button"]').click();
  await page.getByRole("option", { name: "Marketing" }).click();
  await expect(page.getByRole("option", { name: "Ideias" })).toBeVisible();
  await page.keyboard.press("Escape");
  await expect(page.getByRole("option", { name: "Ideias" })).toBeHidden();
  baseExpect(sent).toEqual([]);
  await page.reload();
  await page.getByRole("tab", { name: "Configurações" }).click();

  // two chosen people, saved as "manual"
  const distribution = page.locator('[data-slot="form-distribution-editor"]');
  await distribution.getByRole("button", { name: /^Escolher pessoas/ }).click();
  await distribution.getByRole("button", { name: "Olívia Dono" }).click();
  await distribution.getByRole("button", { name: "Marcos Gerente" }).click();
  await expect(distribution.locator('[data-slot="distribution-chip"]')).toHaveCount(2);
  await distribution.getByRole("button", { name: "Salvar" }).click();
  await expect(toast(page, "Configurações atualizadas com sucesso!").first()).toBeVisible();
  const permissions = sent.filter((s) => s.step === "permissions");
  baseExpect(permissions).toHaveLength(1);
  const body = permissions[0]!.body as { distribution_type: string; responsible_users: number[] };
  baseExpect(body.distribution_type).toBe("manual");
  baseExpect(body.responsible_users).toHaveLength(2);

  // a domain and Enter make one write; a page typed without a scheme is stored with https://
  await page.locator("#settings-domain").fill("contato.site.com.br");
  await page.locator("#settings-domain").press("Enter");
  await expect.poll(() => sent.filter((s) => s.step === "security").length).toBe(1);
  await page.locator("#settings-embed").fill("site.com/contato");
  await page.locator("#settings-embed").press("Enter");
  await expect(page.locator('[data-slot="settings-embed-url"]').filter({ hasText: "https://site.com/contato" })).toBeVisible();
  await expect.poll(() => sent.filter((s) => s.step === "security").length).toBe(2);
  baseExpect((sent.filter((s) => s.step === "security")[1]!.body as { embed_urls: string[] }).embed_urls).toContain("https://site.com/contato");
  await expect(page.locator('[data-slot="embed-code"]')).toContainText("<iframe");
  await page.screenshot({ path: `${shots}/form-settings.png` });

  await page.goto(`/c/${DEMO}/profile/automation`);
  await expect(page.getByRole("heading", { name: "Em breve no sistema" })).toBeVisible();
  await page.screenshot({ path: `${shots}/automation.png` });

  const member = await browser.newContext();
  await useDemoSession(member, "member@demo.vorn.test");
  const tab = await member.newPage();
  await tab.goto(`/c/${DEMO}/profile/automation`);
  await tab.waitForURL((url) => !url.pathname.endsWith("/profile/automation"));
  await expect(tab.getByRole("heading", { name: "Em breve no sistema" })).toHaveCount(0);
  await member.close();
});
