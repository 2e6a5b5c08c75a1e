// The inbox grid in Chromium against the stand-in: an inline title edit (and
// Escape sending nothing), a status changed offline reaching the stand-in on
// reconnect, two rows completed in one job, a refused job putting the rows and
// the selection back, and a select-all reaching exactly the listed tasks.
import { randomUUID } from "node:crypto";
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callAs, DEMO_COMPANY, demoCompanyHeader, signInDemo, standInBase, useDemoSession, type DemoSession } from "../support/demo-session.js";

const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const LIST = `/c/${DEMO_COMPANY}/my-tasks/list`;

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const stand = (method: string, path: string, body?: unknown) =>
  fetch(`${standInBase()}${path}`, { method, headers: body === undefined ? {} : { "Content-Type": "application/json" }, body: body === undefined ? undefined : JSON.stringify(body) });

test.beforeEach(async () => {
  expect((await stand("POST", "/api/__test/reset")).status).toBe(200);
  await stand("DELETE", "/api/__test/bulk-refusals");
});

test.afterEach(async () => {
  await stand("DELETE", "/api/__test/bulk-refusals");
});

/** Tasks of the session's person in the product board's first column; answers their card ids by title. */
async function newTasks(session: DemoSession, titles: string[]): Promise<Map<string, number>> {
  const api = (method: string, path: string, body?: unknown) => callAs(session, method, path, { body, headers: demoCompanyHeader });
  const environment = (await api("GET", `/environment/${PRODUCT}/uuid`)).body.environment as { id: number };
  const board = (await api("GET", `/environment/${environment.id}/board?per_page=1`)).body as { pipelines: { id: number; sort: number }[] };
  const column = [...board.pipelines].sort((a, b) => a.sort - b.sort)[0]!;
  const ids = new Map<string, number>();
  for (const title of titles) {
    const answer = await api("POST", "/card", { uuid: randomUUID(), title, pipeline_id: column.id, environment_id: environment.id, top: true });
    expect(answer.status).toBe(201);
    ids.set(title, Number(answer.body.card_id));
  }
  return ids;
}

const cardOf = async (session: DemoSession, id: number) => (await callAs(session, "GET", `/card/get-with-relatition/${id}`, { headers: demoCompanyHeader })).body.card as Record<string, unknown>;

const grid = (page: Page) => page.locator('[data-slot="inbox-grid"]');
const row = (page: Page, title: string) => grid(page).locator('[data-slot="grid-row"]').filter({ has: page.locator('[data-slot="inbox-title"]', { hasText: title }) });
const toolbar = (page: Page) => page.locator('[data-slot="inbox-bulk-toolbar"]');

async function select(page: Page, title: string) {
  const box = row(page, title).getByRole("checkbox", { name: "Selecionar linha" });
  await row(page, title).hover();
  await box.click();
  await expect(box).toHaveAttribute("aria-checked", "true");
}

/** Every write the page sends to the stand-in's card routes. */
function cardWrites(page: Page): string[] {
  const seen: string[] = [];
  page.on("request", (request) => {
    const url = new URL(request.url());
    if (request.method() !== "GET" && url.pathname.startsWith("/api/card")) seen.push(`${request.method()} ${url.pathname}`);
  });
  return seen;
}

test("a title edits in place: Escape sends nothing, Ctrl+Enter saves", async ({ page, context }, info) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  const ids = await newTasks(member, ["Titulado rascunho"]);
  const writes = cardWrites(page);
  await page.goto(`${LIST}?inbox_search=Titulado`);
  await row(page, "Titulado rascunho").locator('[data-slot="inbox-title"]').click();
  const editor = page.locator('[data-slot="inbox-title-editor"]');
  await editor.fill("Titulado cancelado");
  await page.keyboard.press("Escape");
  await expect(editor).toHaveCount(0);
  await expect(row(page, "Titulado rascunho")).toBeVisible();
  expect(writes).toEqual([]);

  await row(page, "Titulado rascunho").locator('[data-slot="inbox-title"]').click();
  await editor.fill("Titulado final");
  await page.screenshot({ path: info.outputPath("inbox-title-editor.png") });
  await page.keyboard.press("Control+Enter");
  await expect(page.getByText("Título atualizado com sucesso!")).toBeVisible();
  await expect.poll(async () => (await cardOf(member, ids.get("Titulado rascunho")!)).title).toBe("Titulado final");
});

test("a status changed offline reaches the stand-in on reconnect", async ({ page, context }) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  const ids = await newTasks(member, ["Desligada tarefa"]);
  await page.goto(`${LIST}?inbox_search=Desligada`);
  const status = row(page, "Desligada tarefa").locator("[data-status]");
  await expect(status).toHaveAttribute("data-status", "pending");
  await context.setOffline(true);
  await status.click();
  await page.getByRole("menuitem", { name: "Concluída" }).click();
  await expect(status).toHaveAttribute("data-status", "completed");
  expect((await cardOf(member, ids.get("Desligada tarefa")!)).date_conclusion).toBeNull();
  await context.setOffline(false);
  await expect.poll(async () => (await cardOf(member, ids.get("Desligada tarefa")!)).date_conclusion, { timeout: 30_000 }).not.toBeNull();
});

test('two selected rows set to "Concluída" at once, and a job refused for both puts them and the selection back', async ({ page, context }, info) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  const ids = await newTasks(member, ["Dupla um", "Dupla dois"]);
  await page.goto(`${LIST}?inbox_search=Dupla`);
  await select(page, "Dupla um");
  await select(page, "Dupla dois");
  await expect(toolbar(page).locator('[data-slot="inbox-bulk-count"]')).toHaveText("2 itens selecionados");
  await page.screenshot({ path: info.outputPath("inbox-bulk-toolbar.png") });

  // refused for both: the rows show the change, then come back with the selection
  expect((await stand("POST", "/api/__test/bulk-refusals", { card_ids: [...ids.values()] })).status).toBe(200);
  await toolbar(page).getByRole("button", { name: "Status" }).click();
  await page.getByRole("menuitem", { name: "Concluída" }).click();
  await expect(page.getByText("Erro ao atualizar.")).toBeVisible();
  for (const title of ids.keys()) await expect(row(page, title).locator("[data-status]")).toHaveAttribute("data-status", "pending");
  await expect(toolbar(page).locator('[data-slot="inbox-bulk-count"]')).toHaveText("2 itens selecionados");

  await stand("DELETE", "/api/__test/bulk-refusals");
  await toolbar(page).getByRole("button", { name: "Status" }).click();
  await page.getByRole("menuitem", { name: "Concluída" }).click();
  await expect(page.getByText("Status atualizado!")).toBeVisible();
  for (const id of ids.values()) await expect.poll(async () => (await cardOf(member, id)).date_conclusion).not.toBeNull();
  await expect(toolbar(page)).toHaveCount(0);
});

test('select-all with priority "Alta" changes exactly the listed tasks on the stand-in', async ({ page, context }) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  const manager = await signInDemo("manager@demo.vorn.test");
  const listed = await newTasks(member, ["Lote alfa um", "Lote alfa dois", "Lote alfa tres"]);
  const unlisted = await newTasks(member, ["Lote beta"]);
  const others = await newTasks(manager, ["Lote alfa do gerente"]);
  await page.goto(`${LIST}?inbox_search=${encodeURIComponent("lote alfa")}`);
  await expect(grid(page).locator('[data-slot="grid-row"]')).toHaveCount(3);
  await select(page, "Lote alfa um");
  await toolbar(page).locator('[data-slot="inbox-select-all"]').click();
  await expect(toolbar(page).locator('[data-slot="inbox-bulk-count"]')).toHaveText("3 itens selecionados");
  await toolbar(page).getByRole("button", { name: "Prioridade" }).click();
  await page.getByRole("menuitem", { name: "Alta" }).click();
  await expect(page.getByText("Prioridade atualizada!")).toBeVisible();
  for (const id of listed.values()) await expect.poll(async () => (await cardOf(member, id)).priority).toBe("Alta");
  expect((await cardOf(member, unlisted.get("Lote beta")!)).priority).toBeNull();
  expect((await cardOf(manager, others.get("Lote alfa do gerente")!)).priority).toBeNull();
});

test("a due date earlier than a subtask's asks first: Cancelar keeps both dates, Puxar junto moves the subtask along", async ({ page, context }, info) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  const api = (method: string, path: string, body?: unknown) => callAs(member, method, path, { body, headers: demoCompanyHeader });
  const parentId = (await newTasks(member, ["Cascata mãe"])).get("Cascata mãe")!;
  const environment = (await api("GET", `/environment/${PRODUCT}/uuid`)).body.environment as { id: number };
  const child = await api("POST", "/card", { uuid: randomUUID(), title: "Etapa da cascata", parent_card_id: parentId, environment_id: environment.id });
  expect(child.status).toBe(201);
  const childId = Number(child.body.card_id);
  expect((await api("PUT", `/card/${childId}/subtask/update-dates`, { due_date: "2099-12-31 10:00:00" })).status).toBe(200);

  await page.goto(`${LIST}?inbox_search=${encodeURIComponent("Cascata mãe")}`);
  const pick = async () => {
    await row(page, "Cascata mãe").locator('[data-slot="inbox-due"]').click();
    await page.locator("[data-radix-popper-content-wrapper]").last().locator("button[data-day]").filter({ hasText: /^15$/ }).first().click();
    return page.getByRole("alertdialog", { name: "Subtarefas vencem depois do novo prazo" });
  };

  const asked = await pick();
  await expect(asked.getByText("Etapa da cascata")).toBeVisible();
  await page.screenshot({ path: info.outputPath("inbox-due-cascade.png") });
  await asked.getByRole("button", { name: "Cancelar" }).click();
  await expect(asked).toHaveCount(0);
  await expect(row(page, "Cascata mãe").locator('[data-slot="inbox-due"]')).toHaveText("—");
  await expect(page.getByText("Erro ao atualizar data.")).toHaveCount(0);
  expect((await cardOf(member, parentId)).due_date).toBeNull();
  expect((await cardOf(member, childId)).due_date).toBe("2099-12-31 10:00:00");

  await (await pick()).getByRole("button", { name: "Puxar junto" }).click();
  await expect(page.getByText("Data atualizada!")).toBeVisible();
  await expect.poll(async () => (await cardOf(member, parentId)).due_date).not.toBeNull();
  const due = (await cardOf(member, parentId)).due_date as string;
  expect(due.slice(8, 10)).toBe("15");
  expect((await cardOf(member, childId)).due_date).toBe(due);
});

test("a row's picker adds a member of the task's environment and, chosen again, removes them", async ({ page, context }, info) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  const id = (await newTasks(member, ["Pessoas da linha"])).get("Pessoas da linha")!;
  const manager = (await signInDemo("manager@demo.vorn.test")).user.id;
  const people = async () => ((await cardOf(member, id)).responsable as { user_id: number }[]).map((r) => r.user_id);
  const before = await people();
  await page.goto(`${LIST}?inbox_search=${encodeURIComponent("Pessoas da linha")}`);
  const cell = row(page, "Pessoas da linha").locator('[data-slot="inbox-people"]');
  await cell.click();
  const picker = page.locator('[data-slot="responsible-picker"]');
  await expect(picker.getByPlaceholder("Pesquise para adicionar...")).toBeVisible();
  await expect(picker.getByText("Membros")).toBeVisible();
  await page.screenshot({ path: info.outputPath("inbox-people-picker.png") });
  await picker.getByRole("option", { name: /Marcos Gerente/ }).click();
  await expect(cell.locator('[data-slot="inbox-person"]').filter({ hasText: "Marcos Gerente" })).toBeVisible();
  await expect(page.getByText("Responsável alocado a tarefa com sucesso!")).toBeVisible();
  await expect.poll(people).toEqual([...before, manager]);

  await cell.click();
  await picker.getByRole("option", { name: /Marcos Gerente/ }).click();
  await expect(cell.locator('[data-slot="inbox-person"]').filter({ hasText: "Marcos Gerente" })).toHaveCount(0);
  await expect(page.getByText("Responsável removido com sucesso")).toBeVisible();
  await expect.poll(people).toEqual(before);
});

test("a column hidden from its header menu comes back from Colunas, and a summary outlives a new search", async ({ page, context }, info) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  await newTasks(member, ["Colunar um", "Colunar dois", "Colunar outro"]);
  await page.goto(`${LIST}?inbox_search=Colunar`);
  await expect(grid(page).locator('[data-slot="grid-row"]')).toHaveCount(3);

  await grid(page).getByRole("button", { name: "Prioridade menu" }).click();
  await page.getByRole("menuitem", { name: "Ocultar coluna" }).click();
  await expect(grid(page).getByRole("button", { name: "Prioridade menu" })).toHaveCount(0);
  await page.getByRole("button", { name: "Colunas" }).click();
  await expect(page.getByRole("option", { name: "Prioridade" })).toHaveAttribute("aria-selected", "false");
  await page.getByRole("option", { name: "Prioridade" }).click();
  await page.keyboard.press("Escape");
  await expect(grid(page).getByRole("button", { name: "Prioridade menu" })).toBeVisible();

  const footer = grid(page).locator('[data-slot="grid-summary-cell"][data-column-id="title"]');
  await footer.getByRole("button").click();
  await page.getByRole("menuitem", { name: "Contagem" }).click();
  await page.getByRole("menuitem", { name: "Contar tudo" }).click();
  await expect(footer).toContainText("3");
  await page.screenshot({ path: info.outputPath("inbox-columns-summary.png") });

  // a new search makes a new grid: the summary is the page's and stays
  await page.getByRole("textbox", { name: "Pesquisar" }).fill("Colunar dois");
  await expect(grid(page).locator('[data-slot="grid-row"]')).toHaveCount(1);
  await expect(footer).toContainText("1");
});
