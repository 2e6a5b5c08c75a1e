// The data grid's sample page in Chromium: selection and the clipboard,
// paste with conversions and new rows, sorting, pinning, resizing and
// reordering, the summary footer and the order in which Escape lets go.
import { expect, test, type Locator, type Page } from "@playwright/test";
import { baseUrl, COMPANY, resetStandIn, signIn, signInTab } from "../board/board-kit";

test.beforeEach(async ({ context }) => {
  await resetStandIn();
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
});

async function openSample(page: Page) {
  await signInTab(page, await signIn());
  await page.goto(`${baseUrl()}/c/${COMPANY}/grid`);
  const grid = page.getByRole("grid", { name: "Data grid" });
  await expect(grid.locator('[data-slot="grid-row"]').first()).toBeVisible({ timeout: 30_000 });
  return grid;
}

const cell = (grid: Locator, row: number, column: string) => grid.locator(`[data-slot="grid-cell"][data-row-index="${row}"][data-column-id="${column}"]`);
const headerCell = (grid: Locator, column: string) => grid.locator(`[data-slot="grid-header-cell"][data-column-id="${column}"]`);
const headerOrder = (grid: Locator) => grid.locator('[data-slot="grid-header-cell"]').evaluateAll((els) => els.map((el) => el.getAttribute("data-column-id")));
const columnTexts = async (grid: Locator, column: string, rows: number) => Promise.all(Array.from({ length: rows }, (_, i) => cell(grid, i, column).innerText()));

async function setClipboard(page: Page, text: string) {
  await page.evaluate((value) => navigator.clipboard.writeText(value), text);
}

test("a dragged block copies as tab-separated lines", async ({ page }) => {
  const grid = await openSample(page);
  await cell(grid, 0, "name").hover();
  await page.mouse.down();
  await cell(grid, 1, "email").hover();
  await page.mouse.up();
  await expect(grid.locator('[data-slot="grid-cell"][data-selected]')).toHaveCount(4);
  await page.keyboard.press("Control+c");
  await expect(page.getByText("4 cells copied")).toBeVisible();
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  expect(copied).toBe("Person 1\tperson1@example.com\nPerson 2\tperson2@example.com");
  // pasted into a text area, it is the same text
  await page.evaluate(() => {
    const box = document.createElement("textarea");
    box.id = "pasted";
    document.body.append(box);
  });
  await page.locator("#pasted").focus();
  await page.keyboard.press("Control+v");
  await expect(page.locator("#pasted")).toHaveValue(copied);
});

test("a paste converts per column and skips what does not convert", async ({ page }) => {
  const grid = await openSample(page);
  await setClipboard(page, "1\tx\n\n2\ty");
  await cell(grid, 0, "age").click();
  await page.keyboard.press("Control+v");
  await expect(page.getByText("2 pasted, 2 skipped")).toBeVisible();
  await expect(cell(grid, 0, "age")).toHaveText("1");
  await expect(cell(grid, 1, "age")).toHaveText("2");
  // the checkbox words were not ones: the values stay
  await expect(cell(grid, 0, "isActive").getByRole("checkbox")).toBeChecked();
  await expect(cell(grid, 1, "isActive").getByRole("checkbox")).not.toBeChecked();
});

test("three lines pasted at row 29 ask for a row and fill it once created", async ({ page }) => {
  const grid = await openSample(page);
  await setClipboard(page, "Ana\nBeto\nCaio");
  // the keyboard takes the focus to the last row, scrolling it into view
  await cell(grid, 0, "name").click();
  await page.keyboard.press("Control+ArrowDown");
  await page.keyboard.press("ArrowUp");
  await expect(cell(grid, 28, "name")).toHaveAttribute("data-focused", "true");
  await page.keyboard.press("Control+v");
  const dialog = page.locator('[data-slot="grid-paste-dialog"]');
  await expect(dialog).toContainText("Do you want to add more rows?");
  await expect(dialog).toContainText("1 additional row is needed");
  await expect(dialog.getByRole("radio").first()).toBeChecked();
  await dialog.getByRole("button", { name: "Continue" }).click();
  await expect(page.getByText("3 pasted")).toBeVisible();
  await expect(grid).toHaveAttribute("aria-rowcount", "33");
  await page.keyboard.press("Control+ArrowDown");
  await expect(cell(grid, 30, "name")).toHaveText("Caio");
  await expect(cell(grid, 28, "name")).toHaveText("Ana");
});

test("two columns sort together from their menus", async ({ page }) => {
  const grid = await openSample(page);
  await headerCell(grid, "role").getByRole("button").click();
  await page.getByRole("menuitem", { name: "Classificar em ordem crescente" }).click();
  await headerCell(grid, "age").getByRole("button").click();
  await page.getByRole("menuitem", { name: "Classificar em ordem decrescente" }).click();
  await expect(headerCell(grid, "role")).toHaveAttribute("aria-sort", "ascending");
  await expect(headerCell(grid, "age")).toHaveAttribute("aria-sort", "descending");
  // Designers first (2, 7, …, 27), the oldest of them first
  expect(await columnTexts(grid, "role", 3)).toEqual(["Designer", "Designer", "Designer"]);
  expect(await columnTexts(grid, "age", 3)).toEqual(["46", "41", "36"]);
  await headerCell(grid, "role").getByRole("button").click();
  await page.getByRole("menuitem", { name: "Remover ordenação" }).click();
  expect(await columnTexts(grid, "age", 2)).toEqual(["49", "48"]);
});

test("a column pins, resizes and moves", async ({ page }) => {
  const grid = await openSample(page);
  await headerCell(grid, "bio").getByRole("button").click();
  await page.getByRole("menuitem", { name: "Fixar à esquerda" }).click();
  await expect(headerCell(grid, "bio")).toHaveAttribute("data-pinned", "left");
  expect((await headerOrder(grid)).slice(0, 2)).toEqual(["select", "bio"]);
  await grid.evaluate((el) => (el.scrollLeft = 400));
  const pinnedBox = await headerCell(grid, "bio").boundingBox();
  const gridBox = await grid.boundingBox();
  expect(Math.round(pinnedBox!.x - gridBox!.x)).toBeLessThan(60);

  const handle = headerCell(grid, "name").getByRole("separator", { name: "Resize Name column" });
  await grid.evaluate((el) => (el.scrollLeft = 0));
  const before = (await headerCell(grid, "name").boundingBox())!.width;
  const at = (await handle.boundingBox())!;
  await page.mouse.move(at.x + 1, at.y + at.height / 2);
  await page.mouse.down();
  await page.mouse.move(at.x + 81, at.y + at.height / 2, { steps: 5 });
  await page.mouse.up();
  await expect.poll(async () => Math.round((await headerCell(grid, "name").boundingBox())!.width)).toBe(Math.round(before + 80));
  await expect.poll(async () => Math.round((await cell(grid, 0, "name").boundingBox())!.width)).toBe(Math.round(before + 80));

  // the 800 px grid shows Email and Age side by side only scrolled, clear of the pinned Bio
  await grid.evaluate((el) => (el.scrollLeft = 250));
  const from = (await headerCell(grid, "age").boundingBox())!;
  const to = (await headerCell(grid, "email").boundingBox())!;
  await page.mouse.move(from.x + 20, from.y + from.height / 2);
  await page.mouse.down();
  await page.mouse.move(from.x + 30, from.y + from.height / 2, { steps: 3 });
  await page.mouse.move(to.x + 10, to.y + to.height / 2, { steps: 10 });
  await page.mouse.up();
  await expect.poll(() => headerOrder(grid)).toEqual(["select", "bio", "name", "age", "email", "isActive", "website", "role", "joinDate"]);
});

test("the Age footer shows its sum and median", async ({ page }) => {
  const grid = await openSample(page);
  const footer = grid.locator('[data-slot="grid-summary-cell"][data-column-id="age"]');
  const choose = async (group: string, item: string) => {
    await footer.getByRole("button").click();
    await page.getByRole("menuitem", { name: group }).hover();
    await page.getByRole("menuitem", { name: item, exact: true }).click();
  };
  await choose("Mais opções", "Soma");
  // ages 20 to 49: (20 + 49) × 30 / 2
  await expect(footer).toHaveText(/Soma\s*1035/);
  await choose("Mais opções", "Mediana");
  await expect(footer).toHaveText(/Mediana\s*34\.50/);
});

test("Escape clears the selection, then ends the edit, then drops the focus", async ({ page }) => {
  const grid = await openSample(page);
  await cell(grid, 0, "name").click();
  await page.keyboard.press("Shift+ArrowDown");
  await expect(grid.locator('[data-slot="grid-cell"][data-selected]')).toHaveCount(2);
  await page.keyboard.press("Enter");
  await expect(cell(grid, 0, "name").locator("input")).toBeFocused();
  await page.keyboard.press("Escape");
  await expect(grid.locator('[data-slot="grid-cell"][data-selected]')).toHaveCount(0);
  await expect(cell(grid, 0, "name").locator("input")).toBeVisible();
  await page.keyboard.press("Escape");
  await expect(cell(grid, 0, "name").locator("input")).toHaveCount(0);
  await expect(cell(grid, 0, "name")).toBeFocused();
  await page.keyboard.press("Escape");
  await expect(cell(grid, 0, "name")).not.toHaveAttribute("data-focused");
  await expect(cell(grid, 0, "name")).not.toBeFocused();
});

test("the sort panel adds, turns and resets sorts, and opens from Ctrl+Shift+S", async ({ page }, info) => {
  const grid = await openSample(page);
  await page.keyboard.press("Control+Shift+S");
  const panel = page.locator('[data-slot="grid-sort-panel"]');
  await expect(panel).toContainText("Nenhuma ordenação aplicada");
  await panel.getByRole("button", { name: "Adicionar ordenação" }).click();
  await expect(panel).toContainText("Ordenar por");
  const entries = panel.locator('[data-slot="grid-sort-entry"]');
  await expect(entries.locator('[data-slot="grid-sort-column"]')).toHaveText(["Name"]);
  await entries.first().getByRole("combobox", { name: "Direção" }).click();
  await page.getByRole("option", { name: "Desc" }).click();
  await expect(headerCell(grid, "name")).toHaveAttribute("aria-sort", "descending");
  // names sort by their numbers
  expect(await columnTexts(grid, "name", 2)).toEqual(["Person 30", "Person 29"]);
  // a second entry takes the next column, which the picker can change
  await panel.getByRole("button", { name: "Adicionar ordenação" }).click();
  await entries.nth(1).locator('[data-slot="grid-sort-column"]').click();
  await page.getByPlaceholder("Procurar campos...").fill("Ag");
  await page.getByRole("option", { name: "Age" }).click();
  await expect(entries.locator('[data-slot="grid-sort-column"]')).toHaveText(["Name", "Age"]);
  await expect(page.locator('[data-slot="grid-sort-count"]')).toHaveText("2");
  await panel.screenshot({ path: info.outputPath("grid-sort-panel.png") });
  await entries.first().getByRole("button", { name: "Remover ordenação" }).click();
  await expect(entries.locator('[data-slot="grid-sort-column"]')).toHaveText(["Age"]);
  await panel.getByRole("button", { name: "Resetar ordenação" }).click();
  await expect(panel).toContainText("Nenhuma ordenação aplicada");
  await expect(page.locator('[data-slot="grid-sort-count"]')).toHaveCount(0);
});
