// "Recorrentes" in Chromium against the stand-in: pause and resume reach the
// stand-in, and the remove dialog counts the tasks the rule already created.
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

const PRODUCT_BOARD = `/c/${DEMO_COMPANY}/e/2b3c4d5e-0001-4b00-9b00-000000000001/k`;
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
