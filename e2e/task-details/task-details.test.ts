// Task details and task creation in Chromium against the stand-in: a card
// opened from the address, stepping to the next card with the arrow key on
// the same tab, an unknown card, the modal layout, and the creation dialog's
// "Criar e abrir" online and offline.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { companyApi, useDemoSession, type DemoSession } from "../support/demo-session";
import { animationsSettled } from "../support/animations.js";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const card = (n: number) => `3c4d5e6f-${String(n).padStart(4, "0")}-4c00-8c00-${String(n).padStart(12, "0")}`;
const UNKNOWN = "3c4d5e6f-9999-4c00-8c00-000000009999";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

type Session = DemoSession;

const api = companyApi;
const signedIn = (page: Page): Promise<Session> => useDemoSession(page, "owner@demo.vorn.test", { everyLoad: true, debug: true });

const sheet = (page: Page) => page.locator('[data-slot="task-details-sheet"] [data-slot="task-details"]');
const modal = (page: Page) => page.locator('[data-slot="task-details-modal"] [data-slot="task-details"]');
const query = (page: Page, name: string) => new URL(page.url()).searchParams.get(name);

/** The card shown right below `uuid` on the product board: its column's next card, in the board's first pages. */
async function cardBelow(token: string, uuid: string): Promise<{ uuid: string; title: string }> {
  const environment = (await api("GET", `/environment/${PRODUCT}/uuid`, token)).body.environment as { id: number };
  const board = (await api("GET", `/environment/${environment.id}/board?per_page=8&order=asc&sort_by=sort`, token)).body as {
    pipelines: { sort: number; hide: number; cards: { data: { card: { uuid: string; title: string } }[] } }[];
  };
  const shown = [...board.pipelines].filter((column) => Number(column.hide) !== 1).sort((a, b) => a.sort - b.sort);
  const order = shown.flatMap((column) => column.cards.data.map((entry) => entry.card));
  const below = order[order.findIndex((entry) => entry.uuid === uuid) + 1];
  if (!below) throw new Error(`no card below ${uuid} on the board`);
  return below;
}

test.beforeEach(async () => {
  await api("POST", "/__test/reset");
});

test("a card opened by task_id, the next one by ArrowDown on the same tab, and an unknown one", async ({ page }) => {
  const session = await signedIn(page);
  const title = (await api("GET", `/card/${card(1)}`, session.token)).body.card.title as string;

  await page.goto(`/c/${COMPANY}/e/${PRODUCT}/k?task_id=${card(1)}`);
  await expect(sheet(page).locator('[data-slot="task-details-title"]')).toHaveText(title);
  await expect(sheet(page)).toHaveAttribute("data-card-uuid", card(1));
  await expect(sheet(page).locator('[data-slot="card-body"]')).toContainText("Pendente");
  await animationsSettled(page);
  await page.screenshot({ path: "test-results/task-details-sheet.png" });

  await sheet(page).getByRole("tab", { name: "Checklists" }).click();
  await expect.poll(() => query(page, "tab")).toBe("checklists");

  // the next card is the one below it on the board, which registers the cards it shows
  const next = await cardBelow(session.token, card(1));
  await expect(page.locator(`[data-card-uuid="${next.uuid}"]`).first()).toBeVisible();
  await expect(sheet(page).getByRole("button", { name: "Avançar" })).toBeEnabled();

  await page.locator("body").press("ArrowDown");
  await expect(sheet(page).locator('[data-slot="task-details-title"]')).toHaveText(next.title);
  await expect.poll(() => query(page, "task_id")).toBe(next.uuid);
  expect(query(page, "tab")).toBe("checklists");
  await expect(sheet(page).getByRole("tab", { name: "Checklists" })).toHaveAttribute("aria-selected", "true");

  // typing keeps its arrow keys
  await sheet(page).locator('[data-slot="task-details-title"]').click();
  await sheet(page).getByRole("textbox", { name: "Nome da tarefa" }).press("ArrowDown");
  await expect.poll(() => query(page, "task_id")).toBe(next.uuid);
  await sheet(page).getByRole("textbox", { name: "Nome da tarefa" }).press("Escape");

  // the remembered tab: card 1 was last shown on "Checklists"
  await page.goto(`/c/${COMPANY}/e/${PRODUCT}/k`);
  await page.waitForFunction(() => (window as any).vornDb?.taskDetails !== undefined);
  await page.evaluate((uuid) => (window as any).vornDb.taskDetails.openTask(uuid), card(1));
  await expect.poll(() => query(page, "tab")).toBe("checklists");

  await page.goto(`/c/${COMPANY}/e/${PRODUCT}/k?task_id=${UNKNOWN}`);
  await expect(page.getByText("Tarefa não encontrada.")).toBeVisible();
  await expect.poll(() => query(page, "task_id")).toBeNull();
  await expect(sheet(page)).toHaveCount(0);
});

test("the modal layout of the company preference", async ({ page }) => {
  const session = await signedIn(page);
  expect((await api("PUT", "/enterprise/preferences", session.token, { my_tasks_style: { card_painel_size: "modal" } })).status).toBe(200);
  const title = (await api("GET", `/card/${card(2)}`, session.token)).body.card.title as string;
  await page.goto(`/c/${COMPANY}/my-tasks/list?task_id=${card(2)}`);
  await expect(modal(page).locator('[data-slot="task-details-title"]')).toHaveText(title);
  await expect(sheet(page)).toHaveCount(0);
  await animationsSettled(page);
  await page.screenshot({ path: "test-results/task-details-modal.png" });
  await modal(page).getByRole("button", { name: "Fechar" }).click();
  await expect.poll(() => query(page, "task_id")).toBeNull();
  await expect(modal(page)).toHaveCount(0);
});

/**
 * The frame listens for its shortcuts once it is on screen, which can be after
 * the network goes quiet (the local database still loading): wait for it as a
 * person would before pressing a key.
 */
async function frameShown(page: Page, content: string) {
  await expect(page.locator('[data-slot="app-top-bar"]')).toBeVisible();
  await expect(page.locator(content).first()).toBeVisible();
}

async function fillCreateDialog(page: Page, title: string) {
  await frameShown(page, '[data-slot="board-column"]');
  await page.keyboard.press("Control+n");
  const dialog = page.locator('[data-slot="create-task-dialog"]');
  await expect(dialog.getByRole("heading", { name: "Criar nova tarefa" })).toBeVisible();
  await expect(dialog.locator('[data-slot="locked-environment"]')).toHaveText("Produto");
  await expect(dialog.getByRole("combobox", { name: "Pipeline" })).toContainText("Backlog");
  await dialog.getByRole("textbox", { name: "Nome da tarefa" }).fill(title);
  return dialog;
}

test("Criar e abrir creates the card in the chosen column and opens it", async ({ page }) => {
  const session = await signedIn(page);
  await page.goto(`/c/${COMPANY}/e/${PRODUCT}/k`);
  await page.waitForLoadState("networkidle");
  const dialog = await fillCreateDialog(page, "Tarefa do diálogo");
  await animationsSettled(page);
  await page.screenshot({ path: "test-results/create-task-dialog.png" });
  await dialog.getByRole("button", { name: "Criar e abrir" }).click();

  // the toast lasts a few seconds, which a loaded machine can spend opening the card: both are awaited at once
  await Promise.all([
    expect(sheet(page).locator('[data-slot="task-details-title"]')).toHaveText("Tarefa do diálogo"),
    expect(page.getByText("Tarefa criada com sucesso!")).toBeVisible(),
  ]);
  const uuid = query(page, "task_id")!;
  const created = (await api("GET", `/card/${uuid}`, session.token)).body.card;
  expect(created).toMatchObject({ title: "Tarefa do diálogo", date_conclusion: null });
  const boards = (await api("GET", "/environment/pipeline", session.token)).body.environment as { uuid: string; pipelines: { id: number; name: string }[] }[];
  const backlog = boards.find((b) => b.uuid === PRODUCT)!.pipelines.find((p) => p.name === "Backlog")!;
  expect(created.card_pivots.map((p: { pipeline_id: number }) => p.pipeline_id)).toEqual([backlog.id]);
  await expect(sheet(page)).toHaveAttribute("data-card-id", String(created.id));
});

test("a card created offline opens at once and takes its real id once online", async ({ page, context }) => {
  const session = await signedIn(page);
  await page.goto(`/c/${COMPANY}/e/${PRODUCT}/k`);
  await page.waitForLoadState("networkidle");
  await page.waitForFunction(() => (window as any).vornDb !== undefined);
  // Installed for offline use: the service worker answers the page's modules from its next load on.
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.reload();
  await expect.poll(() => page.evaluate(() => navigator.serviceWorker.controller !== null)).toBe(true);
  await frameShown(page, '[data-slot="board-column"]');

  await context.setOffline(true);
  const dialog = await fillCreateDialog(page, "Feita sem rede");
  await dialog.getByRole("button", { name: "Criar e abrir" }).click();
  await expect(sheet(page).locator('[data-slot="task-details-title"]')).toHaveText("Feita sem rede");
  const uuid = query(page, "task_id")!;
  const temporary = Number(await sheet(page).getAttribute("data-card-id"));
  expect(Number.isInteger(temporary)).toBe(false);
  expect((await api("GET", `/card/${uuid}`, session.token)).status).toBe(404);

  await context.setOffline(false);
  await page.evaluate(() => window.dispatchEvent(new Event("online")));
  await expect
    .poll(async () => (await api("GET", `/card/${uuid}`, session.token)).body?.card?.id ?? null, { timeout: 30_000 })
    .toEqual(expect.any(Number));
  const real = (await api("GET", `/card/${uuid}`, session.token)).body.card.id as number;
  await expect(sheet(page)).toHaveAttribute("data-card-id", String(real));
  await expect(sheet(page).locator('[data-slot="task-details-title"]')).toHaveText("Feita sem rede");
  await expect(page.getByText("Tarefa não encontrada.")).toHaveCount(0);
});

test("the full layout: a page of its own under the card's environment, and back to the board on close", async ({ page }) => {
  const session = await signedIn(page);
  const title = (await api("GET", `/card/${card(1)}`, session.token)).body.card.title as string;
  // a link without the environment moves under the card's environment
  await page.goto(`/c/${COMPANY}/t/${card(1)}/card`);
  await expect.poll(() => new URL(page.url()).pathname).toBe(`/c/${COMPANY}/e/${PRODUCT}/t/${card(1)}/card`);
  await expect(page.locator('[data-slot="task-details-page"] [data-slot="task-details-title"]')).toHaveText(title);

  await page.goto(`/c/${COMPANY}/e/${PRODUCT}/k?board_search=x`);
  await page.waitForFunction(() => (window as any).vornDb?.taskDetails !== undefined);
  await page.evaluate((uuid) => (window as any).vornDb.taskDetails.openTask(uuid, undefined, "full"), card(1));
  await expect.poll(() => new URL(page.url()).pathname).toBe(`/c/${COMPANY}/t/${card(1)}/card`);
  const full = page.locator('[data-slot="task-details-page"]');
  await expect(full.locator('[data-slot="task-details-title"]')).toHaveText(title);
  await expect(sheet(page)).toHaveCount(0);
  await full.getByRole("button", { name: "Fechar" }).click();
  await expect.poll(() => `${new URL(page.url()).pathname}${new URL(page.url()).search}`).toBe(`/c/${COMPANY}/e/${PRODUCT}/k?board_search=x`);
});

test("off environments the dialog makes a subtask of a task picked by search", async ({ page }) => {
  const session = await signedIn(page);
  const parent = (await api("GET", `/card/${card(1)}`, session.token)).body.card as { id: number; title: string };
  await page.goto(`/c/${COMPANY}/my-tasks/list`);
  await page.waitForLoadState("networkidle");
  await frameShown(page, '[data-slot="sidebar-layout"] main');
  await page.keyboard.press("Control+n");
  const dialog = page.locator('[data-slot="create-task-dialog"]');
  await dialog.getByRole("combobox", { name: "Selecione para onde você quer mover" }).click();
  await page.getByPlaceholder("Pesquise...").fill(parent.title.slice(0, 12));
  await page.getByRole("option", { name: parent.title }).click();
  await dialog.getByRole("textbox", { name: "Nome da tarefa" }).fill("Subtarefa do diálogo");
  await animationsSettled(page);
  await page.screenshot({ path: "test-results/create-subtask-dialog.png" });
  await dialog.getByRole("button", { name: "Adicionar Subtarefa" }).click();
  await expect(page.getByText("Tarefa criada com sucesso!")).toBeVisible();
  const found = (await api("GET", `/card/all-card/${(await api("GET", `/enterprise/${COMPANY}/uuid`, session.token)).body.enterprise.id}?search=${encodeURIComponent("Subtarefa do diálogo")}`, session.token)).body.card.data;
  expect(found).toHaveLength(1);
  expect(found[0]).toMatchObject({ parent_card_id: parent.id, title: "Subtarefa do diálogo" });
});
