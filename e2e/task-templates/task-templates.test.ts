// Task templates across tabs in Chromium against the stand-in: a template
// saved in one tab, made the default and deleted there shows in a second
// tab's menu beside "Novo" as each change happens, from the environment's
// push channel, without that tab reading the template list again.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { column, environmentOf, openBoard, PRODUCT, resetStandIn, serviceColumns, signIn, signInTab, tiles } from "../board/board-kit";

test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const menu = (page: Page) => page.locator('[data-slot="task-templates-menu"]');
const row = (page: Page, name: string) => menu(page).locator(`[data-slot="template-row"][data-template="${name}"]`);

/** The template menu beside "Novo", opened when it is not. */
async function openMenu(page: Page) {
  if (!(await menu(page).isVisible())) await page.getByRole("button", { name: "Modelos de tarefa" }).click();
  await expect(menu(page)).toBeVisible();
}

test.beforeEach(async () => {
  await resetStandIn();
});

test("a template saved, made the default and deleted in one tab follows in the other tab's menu at once", async ({ page, browser }) => {
  const session = await signIn();
  const board = await environmentOf(session.token, PRODUCT);
  const review = (await serviceColumns(session.token, board.id)).find((c) => c.name === "Revisão")!;
  const title = review.titles[0]!;

  const otherContext = await browser.newContext();
  const other = await otherContext.newPage();
  await signInTab(other, session);
  const reads: string[] = [];
  other.on("request", (r) => {
    if (r.method() === "GET" && new URL(r.url()).pathname === "/api/card-models") reads.push(r.url());
  });
  await openBoard(other, PRODUCT);
  await openMenu(other);
  await expect(row(other, "Relato de bug")).toContainText("Padrão");
  await expect(row(other, title)).toHaveCount(0);
  const readsBefore = reads.length;

  await signInTab(page, session);
  await openBoard(page, PRODUCT);
  await tiles(column(page, review.name)).filter({ hasText: title }).first().locator('[data-slot="tile-title"]').click();
  const details = page.locator('[data-slot="task-details"]');
  await expect(details.locator('[data-slot="task-details-title"]')).toHaveText(title);
  await details.getByRole("button", { name: "Ações" }).click();
  await page.getByRole("menuitem", { name: "Salvar como modelo" }).click();
  await expect(page.getByText("Modelo salvo")).toBeVisible();
  await page.keyboard.press("Escape");

  await openMenu(other);
  await expect(row(other, title)).toBeVisible();
  await other.screenshot({ path: "test-results/task-templates-other-tab.png" });

  // made the default in the first tab: the mark moves in the other
  await openMenu(page);
  await row(page, title).hover();
  await row(page, title).getByRole("button", { name: "Opções" }).click();
  await page.getByRole("menuitem", { name: "Definir como padrão" }).click();
  await expect(row(page, title)).toContainText("Padrão");
  await openMenu(other);
  await expect(row(other, title)).toContainText("Padrão");
  await expect(row(other, "Relato de bug")).not.toContainText("Padrão");

  // deleted in the first tab: gone from the other
  await row(page, title).hover();
  await row(page, title).getByRole("button", { name: "Opções" }).click();
  await page.getByRole("menuitem", { name: "Excluir" }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Excluir" }).click();
  await expect(page.getByText("Modelo excluído")).toBeVisible();
  await openMenu(other);
  await expect(row(other, title)).toHaveCount(0);
  // the vazio row is the default again
  await expect(row(other, "blank")).toContainText("Padrão");
  // every change came by push: the other tab never read the list again
  expect(reads.length).toBe(readsBefore);
  await other.screenshot({ path: "test-results/task-templates-other-tab-after.png" });
  await otherContext.close();
});
