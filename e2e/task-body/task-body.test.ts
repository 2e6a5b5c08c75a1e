// Inside a task, in Chromium against the stand-in: the title edited in place
// (a cleared title comes back and sends nothing), priority and due date set
// in the properties panel and shown by the tile after a reload, a deleted
// card's banner with "Desfazer exclusão", and the home column changed from
// the placement pill. Pictures of the frame in its three layouts.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { openTaskDetails } from "../support/task-details.js";
import { baseUrl, boardPath, call, column, COMPANY, environmentOf, openBoard, PRODUCT, requests, resetStandIn, serviceColumns, signIn, signInTab, tiles } from "../board/board-kit";
import { plainDueDay } from "../support/due-day.js";
import { animationsSettled } from "../support/animations.js";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

// A frame left for another layout stays in the page (closed) while it slides away: only the open one counts.
const details = openTaskDetails;
const panel = (page: Page) => details(page).locator('[data-slot="card-body"]');

test.beforeEach(async () => {
  await resetStandIn();
});

/** The board's first column with its first card, opened from its tile. */
async function openFirstCard(page: Page) {
  const session = await signIn();
  await signInTab(page, session);
  const board = await environmentOf(session.token, PRODUCT);
  const [first, second] = await serviceColumns(session.token, board.id);
  await openBoard(page, PRODUCT);
  const title = first!.titles[0]!;
  await tiles(column(page, first!.name)).filter({ hasText: title }).first().locator('[data-slot="tile-title"]').click();
  await expect(details(page).locator('[data-slot="task-details-title"]')).toHaveText(title);
  await expect(panel(page)).toBeVisible();
  const link = first!.links[0]!;
  return { session, board, first: first!, second: second!, title, cardId: link.card_id };
}

test("the title is renamed in place; cleared, it comes back and nothing is sent", async ({ page }) => {
  const { session, cardId } = await openFirstCard(page);
  const title = details(page).locator('[data-slot="task-details-title"]');

  await title.click();
  const box = details(page).getByRole("textbox", { name: "Nome da tarefa" });
  await box.fill("Jornada de cadastro revista");
  await box.press("Enter");
  await expect(title).toHaveText("Jornada de cadastro revista");
  const savedTitle = async () => (await call("GET", `/api/card/get-with-relatition/${cardId}`, session.token)).card.title;
  await expect.poll(savedTitle).toBe("Jornada de cadastro revista");
  const puts = async () => (await requests(`/api/card/${cardId}`)).filter((r) => r.method === "PUT").map((r) => r.body);
  expect(await puts()).toEqual([{ title: "Jornada de cadastro revista" }]);

  await call("DELETE", "/api/__test/card-requests");
  await title.click();
  await box.fill("   ");
  await box.blur();
  await expect(title).toHaveText("Jornada de cadastro revista");
  // the next rename travels on the same chain as anything the cleared title could have sent
  await title.click();
  await box.fill("Jornada final");
  await box.blur();
  await expect.poll(savedTitle).toBe("Jornada final");
  expect(await puts()).toEqual([{ title: "Jornada final" }]);
});

test("priority and due date set in the panel reach the tile and stay after a reload", async ({ page }) => {
  const { session, cardId, title } = await openFirstCard(page);
  await panel(page).getByRole("button", { name: "Prioridade" }).click();
  await page.getByRole("option", { name: "Urgente" }).click();
  await expect(panel(page).locator('[data-slot="priority-chip-value"]')).toHaveText("Urgente");

  await panel(page).getByRole("button", { name: "Prazo" }).click();
  const dueDay = plainDueDay();
  const picker = page.locator('[data-radix-popper-content-wrapper]').last();
  await picker.locator("button[data-day]").filter({ hasText: new RegExp(`^${Number(dueDay)}$`) }).first().click();
  await expect(panel(page).locator('[data-slot="due-date-chip-value"]')).toContainText(`${dueDay}/`);
  await page.keyboard.press("Escape");
  const saved = async () => (await call("GET", `/api/card/get-with-relatition/${cardId}`, session.token)).card;
  await expect.poll(async () => (await saved()).due_date).toMatch(new RegExp(`-${dueDay} `));
  expect((await saved()).priority).toBe("Urgente");
  // each save sent its own field only
  const bodies = (await requests(`/api/card/${cardId}`)).filter((r) => r.method === "PUT").map((r) => Object.keys(r.body ?? {}));
  expect(bodies).toEqual([["priority"], ["due_date"]]);

  await page.goto(`${baseUrl()}${boardPath(PRODUCT)}`);
  const tile = page.locator('[data-slot="card-tile"]').filter({ hasText: title }).first();
  await expect(tile.locator('[data-slot="tile-priority"]')).toHaveText("Urgente");
  await expect(tile.locator('[data-slot="tile-due-date"]')).toContainText(dueDay);
});

test("a deleted card opens read only under its banner, and Desfazer exclusão brings it back", async ({ page }) => {
  const { session, cardId, title } = await openFirstCard(page);
  const uuid = new URL(page.url()).searchParams.get("task_id")!;
  await details(page).getByRole("button", { name: "Ações" }).click();
  await page.getByRole("menuitem", { name: "Excluir" }).click();
  // a move to the trash: the card's name in the title, no word of permanence
  await expect(page.getByRole("alertdialog").getByRole("heading")).toHaveText(`Excluir "${title}"?`);
  await page.getByRole("alertdialog").getByRole("button", { name: "Excluir" }).click();
  await expect(details(page)).toHaveCount(0);
  await expect(page.locator('[data-slot="card-tile"]').filter({ hasText: title })).toHaveCount(0);
  await expect.poll(async () => (await call("GET", `/api/card/${uuid}`, session.token)).card.deleted_at).not.toBeNull();

  await page.goto(`${baseUrl()}${boardPath(PRODUCT)}?task_id=${uuid}`);
  const banner = details(page).locator('[data-slot="deleted-card-banner"]');
  await expect(banner).toContainText("Esta tarefa foi excluída");
  await animationsSettled(page);
  await page.screenshot({ path: "test-results/task-body-deleted-banner.png" });
  await banner.getByRole("button", { name: "Desfazer exclusão" }).click();
  await expect(page.getByText("Tarefa restaurada com sucesso")).toBeVisible();
  await expect(details(page)).toHaveCount(0);
  expect((await call("GET", `/api/card/get-with-relatition/${cardId}`, session.token)).card.deleted_at).toBeNull();
  await expect(page.locator('[data-slot="card-tile"]').filter({ hasText: title }).first()).toBeVisible();
});

test("the home column changes from the placement pill, and the board follows", async ({ page }) => {
  const { session, board, first, second, title, cardId } = await openFirstCard(page);
  const home = panel(page).locator('[data-slot="card-placement"][data-mode="environment"]');
  await home.getByRole("button", { name: `Coluna: ${first.name}` }).click();
  await page.getByRole("menuitem", { name: second.name }).click();
  await expect(page.getByText("Coluna atualizada com sucesso!")).toBeVisible();
  await expect(home.getByRole("button", { name: `Coluna: ${second.name}` })).toBeVisible();
  const columns = await serviceColumns(session.token, board.id);
  expect(columns.find((c) => c.id === second.id)!.links.some((l) => l.card_id === cardId)).toBe(true);
  expect(columns.find((c) => c.id === first.id)!.links.some((l) => l.card_id === cardId)).toBe(false);
  await page.keyboard.press("Escape");
  await expect(tiles(column(page, second.name)).filter({ hasText: title }).first()).toBeVisible();
});

test("the frame in its three layouts", async ({ page }) => {
  await page.setViewportSize({ width: 1400, height: 860 });
  const { title } = await openFirstCard(page);
  for (const [mode, label, frame] of [
    ["sidebar", "Barra lateral", "task-details-sheet"],
    ["modal", "Modal", "task-details-modal"],
    ["full", "Página inteira", null],
  ] as const) {
    if (mode !== "sidebar") {
      await details(page).getByRole("button", { name: "Layout" }).click();
      await page.getByRole("menuitemradio", { name: label }).click();
    }
    if (frame) await expect(page.locator(`[data-slot="${frame}"] [data-slot="task-details"]`)).toBeVisible();
    else await expect.poll(() => new URL(page.url()).pathname).toMatch(/\/t\/[^/]+\/card$/);
    await expect(details(page).locator('[data-slot="task-details-title"]')).toHaveText(title);
    await expect(panel(page)).toBeVisible();
    await animationsSettled(page);
    await page.screenshot({ path: `test-results/task-body-${mode}.png` });
  }
  // back from the full page: the board again, with the card open over it
  await details(page).getByRole("button", { name: "Layout" }).click();
  await page.getByRole("menuitemradio", { name: "Barra lateral" }).click();
  await expect.poll(() => new URL(page.url()).pathname).toBe(`/c/${COMPANY}/e/${PRODUCT}/k`);
  await expect(page.locator('[data-slot="task-details-sheet"] [data-slot="task-details"]')).toBeVisible();
});
