// The forms of "Demo" in Chromium against the stand-in: the owner's list with
// its counters, link and deletion; the member sent home; a published form's
// figures, chart and submissions opening their card; and the design editor
// saving a new order, a hidden field, a default value and a picture.
import { expect as baseExpect, test, type Page, type Request } from "@playwright/test";
import { companyApiAs, signInDemo, standInBase as base, useDemoSession } from "../support/demo-session";
import { openTaskDetails } from "../support/task-details";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const CONTACT = "8b9c0d1e-0001-4a00-8a00-000000000001";
const shots = "test-results/forms";
const PNG = Buffer.from("89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da63f8cf00000301010018dd8db00000000049454e44ae426082", "hex");

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const toast = (page: Page, text: string) => page.locator("[data-sonner-toast]", { hasText: text });
const cards = (page: Page) => page.locator('[data-slot="form-card"]');
const card = (page: Page, name: string) => cards(page).filter({ hasText: name });
const fieldLabels = (page: Page) => page.locator('[data-slot="design-field"] [data-slot="design-field-label"]');

test.beforeEach(async () => {
  baseExpect((await fetch(`${base()}/api/__test/reset`, { method: "POST" })).ok).toBe(true);
});

test("the owner sees three forms with their counters, copies a link and deletes the draft", async ({ context, page }) => {
  await page.setViewportSize({ width: 1280, height: 900 });
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  await useDemoSession(context, "owner@demo.vorn.test");
  await page.goto(`/c/${DEMO}/settings/forms`);

  await expect(cards(page)).toHaveCount(3);
  const counters = page.locator('[data-slot="forms-counters"]');
  await expect(counters).toContainText("3Total");
  await expect(counters).toContainText("2Publicado");
  await expect(counters).toContainText("1Rascunho");
  const contact = card(page, "Contato do site");
  await expect(contact).toContainText("Produto");
  await expect(contact).toContainText("Coluna");
  await expect(contact).toContainText("Backlog");
  await expect(contact).toContainText(/Última atividade\s*há \d+ dias?/);
  await expect(card(page, "Pesquisa de satisfação")).toContainText("Sem atividade");
  await expect(card(page, "Pesquisa de satisfação").locator('[data-slot="form-state"]')).toHaveText("Rascunho");
  await page.screenshot({ path: `${shots}/forms-list.png` });

  await contact.getByRole("button", { name: "Copiar link" }).click();
  await expect(toast(page, "Copiado para área de transferência")).toBeVisible();
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  baseExpect(copied).toBe(`https://contato.demo.vorn.test/f/${CONTACT}`);

  const draft = card(page, "Pesquisa de satisfação");
  await draft.getByRole("button", { name: "Mais opções" }).click();
  await page.getByRole("menuitem", { name: "Excluir" }).click();
  const confirm = page.getByRole("alertdialog");
  await expect(confirm).toContainText("Deseja deletar o formulário?");
  await expect(confirm).toContainText("Pesquisa de satisfação");
  await confirm.getByRole("button", { name: "Excluir" }).click();
  await expect(toast(page, "Formulário deletado com sucesso!")).toBeVisible();
  await expect(cards(page)).toHaveCount(2);
  await page.reload();
  await expect(cards(page)).toHaveCount(2);
  await expect(card(page, "Pesquisa de satisfação")).toHaveCount(0);
});

test("a member is sent home and the stand-in refuses the list", async ({ context, page }) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  await page.goto(`/c/${DEMO}/settings/forms`);
  await expect(toast(page, "Você não tem permissão")).toBeVisible();
  await expect(page).toHaveURL((url) => url.pathname.replace(/\/$/, "") === `/c/${DEMO}`);
  const owner = await signInDemo("owner@demo.vorn.test");
  const company = (await companyApiAs(owner, "GET", `/enterprise/${DEMO}/uuid`)).body;
  const id = company.enterprise?.id ?? company.id;
  baseExpect((await companyApiAs(member, "GET", `/form/form-by-enterprise-id/${id}`)).status).toBe(403);
});

test("the published form shows its rate, a chart in date order up to today and submissions that open their card", async ({ context, page }) => {
  await page.setViewportSize({ width: 1280, height: 900 });
  await useDemoSession(context, "owner@demo.vorn.test");
  await page.goto(`/c/${DEMO}/settings/forms`);
  await card(page, "Contato do site").click();
  await expect(page).toHaveURL((url) => url.searchParams.get("formId") === CONTACT);
  await expect(page.locator('[data-slot="form-details-title"]')).toHaveText("Contato do site");
  await expect(page.locator('[data-slot="form-details-state"]')).toHaveText("Publicado");
  await expect(page.locator('[data-slot="conversion-rate"]')).toHaveText("37.5%");

  const ticks = page.locator('[data-slot="submissions-chart"] svg text').filter({ hasText: /^\d\d\/\d\d$/ });
  await expect(ticks.first()).toBeVisible();
  const days = await ticks.allTextContents();
  const today = new Date();
  const asDate = (day: string) => {
    const [d, m] = day.split("/").map(Number);
    const at = new Date(today.getFullYear(), m! - 1, d!);
    return at > today ? new Date(today.getFullYear() - 1, m! - 1, d!) : at;
  };
  const times = days.map((day) => asDate(day).getTime());
  baseExpect(times).toEqual([...times].sort((a, b) => a - b));
  baseExpect(days.at(-1)).toBe(`${String(today.getUTCDate()).padStart(2, "0")}/${String(today.getUTCMonth() + 1).padStart(2, "0")}`);
  await page.screenshot({ path: `${shots}/form-overview.png` });

  await page.getByRole("tab", { name: "Envios" }).click();
  const rows = page.locator('[data-slot="form-submissions"] [role="row"][data-row-id]');
  await expect(rows).toHaveCount(3);
  await expect(rows.first()).toContainText("Beatriz Nunes");
  await expect(rows.first()).toContainText("bia@nunes.example");
  await page.screenshot({ path: `${shots}/form-submissions.png` });
  await rows.first().getByRole("button", { name: "Abrir" }).click();
  await expect(openTaskDetails(page)).toBeVisible();
  await expect(openTaskDetails(page)).toContainText("Beatriz Nunes");
  await page.screenshot({ path: `${shots}/form-submission-card.png` });
});

test("an address that names no form shows the error state without asking the stand-in", async ({ context, page }) => {
  await useDemoSession(context, "owner@demo.vorn.test");
  const asked: string[] = [];
  page.on("request", (request) => request.url().includes("/form-stage/") && asked.push(request.url()));
  await page.goto(`/c/${DEMO}/settings/forms?formId=..%2F..%2Fenterprise`);
  await expect(page.locator('[data-slot="form-details-error"]')).toContainText("Erro ao carregar detalhes");
  baseExpect(asked).toEqual([]);
});

test("the design editor saves a dragged order, a hidden field, a default and a picture; refuses an SVG; undoes a drag", async ({ context, page }) => {
  await page.setViewportSize({ width: 1280, height: 1000 });
  await useDemoSession(context, "owner@demo.vorn.test");
  const sent: { url: string; method: string; body: string | null }[] = [];
  const keep = (request: Request) => {
    if (/\/api\/(form-stage|inputform)/.test(request.url()) && request.method() !== "GET") sent.push({ url: request.url(), method: request.method(), body: request.postDataBuffer()?.toString("latin1") ?? null });
  };
  page.on("request", keep);
  await page.goto(`/c/${DEMO}/settings/forms?formId=${CONTACT}`);
  await page.getByRole("tab", { name: "Revisar formulário" }).click();
  await expect(fieldLabels(page)).toHaveText(["Nome", "E-mail", "Telefone", "Cliente", "Informação"]);
  const clientKey = (await page.locator('[data-slot="design-field"]', { hasText: "Cliente" }).getAttribute("data-field-key"))!;

  // Undo brings a drag back
  const handle = (name: string) => page.getByRole("button", { name: `Mover campo ${name}` });
  // one place up with the keyboard: pick up, move, drop
  const announced = (text: string) => page.locator('[id^="DndLiveRegion"]', { hasText: text });
  // one place up with the keyboard: pick up, move over the field above, drop; each step told by the live region
  const moveUp = async (name: string, key: string, above: string) => {
    await handle(name).focus();
    await page.keyboard.press("Space");
    await expect(handle(name)).toHaveAttribute("aria-pressed", "true");
    // the keyboard sensor listens for moves only from the page's next timer turn after the pick-up,
    // and a key press is handled before waiting timers: the test waits that turn out first
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve)));
    await page.keyboard.press("ArrowUp");
    await expect(announced(`Draggable item ${key} was moved over droppable area ${above}`)).toHaveCount(1);
    await page.keyboard.press("Space");
    await expect(announced(`Draggable item ${key} was dropped over droppable area ${above}`)).toHaveCount(1);
    // the cards slide to their new places before the next pick-up measures them
    const placed = page.locator('[data-slot="design-field"]');
    for (let i = 0; i < (await placed.count()); i += 1) await expect(placed.nth(i)).toHaveCSS("transform", "none");
  };

  await moveUp("Informação", "information", clientKey);
  await expect(fieldLabels(page)).toHaveText(["Nome", "E-mail", "Telefone", "Informação", "Cliente"]);
  await page.getByRole("button", { name: "Desfazer" }).click();
  await expect(fieldLabels(page)).toHaveText(["Nome", "E-mail", "Telefone", "Cliente", "Informação"]);

  // An SVG is refused before anything is sent
  const input = page.locator('[data-slot="design-photo-input"]');
  await input.setInputFiles({ name: "logo.svg", mimeType: "image/svg+xml", buffer: Buffer.from('<svg xmlns="http://www.w3.org/2000/svg"/>') });
  await expect(toast(page, "A imagem deve ser PNG, JPG ou WebP.")).toBeVisible();

  await moveUp("Telefone", "phone", "email");
  await expect(fieldLabels(page)).toHaveText(["Nome", "Telefone", "E-mail", "Cliente", "Informação"]);
  await moveUp("Telefone", "phone", "name");
  await expect(fieldLabels(page)).toHaveText(["Telefone", "Nome", "E-mail", "Cliente", "Informação"]);
  await page.getByRole("button", { name: "Opções de Cliente" }).click();
  await page.getByRole("menuitem", { name: "Ocultar campo" }).click();
  await expect(fieldLabels(page)).toHaveText(["Telefone", "Nome", "E-mail", "Informação"]);
  await expect(page.locator('[data-slot="design-hidden-fields"]')).toContainText("Cliente");
  await page.getByRole("button", { name: "Opções de E-mail" }).click();
  await page.getByRole("menuitem", { name: "Definir valor padrão" }).click();
  const email = page.locator('[data-field-key="email"] input');
  await expect(email).toBeFocused();
  await email.fill("contato@demo.vorn.test");
  await email.press("Enter");
  await input.setInputFiles({ name: "logo.png", mimeType: "image/png", buffer: PNG });
  await expect(page.locator('[data-slot="design-photo"] img')).toHaveAttribute("src", /^data:image\/png;base64,/);
  await page.screenshot({ path: `${shots}/form-design.png` });

  await page.getByRole("button", { name: "Salvar" }).click();
  await expect(toast(page, "Formulário publicado com sucesso!")).toBeVisible();
  await expect(toast(page, "Erro ao salvar etapa")).toHaveCount(0);

  const design = sent.find((s) => s.url.endsWith(`/form-stage/${CONTACT}/design`));
  // the browser keeps a body with a file to itself: the picture is checked after the reload
  baseExpect(design?.method).toBe("POST");
  const fields = JSON.parse(sent.find((s) => s.url.endsWith(`/form-stage/${CONTACT}/fields`))!.body!);
  baseExpect(fields.selected_fields.fields_order.slice(0, 3)).toEqual(["phone", "name", "email"]);
  baseExpect(fields.selected_fields.default.email).toMatchObject({ default_value: "contato@demo.vorn.test", disabled: true, readonly: true, is_disabled: true });
  const custom = Object.entries(fields.selected_fields.custom) as [string, { is_hidden: boolean }][];
  baseExpect(custom).toHaveLength(1);
  baseExpect(custom[0]![1].is_hidden).toBe(true);
  const links = sent.filter((s) => s.url.endsWith("/inputform")).map((s) => JSON.parse(s.body!));
  baseExpect(links).toEqual([{ form_id: expect.anything(), input_card_id: custom[0]![0], sort: 0 }]);

  await page.reload();
  await page.getByRole("tab", { name: "Revisar formulário" }).click();
  await expect(fieldLabels(page)).toHaveText(["Telefone", "Nome", "E-mail", "Informação"]);
  await expect(page.locator('[data-slot="design-hidden-fields"]')).toContainText("Cliente");
  await expect(page.locator('[data-field-key="email"] input')).toHaveValue("contato@demo.vorn.test");
  await expect(page.locator('[data-slot="design-photo"] img')).toHaveAttribute("src", /\/api\/files\//);
});
