// "Recorrentes" in Chromium against the stand-in: pause and resume reach the
// stand-in, and the remove dialog counts the tasks the rule already created.
import { randomUUID } from "node:crypto";
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callAs, DEMO_COMPANY, demoCompanyHeader, standInBase, useDemoSession, type DemoSession } from "../support/demo-session.js";

const RECURRING = `/c/${DEMO_COMPANY}/my-tasks/recurring`;
const TITLE = "Conferir a caixa de entrada do suporte";
test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const stand = (path: string, body?: unknown) =>
  fetch(`${standInBase()}${path}`, { method: "POST", headers: body === undefined ? {} : { "Content-Type": "application/json" }, body: body === undefined ? undefined : JSON.stringify(body) });

test.beforeEach(async () => {
  expect((await stand("/api/__test/reset")).status).toBe(200);
});
test.afterEach(async () => {
  await stand("/api/__test/reset");
});

async function ownRule(session: DemoSession) {
  const list = (await callAs(session, "GET", "/card/recurrent/list", { headers: demoCompanyHeader })).body.data.all as { id: number; title: string; recurrent: boolean; responsable: { user_id: number }[]; recurrent_info: { next_run_at: string } }[];
  return list.find((card) => card.title === TITLE && card.responsable.some((r) => r.user_id === session.user.id))!;
}

const row = (page: Page) => page.locator('[data-slot="recurring-row"]').filter({ hasText: TITLE });

async function choose(page: Page, item: string) {
  await row(page).getByRole("button", { name: "Opções" }).click();
  await page.getByRole("menuitem", { name: item }).click();
}

test("a recurring task pauses and resumes", async ({ page, context }, info) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  await page.goto(RECURRING);
  await expect(row(page).locator('[data-slot="recurring-next"]')).toContainText("Próxima em");
  await page.screenshot({ path: info.outputPath("recurring.png") });
  await choose(page, "Pausar");
  await expect(row(page).locator('[data-slot="recurring-next"]')).toHaveText("Pausada");
  await expect.poll(async () => (await ownRule(member)).recurrent).toBe(false);
  await choose(page, "Retomar");
  await expect(row(page).locator('[data-slot="recurring-next"]')).toContainText("Próxima em");
  await expect.poll(async () => (await ownRule(member)).recurrent).toBe(true);
});

test("the remove dialog counts the tasks already created", async ({ page, context }) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  const next = new Date(`${(await ownRule(member)).recurrent_info.next_run_at.replace(" ", "T")}Z`);
  const stamp = (date: Date) => date.toISOString().slice(0, 19).replace("T", " ");
  expect((await stand("/api/__test/clock/set", { at: stamp(new Date(next.getTime() + 60_000)) })).status).toBe(200);
  const rule = await ownRule(member);
  await expect.poll(async () => ((await callAs(member, "GET", `/card/${rule.id}/recurrent/instances`, { headers: demoCompanyHeader })).body.data as unknown[]).length).toBe(1);
  await page.goto(RECURRING);
  await choose(page, "Excluir");
  const dialog = page.locator('[data-slot="recurring-remove"]');
  await expect(dialog.getByText("Remover recorrência?")).toBeVisible();
  await expect(dialog.locator('[data-slot="recurring-remove-count"]')).toContainText("1 tarefa já criada por esta recorrência");
  await dialog.getByRole("button", { name: "Remover recorrência" }).click();
  await expect(page.getByText("Recorrência removida com sucesso.")).toBeVisible();
  await expect(row(page)).toHaveCount(0);
});

const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const PRODUCT_BOARD = `/c/${DEMO_COMPANY}/e/${PRODUCT}/k`;
const productId = async (session: DemoSession) =>
  ((await callAs(session, "GET", `/environment/${PRODUCT}/uuid`, { headers: demoCompanyHeader })).body.environment as { id: number }).id;
const WEEKLY = "Relatório semanal por e-mail";

async function openEnvironmentRecurring(page: Page) {
  await page.goto(PRODUCT_BOARD);
  await page.locator('[data-slot="environment-header-right"]').getByRole("button", { name: "Opções" }).click();
  await page.getByRole("menuitem", { name: "Tarefas recorrentes" }).click();
  const dialog = page.locator('[data-slot="environment-recurring"]');
  await expect(dialog.getByRole("heading", { name: "Tarefas recorrentes · Produto" })).toBeVisible();
  return dialog;
}

test("the environment header's dialog lists that environment's recurring tasks, searches them and pauses one", async ({ page, context }, info) => {
  const owner = await useDemoSession(context, "owner@demo.vorn.test");
  const dialog = await openEnvironmentRecurring(page);
  const rows = dialog.locator('[data-slot="recurring-row"]');
  // the product board's weekly task, none of another board's
  await expect(rows.filter({ hasText: WEEKLY })).toHaveCount(1);
  await expect(rows.filter({ hasText: TITLE })).toHaveCount(0);
  await page.screenshot({ path: info.outputPath("environment-recurring.png") });

  await dialog.getByRole("textbox", { name: "Pesquisar" }).fill("semanal relatório");
  await expect(rows).toHaveCount(1);
  await expect(rows.first()).toContainText(WEEKLY);
  await dialog.getByRole("textbox", { name: "Pesquisar" }).fill("semanal inexistente");
  await expect(dialog.locator('[data-slot="recurring-empty"]')).toContainText("Nenhuma tarefa recorrente encontrada");
  await dialog.getByRole("button", { name: "Limpar" }).click();

  const weekly = rows.filter({ hasText: WEEKLY });
  await weekly.getByRole("button", { name: "Opções" }).click();
  await page.getByRole("menuitem", { name: "Pausar" }).click();
  await expect(weekly.locator('[data-slot="recurring-next"]')).toHaveText("Pausada");
  const list = async () => (await callAs(owner, "GET", "/card/recurrent/list", { headers: demoCompanyHeader })).body.data.all as { title: string; recurrent: boolean }[];
  await expect.poll(async () => (await list()).find((card) => card.title === WEEKLY)?.recurrent).toBe(false);
});

test("the rule's edit opens over the environment dialog, Escape closes only it, and opening a task closes the dialog", async ({ page, context }) => {
  await useDemoSession(context, "owner@demo.vorn.test");
  const dialog = await openEnvironmentRecurring(page);
  const weekly = dialog.locator('[data-slot="recurring-row"]').filter({ hasText: WEEKLY });
  await weekly.getByRole("button", { name: "Opções" }).click();
  await page.getByRole("menuitem", { name: "Editar recorrência" }).click();
  const rule = page.locator('[data-slot="recurrence-dialog"]');
  await expect(rule).toBeVisible();
  await rule.getByLabel("Repetir a cada").click();
  await expect(dialog).toBeVisible();
  await page.keyboard.press("Escape");
  await expect(rule).toHaveCount(0);
  await expect(dialog).toBeVisible();

  await weekly.getByRole("button", { name: WEEKLY }).click();
  await expect(dialog).toHaveCount(0);
  await expect(page.locator('[data-slot="task-details-title"]')).toHaveText(WEEKLY);
});

test("a member who only views an environment is not offered its recurring tasks", async ({ page, context }) => {
  // the member views the finance board and edits the product board
  await useDemoSession(context, "member@demo.vorn.test");
  await page.goto(`/c/${DEMO_COMPANY}/e/2b3c4d5e-0003-4b00-9b00-000000000003/k`);
  await page.locator('[data-slot="environment-header-right"]').getByRole("button", { name: "Opções" }).click();
  await expect(page.getByRole("menuitem", { name: "Copiar link" })).toBeVisible();
  await expect(page.getByRole("menuitem", { name: "Tarefas recorrentes" })).toHaveCount(0);
});

const TEMPLATE = "Fechamento do mês";

test("a recurring task template shows in the environment dialog as a template, and pauses by its own id", async ({ page, context }) => {
  const owner = await useDemoSession(context, "owner@demo.vorn.test");
  const dialog = await openEnvironmentRecurring(page);
  const template = dialog.locator('[data-slot="recurring-row"]').filter({ hasText: TEMPLATE });
  await expect(template).toContainText("Modelo");
  await expect(template.locator('[data-slot="recurring-next"]')).toContainText("Próxima em");
  await template.getByRole("button", { name: "Opções" }).click();
  await expect(page.getByRole("menuitem", { name: "Editar recorrência" })).toBeVisible();
  // a template has no task to open and creates none of its own to list
  await expect(page.getByRole("menuitem", { name: "Abrir tarefa" })).toHaveCount(0);
  await expect(page.getByRole("menuitem", { name: "Tarefas criadas" })).toHaveCount(0);
  await page.getByRole("menuitem", { name: "Pausar" }).click();
  await expect(template.locator('[data-slot="recurring-next"]')).toHaveText("Pausada");
  const entries = async () => (await callAs(owner, "GET", "/card/recurrent/list", { headers: demoCompanyHeader })).body.data.all as { id: number; type: string; title: string; recurrent: boolean }[];
  const models = (await callAs(owner, "GET", `/card-models?environment_id=${await productId(owner)}`, { headers: demoCompanyHeader })).body.data as { id: number; name: string }[];
  const closing = models.find((m) => m.name === TEMPLATE)!;
  await expect.poll(async () => (await entries()).find((e) => e.type === "model" && e.id === closing.id)?.recurrent).toBe(false);
  // the card behind the template carries the same title but is no recurring card of its own
  expect((await entries()).filter((e) => e.type === "card" && e.title === TEMPLATE)).toEqual([]);
});

test("the recurring tab comes back where it was scrolled to", async ({ page, context }, info) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  // enough recurring tasks of the member's own to scroll through
  const environmentId = await productId(member);
  const board = (await callAs(member, "GET", `/environment/${environmentId}/board?per_page=1`, { headers: demoCompanyHeader })).body as { pipelines: { id: number; sort: number }[] };
  const column = [...board.pipelines].sort((a, b) => a.sort - b.sort)[0]!;
  for (let i = 1; i <= 14; i += 1) {
    const made = await callAs(member, "POST", "/card", { headers: demoCompanyHeader, body: { uuid: randomUUID(), title: `Rotina ${i}`, pipeline_id: column.id, environment_id: environmentId, responsables: [member.user.id] } });
    expect(made.status).toBe(201);
    const cardId = made.body.card_id as number;
    const rule = await callAs(member, "PUT", "/card/recurrent/config", { headers: demoCompanyHeader, body: { card_type: "card", card_id: cardId, frequency: "daily", environment_id: environmentId, pipeline_id: column.id } });
    expect(rule.status, JSON.stringify(rule.body)).toBe(200);
  }
  await page.setViewportSize({ width: 1280, height: 600 });
  await page.goto(RECURRING);
  const rows = page.locator('[data-slot="recurring-row"]');
  await expect(rows.filter({ hasText: "Rotina 14" })).toHaveCount(1);
  const content = page.locator('[data-slot="recurring-list"]').locator("xpath=..");
  await content.hover();
  await page.mouse.wheel(0, 400);
  await expect.poll(() => content.evaluate((el) => el.scrollTop)).toBeGreaterThan(100);
  const scrolled = await content.evaluate((el) => el.scrollTop);
  // saved once the scrolling settles
  await expect
    .poll(() => page.evaluate(() => (JSON.parse(localStorage.getItem("vorn:lastPosition:v1") ?? "{}") as { scroll?: Record<string, number> }).scroll?.[`tasksrecurring:${location.pathname.split("/")[2]}`]))
    .toBe(scrolled);

  await page.getByRole("tab", { name: "Lista" }).click();
  await expect(page).toHaveURL(/my-tasks\/list/);
  await page.getByRole("tab", { name: "Recorrentes" }).click();
  await expect(rows.filter({ hasText: "Rotina 14" })).toHaveCount(1);
  await expect.poll(() => content.evaluate((el) => el.scrollTop)).toBe(scrolled);
  await page.screenshot({ path: info.outputPath("recurring-scrolled.png") });
});
