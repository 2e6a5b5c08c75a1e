// The board's columns and tiles in Chromium against the stand-in: a long
// column loads its next page once as it is scrolled and keeps it when a card is
// pushed into it, draws the cards pushed below it while it is watched at its
// end, a card added offline shows
// at once and takes its service ids once online, and a tile opens the card's
// details, where ArrowDown walks to the next card in the same tab.
import { randomUUID } from "node:crypto";
import { expect, test } from "@playwright/test";
import { openTaskDetails } from "../support/task-details.js";
import {
  baseUrl,
  boardPath,
  call,
  column,
  environmentListeners,
  environmentOf,
  openBoard,
  PRODUCT,
  requests,
  resetStandIn,
  serviceColumns,
  signIn,
  signInTab,
  tiles,
  titlesIn,
  type Session,
} from "./board-kit";

let session: Session;

test.beforeEach(async () => {
  await resetStandIn();
  session = await signIn();
});

test("scrolling a long column loads its next page once", async ({ page }) => {
  const made = await call("POST", "/api/__test/large-board", undefined, { columns: 2, cards: 60 });
  const [firstColumn] = made.column_ids as number[];
  await signInTab(page, session);
  await openBoard(page, made.environment.uuid);
  const col = column(page, "Etapa 1");
  await expect(tiles(col)).toHaveCount(8);
  // a fresh profile's first sync refetches the board and its columns, every loaded page again: it is in
  // before the scroll, so that the page asked twice here could only be the scroll's
  await page.waitForLoadState("networkidle");

  const pageRequests = async (n: number) =>
    (await requests(`/api/pipeline/cards/${firstColumn}`)).filter((r) => new URL(r.path, baseUrl()).searchParams.get("nextPage") === String(n));
  const body = col.locator('[data-slot="column-body"]');
  // a few scroll events past 60 % while the page loads: one request for it
  for (let i = 0; i < 4; i++) await body.evaluate((el) => el.scrollTo({ top: el.scrollHeight }));
  await expect.poll(async () => (await pageRequests(2)).length).toBe(1);
  await expect(col.locator('[data-slot="column-count"]').first()).toHaveText("30");
  await page.waitForLoadState("networkidle");
  for (let i = 0; i < 2; i++) await body.evaluate((el) => el.scrollTo({ top: el.scrollHeight / 2 }));
  expect(await pageRequests(2)).toHaveLength(1);
  await body.evaluate((el) => el.scrollTo({ top: 0 }));
  await expect.poll(async () => (await titlesIn(col)).slice(0, 3)).toEqual(["Tarefa 1", "Tarefa 3", "Tarefa 5"]);
});

test("a card pushed into a column that loaded its next page keeps the cards loaded past the first", async ({ page }) => {
  const made = await call("POST", "/api/__test/large-board", undefined, { columns: 2, cards: 60 });
  const [firstColumn] = made.column_ids as number[];
  await signInTab(page, session);
  await openBoard(page, made.environment.uuid);
  const col = column(page, "Etapa 1");
  const body = col.locator('[data-slot="column-body"]');
  const last = col.locator('[data-slot="tile-title"]', { hasText: /^Tarefa 59$/ });
  await expect(async () => {
    await body.evaluate((el) => el.scrollTo({ top: el.scrollHeight }));
    await expect(last).toBeVisible({ timeout: 1_000 });
  }).toPass();
  const board = await environmentOf(session.token, made.environment.uuid);
  await expect.poll(() => environmentListeners(board), { timeout: 15_000 }).toBeGreaterThan(0);

  await call("POST", "/api/card", session.token, { uuid: randomUUID(), title: "Chegou agora", pipeline_id: firstColumn, environment_id: board.id, top: true });
  await expect(col.locator('[data-slot="column-count"]').first()).toHaveText("31");
  await body.evaluate((el) => el.scrollTo({ top: 0 }));
  await expect(col.locator('[data-slot="tile-title"]', { hasText: /^Chegou agora$/ })).toBeVisible();
  await body.evaluate((el) => el.scrollTo({ top: el.scrollHeight }));
  await expect(last).toBeVisible();
});

test("cards pushed below a long column watched at its end are drawn before it scrolls to them", async ({ page }, info) => {
  const made = await call("POST", "/api/__test/large-board", undefined, { columns: 1, cards: 0 });
  const [firstColumn] = made.column_ids as number[];
  await signInTab(page, session);
  // an empty column: the board is drawn when its column is
  await page.goto(`${baseUrl()}${boardPath(made.environment.uuid)}`);
  const col = column(page, "Etapa 1");
  await expect(col).toBeVisible({ timeout: 30_000 });
  const board = await environmentOf(session.token, made.environment.uuid);
  await expect.poll(() => environmentListeners(board), { timeout: 15_000 }).toBeGreaterThan(0);
  const body = col.locator('[data-slot="column-body"]');
  const push = async (from: number, to: number) => {
    for (let n = from; n <= to; n++) {
      await call("POST", "/api/card", session.token, { uuid: randomUUID(), title: `Chegada ${n}`, pipeline_id: firstColumn, environment_id: board.id, top: false });
    }
    await expect(col.locator('[data-slot="column-count"]').first()).toHaveText(String(to));
  };
  const titled = (n: number) => col.locator('[data-slot="tile-title"]', { hasText: new RegExp(`^Chegada ${n}$`) });

  await push(1, 16);
  await expect(async () => {
    await body.evaluate((el) => el.scrollTo({ top: el.scrollHeight }));
    await expect(titled(16)).toBeInViewport({ timeout: 1_000 });
  }).toPass();
  const stoodAt = await body.evaluate((el) => el.scrollTop);

  await push(17, 26);
  // the column has not moved: the new end is drawn below the part in view, ready for the scroll down
  await expect(titled(26)).toBeAttached();
  await expect(titled(26)).not.toBeInViewport();
  expect(await body.evaluate((el) => el.scrollTop)).toBe(stoodAt);
  await body.evaluate((el) => el.scrollTo({ top: el.scrollHeight }));
  await expect(titled(26)).toBeInViewport();
  await expect(titled(16)).not.toBeInViewport();
  await page.screenshot({ path: info.outputPath("board-column-pushed-end.png") });
});

test("a card added offline shows at once and takes its service ids once online", async ({ page, context }, info) => {
  test.setTimeout(90_000);
  const environment = await environmentOf(session.token, PRODUCT);
  const [first] = await serviceColumns(session.token, environment.id);
  await signInTab(page, session);
  await openBoard(page, environment.uuid);
  await page.waitForLoadState("networkidle");
  const col = column(page, first!.name);

  await context.setOffline(true);
  await col.locator('[data-slot="column-header"]').getByRole("button", { name: "Adicionar novo" }).click();
  const input = col.getByRole("textbox", { name: "Digite a tarefa" });
  await input.fill("Feita sem rede no quadro");
  await input.press("Enter");
  await expect(tiles(col).filter({ hasText: "Feita sem rede no quadro" })).toHaveCount(1);
  expect(await requests("/api/card")).toEqual([]);
  await page.screenshot({ path: info.outputPath("board-quick-add-offline.png") });

  await context.setOffline(false);
  await page.evaluate(() => window.dispatchEvent(new Event("online")));
  await expect
    .poll(async () => (await requests("/api/card")).filter((r) => r.method === "POST" && r.status === 201).length, { timeout: 60_000 })
    .toBe(1);
  const created = (await requests("/api/card")).find((r) => r.method === "POST")!;
  const { card } = await call("GET", `/api/card/${String(created.body!.uuid)}`, session.token);
  // the tile now carries the service's ids: it can be dragged and opened like any other
  await expect(tiles(col).filter({ hasText: "Feita sem rede no quadro" })).toHaveCount(1);
  await tiles(col).filter({ hasText: "Feita sem rede no quadro" }).click();
  await expect(page).toHaveURL(new RegExp(`task_id=${card.uuid}`));
});

test("a tile opens the card's details; ArrowDown opens the next card and keeps the tab", async ({ page }, info) => {
  const environment = await environmentOf(session.token, PRODUCT);
  const columns = await serviceColumns(session.token, environment.id);
  const full = columns.find((c) => c.titles.length >= 2)!;
  await signInTab(page, session);
  await page.goto(`${baseUrl()}${boardPath(environment.uuid)}`);
  const col = column(page, full.name);
  await tiles(col).first().click();
  await expect(page).toHaveURL(/task_id=/);
  const firstTask = new URL(page.url()).searchParams.get("task_id");
  const sheet = openTaskDetails(page);
  await expect(sheet).toBeVisible();
  await sheet.getByRole("tab", { name: /Subtarefas/ }).click();
  await page.keyboard.press("ArrowDown");
  await expect.poll(() => new URL(page.url()).searchParams.get("task_id")).not.toBe(firstTask);
  await expect(sheet.getByRole("tab", { name: /Subtarefas/ })).toHaveAttribute("aria-selected", "true");
  await page.screenshot({ path: info.outputPath("board-details-open.png") });
});
