// The board's tiles, columns and environment header in Chromium against the
// stand-in: what a tile shows and where it leads, the view tabs carrying the
// board's filters out of the address into the tab's memory, the /t/{task}/k address rewrite, the
// collapsed column, the virtual list of a long column and a tile's delete to the trash.
import { expect, test } from "@playwright/test";
import { baseUrl, boardPath, call, column, COMPANY, environmentOf, openBoard, PRODUCT, resetStandIn, serviceColumns, signIn, signInTab, tiles, type Session } from "../board/board-kit";
import { companyApiAs } from "../support/demo-session";
import { companyPageShown } from "../support/page-shown";

let session: Session;

test.beforeEach(async () => {
  await resetStandIn();
  session = await signIn();
});

test("a tile shows its card and opens it on the board address", async ({ page }, info) => {
  const environment = await environmentOf(session.token, PRODUCT);
  const [first] = await serviceColumns(session.token, environment.id);
  await signInTab(page, session);
  await openBoard(page, environment.uuid);
  await page.waitForLoadState("networkidle");
  await page.screenshot({ path: info.outputPath("board.png") });

  const col = column(page, first!.name);
  const tile = tiles(col).filter({ hasText: first!.titles[0]! });
  await expect(tile.locator('[data-slot="tile-status"]')).toBeVisible();
  await tile.screenshot({ path: info.outputPath("tile.png") });
  await tile.locator('[data-slot="tile-title"]').click();
  await expect(page).toHaveURL(/task_id=/);
  expect(new URL(page.url()).pathname).toBe(boardPath(environment.uuid));
});

test("the view tabs leave the board's filters behind in the tab's memory and keep other parameters", async ({ page }, info) => {
  await signInTab(page, session);
  await page.goto(`${baseUrl()}${boardPath(PRODUCT)}?board_search=zzz&x=1`);
  await companyPageShown(page);
  const tabs = page.getByRole("tablist", { name: "Visualizações" });
  // the first paint of a board: the same allowance openBoard gives the page to boot and load
  await expect(tabs.getByRole("tab")).toHaveText(["Oportunidades", "Lista", "Calendário", "Gráficos", "WhatsApp"], { timeout: 30_000 });
  await page.locator('[data-slot="page-header"]').screenshot({ path: info.outputPath("header.png") });
  await tabs.getByRole("tab", { name: "Lista" }).click();
  await expect(page).toHaveURL(/\/list\?x=1$/);
  const remembered = await page.evaluate((key) => sessionStorage.getItem(key), `view-filters:board_${PRODUCT}`);
  expect(JSON.parse(remembered!)).toEqual({ board_search: "zzz" });
});

test("a task address under the board becomes the board with task_id", async ({ page }) => {
  const environment = await environmentOf(session.token, PRODUCT);
  const board = await call("GET", `/api/environment/${environment.id}/board?per_page=8`, session.token);
  const uuid = board.pipelines[0].cards.data[0].card.uuid as string;
  await signInTab(page, session);
  await page.goto(`${baseUrl()}/c/${COMPANY}/e/${PRODUCT}/t/${uuid}/k`);
  // the address is rewritten by the company's routes, once the signed-in start has reached them
  await companyPageShown(page);
  await expect(page).toHaveURL(new RegExp(`/e/${PRODUCT}/k\\?task_id=${uuid}$`));
});

test("a column collapses to its narrow form and back", async ({ page }, info) => {
  const environment = await environmentOf(session.token, PRODUCT);
  const [first] = await serviceColumns(session.token, environment.id);
  await signInTab(page, session);
  await openBoard(page, environment.uuid);
  const col = column(page, first!.name);
  await col.getByRole("button", { name: "Recolher coluna", exact: true }).click();
  const collapsed = page.locator(`[data-collapsed="true"][aria-label="${first!.name}"]`);
  await expect(collapsed).toBeVisible();
  expect((await collapsed.boundingBox())!.width).toBe(35);
  await page.screenshot({ path: info.outputPath("collapsed.png") });
  await collapsed.click();
  await expect(tiles(column(page, first!.name)).first()).toBeVisible();
});

test("a long column draws only the tiles in view once more than 12 are loaded", async ({ page }, info) => {
  const made = await call("POST", "/api/__test/large-board", undefined, { columns: 1, cards: 60 });
  await signInTab(page, session);
  await openBoard(page, made.environment.uuid);
  const col = column(page, "Etapa 1");
  const body = col.locator('[data-slot="column-body"]');
  await expect(tiles(col)).toHaveCount(8);
  await body.evaluate((el) => el.scrollTo({ top: el.scrollHeight }));
  await expect(col.locator('[data-virtual="true"]')).toBeVisible();
  await expect.poll(async () => Number(await col.locator('[data-slot="column-count"]').innerText())).toBe(60);
  // loaded cards keep coming as the column is scrolled; the list draws a window of them
  for (let i = 0; i < 4; i++) await body.evaluate((el) => el.scrollTo({ top: el.scrollHeight }));
  const drawn = await tiles(col).count();
  expect(drawn).toBeGreaterThan(0);
  expect(drawn).toBeLessThan(30);
  await page.screenshot({ path: info.outputPath("long-column.png") });
});

test('"Excluir" on a tile puts the card in the trash, from where it comes back', async ({ page }, info) => {
  const environment = await environmentOf(session.token, PRODUCT);
  const [first] = await serviceColumns(session.token, environment.id);
  const { card_id: cardId, title } = first!.links[0]!;
  const card = (await call("GET", `/api/card/get-with-relatition/${cardId}`, session.token)).card;
  await signInTab(page, session);
  await openBoard(page, environment.uuid);
  const tile = tiles(column(page, first!.name)).filter({ hasText: title });
  await tile.click({ button: "right" });
  await page.getByRole("menuitem", { name: "Excluir" }).click();
  const dialog = page.getByRole("alertdialog");
  // into the trash, not for good: the texts say nothing of "permanently"
  await expect(dialog).toContainText(`Excluir "${title}"?`);
  await expect(dialog).not.toContainText(/permanente|irreversível/i);
  const deleted = page.waitForResponse((r) => r.request().method() === "DELETE" && new URL(r.url()).pathname === `/api/card/${cardId}`);
  await dialog.getByRole("button", { name: /Excluir|Confirmar/ }).click();
  expect((await deleted).ok()).toBe(true);
  await expect(tile).toHaveCount(0);
  await page.screenshot({ path: info.outputPath("tile-deleted.png") });

  // kept in the trash, not destroyed
  const trashed = await companyApiAs(session, "GET", `/card/${card.uuid}`);
  expect(trashed.status).toBe(200);
  expect(trashed.body.card.deleted_at).toBeTruthy();
  const restored = await companyApiAs(session, "POST", "/trash/restore/card", { itens: [cardId] });
  expect(restored.status).toBe(200);
  expect((await companyApiAs(session, "GET", `/card/${card.uuid}`)).body.card.deleted_at).toBeFalsy();
});
