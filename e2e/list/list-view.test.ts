// The list view in Chromium against the stand-in: one section per visible
// column with its count, cells that edit in place and keep what they saved
// over a reload, a typed new row that becomes a card, and a two-word search.
import { expect, test, type Page } from "@playwright/test";
import { call, requests, serviceColumns, type Session } from "../board/board-kit";
import { cellOf, freshSession, LIST_LOAD_MS, loadWholeList, openList, productList, rowTitled, rowTitles, scrollListToStart, section, showColumn } from "./list-kit";
import { plainDueDay } from "../support/due-day.js";

let session: Session;

test.beforeEach(async () => {
  session = await freshSession();
});

const product = (page: Page) => productList(page, session);

// An inline save's toast waits for the outbox's confirmation: the local write, the request and the local row
// marked clean, while the list refetches its pages around it; on 2 cores that takes up to about 6 s.
const SAVED = { timeout: 15_000 };

test("the list shows one section per visible column with its count", async ({ page }, info) => {
  const { environment, columns } = await product(page);
  await openList(page, environment.uuid);
  await loadWholeList(page);
  const sections = page.locator('[data-slot="list-section"]');
  expect(await sections.evaluateAll((els) => els.map((el) => el.getAttribute("aria-label")))).toEqual(columns.map((c) => c.name));
  for (const c of columns) {
    await expect(section(page, c.name).locator('[data-slot="list-section-count"]')).toHaveText(`(${c.titles.length} Itens)`);
  }
  // the first column loads past its first page while it is on screen
  expect(columns[0]!.titles.length).toBeGreaterThan(8);
  await expect.poll(() => rowTitles(section(page, columns[0]!.name))).toEqual(columns[0]!.titles);
  await page.screenshot({ path: info.outputPath("list-sections.png") });
});

test("title, priority, due date and people edited inline stay after a reload", async ({ page }, info) => {
  test.setTimeout(90_000);
  const { environment, columns } = await product(page);
  // a card with one responsible person, Marcos Gerente
  const target = columns[0]!.links.find((l) => l.title === "Revisar textos da tela de login")!;
  await openList(page, environment.uuid);
  const backlog = section(page, columns[0]!.name);
  const row = rowTitled(backlog, target.title);

  // title
  await cellOf(row, "title").hover();
  await cellOf(row, "title").getByRole("button", { name: "Editar título" }).click();
  const box = cellOf(row, "title").locator('[data-slot="cell-editor"]');
  await box.fill("Revisar textos da tela de entrada");
  await box.press("Enter");
  await expect(page.getByText("Título atualizado com sucesso!")).toBeVisible(SAVED);
  const edited = rowTitled(backlog, "Revisar textos da tela de entrada");

  // priority
  await showColumn(backlog, "priority");
  await cellOf(edited, "priority").getByRole("button", { name: "Prioridade", exact: true }).click();
  await page.getByRole("option", { name: "Urgente" }).click();
  await expect(page.getByText("Prioridade atualizada com sucesso!")).toBeVisible(SAVED);

  // due date: a day of the month shown that the row writes as a date, not "Amanhã"
  await scrollListToStart(page);
  await cellOf(edited, "dueDate").getByRole("button", { name: "Prazo de entrega" }).click();
  const dueDay = plainDueDay();
  const picker = page.locator("[data-radix-popper-content-wrapper]").last();
  await picker.locator("button[data-day]").filter({ hasText: new RegExp(`^${Number(dueDay)}$`) }).first().click();
  await page.keyboard.press("Escape");
  await expect(page.getByText("Data atualizada com sucesso!")).toBeVisible(SAVED);

  // people
  await showColumn(backlog, "responsable");
  await cellOf(edited, "responsable").locator('[data-slot="card-responsibles"]').click();
  await page.locator('[data-slot="responsible-picker"]').getByRole("option", { name: /Mariana Membro/ }).click();
  await expect(page.getByText("Responsável alocado a tarefa com sucesso!")).toBeVisible(SAVED);
  await page.screenshot({ path: info.outputPath("list-inline-edits.png") });

  const saved = async () => (await call("GET", `/api/card/get-with-relatition/${target.card_id}`, session.token)).card;
  await expect.poll(async () => (await saved()).responsable?.length ?? 0).toBe(2);
  const card = await saved();
  expect(card.title).toBe("Revisar textos da tela de entrada");
  expect(card.priority).toBe("Urgente");
  expect(card.due_date).toMatch(new RegExp(`-${dueDay} `));

  await page.reload();
  const after = rowTitled(section(page, columns[0]!.name), "Revisar textos da tela de entrada");
  // the reload starts the signed-in page again before the rows come back
  await expect(after).toBeVisible({ timeout: LIST_LOAD_MS });
  await expect(cellOf(after, "priority").locator('[data-slot="priority-chip"]')).toHaveText("Urgente");
  await expect(cellOf(after, "dueDate").locator('[data-slot="due-date-text"]')).toContainText(dueDay);
  // two people show as a stack of avatars
  await expect(cellOf(after, "responsable").locator('[data-slot="user-avatar-stack"] > *')).toHaveCount(2);
});

test("a typed new row becomes a card of its column", async ({ page }, info) => {
  const { environment, columns } = await product(page);
  const last = columns[columns.length - 1]!;
  await openList(page, environment.uuid);
  await loadWholeList(page);
  const target = section(page, last.name);
  await target.locator('[data-slot="grid-add-row"]').click();
  const input = target.locator('[data-slot="list-new-row-title"]');
  await input.fill("Linha digitada na lista");
  await input.press("Enter");
  await expect(rowTitled(target, "Linha digitada na lista")).toHaveCount(1);
  await expect.poll(async () => (await requests("/api/card")).filter((r) => r.method === "POST" && r.status === 201).length).toBe(1);
  const after = await serviceColumns(session.token, environment.id);
  expect(after.find((c) => c.id === last.id)!.titles).toContain("Linha digitada na lista");
  // the row now carries the service's id: it can be selected like any other
  await expect(rowTitled(target, "Linha digitada na lista")).toHaveAttribute("data-card-id", /^\d+$/);
  await page.screenshot({ path: info.outputPath("list-new-row.png") });

  // an empty new row goes without a request, and Escape removes one
  await target.locator('[data-slot="grid-add-row"]').click();
  await target.locator('[data-slot="list-new-row-title"]').press("Enter");
  await expect(target.locator('[data-slot="list-new-row-title"]')).toHaveCount(0);
  await target.locator('[data-slot="grid-add-row"]').click();
  await target.locator('[data-slot="list-new-row-title"]').fill("Descartada");
  await target.locator('[data-slot="list-new-row-title"]').press("Escape");
  await expect(target.locator('[data-slot="list-new-row-title"]')).toHaveCount(0);
  expect((await requests("/api/card")).filter((r) => r.method === "POST")).toHaveLength(1);
});

test("a title edited while its row is still being created is saved once the card has its id", async ({ page }) => {
  const { environment, columns } = await product(page);
  const last = columns[columns.length - 1]!;
  await openList(page, environment.uuid);
  await loadWholeList(page);
  const target = section(page, last.name);
  // the service answers the creation only after the edit was made
  await call("POST", "/api/__test/route-delays", undefined, { method: "POST", path: "/api/card", ms: 4000 });
  await target.locator('[data-slot="grid-add-row"]').click();
  await target.locator('[data-slot="list-new-row-title"]').fill("Criada devagar");
  await target.locator('[data-slot="list-new-row-title"]').press("Enter");
  const row = rowTitled(target, "Criada devagar");
  await cellOf(row, "title").hover();
  await cellOf(row, "title").getByRole("button", { name: "Editar título" }).click();
  await cellOf(row, "title").locator('[data-slot="cell-editor"]').fill("Criada e renomeada");
  await cellOf(row, "title").locator('[data-slot="cell-editor"]').press("Enter");
  // nothing is reported saved while the card has no id, and nothing is sent for it
  expect((await requests("/api/card")).filter((r) => r.method === "POST")).toHaveLength(0);
  await expect(page.getByText("Título atualizado com sucesso!")).toHaveCount(0);

  await expect(page.getByText("Título atualizado com sucesso!")).toBeVisible(SAVED);
  const created = (await requests("/api/card")).find((r) => r.method === "POST" && r.status === 201)!;
  const { card } = await call("GET", `/api/card/${String(created.body!.uuid)}`, session.token);
  expect(card.title).toBe("Criada e renomeada");
  const puts = (await requests(`/api/card/${card.id}`)).filter((r) => r.method === "PUT");
  expect(puts.map((r) => r.body)).toEqual([{ title: "Criada e renomeada" }]);
});

test("a two-word search shows only rows whose title holds both words", async ({ page }, info) => {
  const { environment } = await product(page);
  await openList(page, environment.uuid);
  // the bar's search opens from its icon button
  await page.locator('[data-slot="filter-section-bar"]').getByRole("button", { name: "Pesquisar", exact: true }).click();
  await page.getByRole("textbox", { name: "Pesquisar" }).fill("tela login");
  // the service is asked for the longer word; the list keeps the titles with both
  await expect(page).toHaveURL(/listkanban_search=tela(\+|%20)login/);
  await expect.poll(() => page.locator('[data-slot="list-row-title"]').allInnerTexts()).toEqual(["Revisar textos da tela de login"]);
  await page.screenshot({ path: info.outputPath("list-two-word-search.png") });
  // the search is the list's own: it comes back when the list is opened again in this tab
  await page.goto(page.url().split("?")[0]!);
  await expect(page.getByRole("textbox", { name: "Pesquisar" })).toHaveValue("tela login");
});
