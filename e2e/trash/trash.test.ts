// The company trash in Chromium against the stand-in: what the owner deletes
// from boards and notes shows in its tab; search, sort and filters live in
// the address; ticked rows are deleted for good; a restored card is back in
// its place in every tab; a deleted card opens read only; managers see only
// what they may restore and members are kept out.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { baseUrl, boardPath, call, column, COMPANY, environmentOf, openBoard, PRODUCT, resetStandIn, serviceColumns, signIn, signInTab, tiles, type Session } from "../board/board-kit";
import { companyApiAs } from "../support/demo-session";
import { animationsSettled } from "../support/animations.js";

test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const trashUrl = (query = "") => `${baseUrl()}/c/${COMPANY}/trash${query}`;
const rows = (page: Page) => page.locator('[data-slot="trash-list"] [role="row"][data-row-id]');
const row = (page: Page, title: string) => rows(page).filter({ has: page.locator('[data-slot="trash-row-title"]', { hasText: title }) });
const tab = (page: Page, name: string) => page.locator('[data-slot="trash-toolbar"] [role="tab"]', { hasText: name });
const toast = (page: Page, text: string) => page.locator("[data-sonner-toast]", { hasText: text });
const details = (page: Page) => page.locator('[data-slot="task-details"]');
const param = (page: Page, name: string) => new URL(page.url()).searchParams.get(name);

test.beforeEach(async () => {
  await resetStandIn();
});

/** A new card at the top of the first column of a board, through the service. */
async function newCard(session: Session, environmentUuid: string, title: string) {
  const env = await environmentOf(session.token, environmentUuid);
  const [first] = await serviceColumns(session.token, env.id);
  const uuid = crypto.randomUUID();
  await call("POST", "/api/card", session.token, { uuid, title, pipeline_id: first!.id, environment_id: env.id, top: true, responsables: [], due_date: null, date: null });
  const card = (await call("GET", `/api/card/${uuid}`, session.token)).card as { id: number; uuid: string };
  return { id: card.id, uuid, column: first! };
}

const trashCards = async (session: Session) => (await call("GET", "/api/trash/cards?per_page=100", session.token)) as { data: { id: number; title: string }[]; counts: Record<string, number> };

test("what the owner deletes from boards and notes shows in its tab, with badges", async ({ page }) => {
  await page.setViewportSize({ width: 1400, height: 860 });
  const session = await signIn();
  await signInTab(page, session);
  const board = await environmentOf(session.token, PRODUCT);
  const [first, second] = await serviceColumns(session.token, board.id);

  // a card, from task details
  await openBoard(page, PRODUCT);
  const cardTitle = first!.titles[0]!;
  await tiles(column(page, first!.name)).filter({ hasText: cardTitle }).first().locator('[data-slot="tile-title"]').click();
  await details(page).getByRole("button", { name: "Ações" }).click();
  await page.getByRole("menuitem", { name: "Excluir" }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Excluir" }).click();
  await expect(details(page)).toHaveCount(0);

  // a column, from its header: the board's text says nothing of "permanently"
  // the header is the column's drag handle, so its menu opens from the keyboard
  await column(page, second!.name).locator('[data-slot="column-header"]').getByRole("button", { name: "Opções" }).focus();
  await page.keyboard.press("Enter");
  await page.getByRole("menuitem", { name: "Excluir" }).click();
  const columnDialog = page.getByRole("alertdialog");
  await expect(columnDialog).toContainText(`Excluir "${second!.name}"?`);
  await expect(columnDialog).not.toContainText(/permanente|irreversível/i);
  await columnDialog.getByRole("button", { name: "Excluir" }).click();
  await expect(column(page, second!.name)).toHaveCount(0);

  // an environment, from the sidebar
  await call("POST", "/api/environment", session.token, { name: "Lançamento", enterprise_id: board.enterprise_id, permission: "public", photo: "", folder_id: null, color: "#3b82f6" });
  await page.reload();
  await page.getByRole("button", { name: "Opções do ambiente Lançamento" }).first().click();
  await page.getByRole("menuitem", { name: "Excluir" }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Excluir" }).click();
  await expect(page.getByRole("button", { name: "Opções do ambiente Lançamento" })).toHaveCount(0);

  // a note, from the notes page
  await page.goto(`${baseUrl()}/c/${COMPANY}/notes`);
  const note = page.locator('[data-slot="note-card"]').filter({ hasText: "Plano de ação da equipe" });
  await note.click({ button: "right" });
  await page.locator('[data-slot="note-menu"]').getByRole("menuitem", { name: "Excluir" }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: /excluir/i }).click();
  await expect(toast(page, "Nota deletada com sucesso!")).toBeVisible();

  await page.goto(trashUrl());
  await expect.poll(() => param(page, "trash_tab")).toBe("cards");
  await expect(row(page, cardTitle)).toBeVisible();
  const counts = (await trashCards(session)).counts;
  for (const [name, type] of [["Itens", "cards"], ["Colunas", "pipelines"], ["Ambientes", "environments"], ["Notas", "notes"]] as const) {
    await expect(tab(page, name)).toContainText(String(counts[type]));
  }
  await animationsSettled(page);
  await page.screenshot({ path: "test-results/trash-page.png" });
  for (const [name, title] of [["Colunas", second!.name], ["Ambientes", "Lançamento"], ["Notas", "Plano de ação da equipe"]] as const) {
    await tab(page, name).click();
    await expect(row(page, title)).toBeVisible();
  }
  await expect.poll(() => param(page, "trash_tab")).toBe("notes");
});

test("search, sort and filters live in the address, and Redefinir clears them", async ({ page }) => {
  const session = await signIn();
  for (const title of ["Relatorio mensal de vendas", "Relatorio trimestral"]) {
    const card = await newCard(session, PRODUCT, title);
    await call("DELETE", `/api/card/${card.id}`, session.token);
  }
  await signInTab(page, session);
  await page.goto(trashUrl());
  await expect(row(page, "Relatorio trimestral")).toBeVisible();

  const asked = page.waitForRequest((r) => r.url().includes("/api/trash/cards") && new URL(r.url()).searchParams.get("search") === "relatorio");
  await page.getByRole("button", { name: "Pesquise..." }).click();
  await page.getByPlaceholder("Pesquise...").fill("relatorio mensal");
  await asked;
  await expect(row(page, "Relatorio mensal de vendas")).toBeVisible();
  await expect(row(page, "Relatorio trimestral")).toHaveCount(0);
  await expect(rows(page)).toHaveCount(1);
  await expect.poll(() => param(page, "trash_cards_search")).toBe("relatorio mensal");

  const older = page.waitForRequest((r) => r.url().includes("/api/trash/cards") && new URL(r.url()).searchParams.get("order") === "asc");
  await page.getByRole("button", { name: "Ordenar" }).click();
  await page.getByRole("menuitemcheckbox", { name: "Datas antigas" }).click();
  await older;
  await expect.poll(() => param(page, "trash_cards_order")).toBe("asc");

  // a reload opens the same tab, search and sort
  await page.reload();
  await expect(page.getByPlaceholder("Pesquise...")).toHaveValue("relatorio mensal");
  await expect(rows(page)).toHaveCount(1);
  expect(param(page, "trash_tab")).toBe("cards");
  expect(param(page, "trash_cards_order")).toBe("asc");

  // another tab's state comes from the address too, its search box open
  await page.goto(trashUrl("?trash_tab=notes&trash_notes_search=rascunho"));
  await expect(page.getByPlaceholder("Pesquise...")).toHaveValue("rascunho");
  await expect(row(page, "Rascunho da apresentação")).toBeVisible();
  await expect(tab(page, "Notas")).toHaveAttribute("aria-selected", "true");
  await tab(page, "Itens").click();
  await expect(page.getByPlaceholder("Pesquise...")).toHaveCount(0);

  const historyLength = await page.evaluate(() => history.length);
  await page.getByRole("button", { name: "Filtros" }).click();
  await page.locator('[data-slot="date-range-field"]').click();
  const today = new Date();
  const day = `${today.getFullYear()}-${String(today.getMonth() + 1).padStart(2, "0")}-${String(today.getDate()).padStart(2, "0")}`;
  await page.getByRole("button", { name: "Hoje", exact: true }).click();
  await expect.poll(() => param(page, "trash_cards_from")).toBe(day);
  expect(param(page, "trash_cards_to")).toBe(day);
  await page.keyboard.press("Escape");
  await page.getByRole("combobox", { name: "Responsável" }).click();
  await page.getByRole("option", { name: /Membro|Member/ }).first().click();
  await expect.poll(() => param(page, "trash_cards_responsible")).toMatch(/^\d+$/);
  await expect(rows(page)).toHaveCount(0);
  await page.keyboard.press("Escape");

  await page.getByRole("button", { name: "Redefinir", exact: true }).first().click();
  for (const name of ["trash_cards_search", "trash_cards_order", "trash_cards_from", "trash_cards_to", "trash_cards_responsible"]) {
    await expect.poll(() => param(page, name)).toBeNull();
  }
  await expect(row(page, "Relatorio trimestral")).toBeVisible();
  await expect(page.getByPlaceholder("Pesquise...")).toHaveCount(0);
  // every change replaced the history entry
  expect(await page.evaluate(() => history.length)).toBe(historyLength);
});

test("three ticked rows are deleted for good after the bulk confirmation", async ({ page }) => {
  const session = await signIn();
  const before = (await trashCards(session)).data;
  expect(before.length).toBeGreaterThanOrEqual(3);
  await signInTab(page, session);
  await page.goto(trashUrl());
  await expect(rows(page)).toHaveCount(before.length);
  const chosen = before.slice(0, 3);
  for (const card of chosen) await row(page, card.title).getByRole("checkbox").check({ force: true });
  await expect(page.locator('[data-slot="trash-selection-bar"]')).toContainText("3 itens selecionados");
  await page.getByRole("button", { name: "Excluir selecionados" }).click();
  const dialog = page.getByRole("alertdialog");
  await expect(dialog).toContainText("Excluir 3 itens permanentemente?");
  await dialog.getByRole("button", { name: "Excluir" }).click();
  await expect(dialog).toHaveCount(0);
  await expect(page.locator('[data-slot="trash-selection-bar"]')).toHaveCount(0);
  const left = (await trashCards(session)).data.map((card) => card.id);
  for (const card of chosen) {
    expect(left).not.toContain(card.id);
    await expect(row(page, card.title)).toHaveCount(0);
  }
});

test("a restored card is back in its place on this tab's board and another's, and a third tab's trash drops it", async ({ browser }) => {
  const session = await signIn();
  const board = await environmentOf(session.token, PRODUCT);
  const [first] = await serviceColumns(session.token, board.id);
  const title = first!.titles[1]!;
  const cardId = first!.links[1]!.card_id;
  await call("DELETE", `/api/card/${cardId}`, session.token);

  const context = await browser.newContext();
  const [here, boardTab, otherTrash] = [await context.newPage(), await context.newPage(), await context.newPage()];
  for (const tabPage of [here, boardTab, otherTrash]) await signInTab(tabPage, session);
  await openBoard(boardTab, PRODUCT);
  await expect(tiles(column(boardTab, first!.name)).filter({ hasText: title })).toHaveCount(0);
  await otherTrash.goto(trashUrl());
  await expect(row(otherTrash, title)).toBeVisible();
  await here.goto(trashUrl());

  await row(here, title).click({ button: "right" });
  await here.getByRole("menuitem", { name: "Restaurar" }).click();
  await expect(row(here, title)).toHaveCount(0);
  await expect(row(otherTrash, title)).toHaveCount(0);
  await expect(tiles(column(boardTab, first!.name)).nth(1)).toContainText(title);

  await here.goto(`${baseUrl()}${boardPath(PRODUCT)}`);
  await expect(tiles(column(here, first!.name)).nth(1)).toContainText(title);
  expect((await serviceColumns(session.token, board.id))[0]!.titles).toEqual(first!.titles);
  await context.close();
});

test("a deleted card opens read only from the trash, its row marked", async ({ page }) => {
  const session = await signIn();
  await signInTab(page, session);
  await page.goto(trashUrl());
  const title = "Rascunho do plano de férias";
  await row(page, title).hover();
  await row(page, title).getByRole("button", { name: "Abrir" }).click();
  await expect(details(page).locator('[data-slot="deleted-card-banner"]')).toHaveText(/Esta tarefa foi excluída e não é possível editá-la\./);
  await expect(row(page, title)).toHaveAttribute("data-active", "true");
});

test("the manager does not see the owner's Financeiro card, and the member is kept out", async ({ page }) => {
  const owner = await signIn();
  const ownerRows = (await trashCards(owner)).data;
  const financeCard = ownerRows.find((card) => card.title === "Assinatura de jornal antiga")!;
  expect(financeCard).toBeDefined();

  const manager = await signIn("manager@demo.vorn.test");
  await signInTab(page, manager);
  await page.goto(trashUrl());
  await expect(row(page, "Rascunho do plano de férias")).toBeVisible();
  await expect(row(page, "Assinatura de jornal antiga")).toHaveCount(0);
  expect((await companyApiAs(manager, "POST", "/trash/restore/card", { itens: [financeCard.id] })).status).toBe(404);
  expect((await companyApiAs(manager, "DELETE", "/trash/card", { itens: [financeCard.id] })).status).toBe(404);

  const member = await signIn("member@demo.vorn.test");
  expect((await companyApiAs(member, "GET", "/trash/cards")).status).toBe(403);
  const memberPage = await page.context().browser()!.newPage();
  await signInTab(memberPage, member);
  await memberPage.goto(trashUrl());
  await expect(toast(memberPage, "Você não tem permissão")).toBeVisible();
  await expect.poll(() => new URL(memberPage.url()).pathname).toBe(`/c/${COMPANY}`);
  await memberPage.close();
});
