// Bulk actions over the list's selected rows in Chromium against the stand-in:
// three rows set to "Concluída" in one job, and a job the stand-in partly
// refuses leaves exactly the refused row selected; a change shows on the rows
// before the job answers and goes back when refused; "Selecionar todos os"
// takes the whole column.
import { expect, test, type Page } from "@playwright/test";
import { call, serviceColumns, signInTab, type Session } from "../board/board-kit";
import { cellOf, freshSession, openList, rowTitled, section, tickRow } from "./list-kit";

let session: Session;

test.beforeEach(async () => {
  session = await freshSession();
  await call("DELETE", "/api/__test/bulk-refusals");
});

test.afterEach(async () => {
  await call("DELETE", "/api/__test/bulk-refusals");
  await call("DELETE", "/api/__test/route-delays");
});

const cardOf = async (cardId: number) => (await call("GET", `/api/card/get-with-relatition/${cardId}`, session.token)).card;

/**
 * Three of the four cards of a board of their own, selected in its list: a
 * list of one short column is drawn and answers its jobs at once, where the
 * demo product's long columns took most of a test's time on a loaded machine.
 */
async function selectThree(page: Page) {
  const made = await call("POST", "/api/__test/large-board", undefined, { columns: 1, cards: 4 });
  const [only] = await serviceColumns(session.token, made.environment.id);
  const chosen = only!.links.slice(0, 3);
  await signInTab(page, session);
  await openList(page, made.environment.uuid);
  const table = section(page, only!.name);
  for (const link of chosen) {
    await tickRow(rowTitled(table, link.title));
  }
  const bar = table.locator('[data-slot="bulk-actions-bar"]');
  await expect(bar).toBeVisible();
  return { table, bar, chosen };
}

async function complete(page: Page, bar: ReturnType<Page["locator"]>) {
  await bar.getByRole("button", { name: "Status" }).click();
  await page.getByRole("menuitem", { name: "Concluída" }).click();
}

test('three selected rows set to "Concluída" in one job', async ({ page }, info) => {
  const { bar, chosen } = await selectThree(page);
  await page.screenshot({ path: info.outputPath("list-bulk-selection.png") });
  await complete(page, bar);
  // the job ends by push; the lists refetched after it come first
  await expect(page.getByText("Status atualizado em 3 itens!")).toBeVisible({ timeout: 15_000 });
  for (const link of chosen) expect((await cardOf(link.card_id)).date_conclusion).not.toBeNull();
  // all went through: nothing stays selected
  await expect(bar).toHaveCount(0);
});

test("a row the service skips as no_permission stays selected under the partial toast", async ({ page }, info) => {
  const { table, bar, chosen } = await selectThree(page);
  const refused = chosen[1]!;
  await call("POST", "/api/__test/bulk-refusals", undefined, { card_ids: [refused.card_id] });
  await complete(page, bar);
  await expect(page.getByText("Atualização parcial de status")).toBeVisible({ timeout: 15_000 });
  await page.screenshot({ path: info.outputPath("list-bulk-partial.png") });
  expect((await cardOf(refused.card_id)).date_conclusion).toBeNull();
  const selected = table.locator('[data-slot="grid-row"][aria-selected="true"]');
  await expect(selected).toHaveCount(1);
  await expect(selected.locator('[data-slot="list-row-title"]')).toHaveText(refused.title);
  await expect(bar).toBeVisible();
});

const priorityOf = (row: ReturnType<Page["locator"]>) => cellOf(row, "priority").locator('[data-slot="list-priority-cell"]');

async function setPriority(page: Page, bar: ReturnType<Page["locator"]>, word: string) {
  await bar.getByRole("button", { name: "Prioridade" }).click();
  await page.getByRole("menuitem", { name: word }).click();
}

test("a bulk priority change shows on the rows before the service has answered", async ({ page }, info) => {
  // the job is held for 10 s on top of the list's start-up, which alone takes most of the default on 2 busy cores
  test.setTimeout(90_000);
  const { table, bar, chosen } = await selectThree(page);
  await call("POST", "/api/__test/route-delays", undefined, { method: "PUT", path: "/api/card/bulk-priority", ms: 10_000 });
  await setPriority(page, bar, "Urgente");
  for (const link of chosen) await expect(priorityOf(rowTitled(table, link.title))).toHaveText("Urgente");
  await page.screenshot({ path: info.outputPath("list-bulk-optimistic.png") });
  // the request is still held: the service has not changed a card yet
  for (const link of chosen) expect((await cardOf(link.card_id)).priority).not.toBe("Urgente");
  await expect(page.getByText("Prioridade atualizada em 3 itens!")).toBeVisible({ timeout: 30_000 });
  for (const link of chosen) await expect(priorityOf(rowTitled(table, link.title))).toHaveText("Urgente");
});

test("a refused bulk job puts the rows back as they were", async ({ page }) => {
  const { table, bar, chosen } = await selectThree(page);
  const before = await Promise.all(chosen.map((link) => priorityOf(rowTitled(table, link.title)).innerText()));
  // refused after a hold, so that the rows are seen changed first
  await call("POST", "/api/__test/route-delays", undefined, { method: "PUT", path: "/api/card/bulk-priority", ms: 5_000, status: 422 });
  await setPriority(page, bar, "Urgente");
  for (const link of chosen) await expect(priorityOf(rowTitled(table, link.title))).toHaveText("Urgente");
  await expect(page.getByText("Erro ao atualizar prioridade.")).toBeVisible({ timeout: 15_000 });
  for (const [i, link] of chosen.entries()) await expect(priorityOf(rowTitled(table, link.title))).toHaveText(before[i]!);
});

test('"Selecionar todos os" acts on every card of the column, loaded or not', async ({ page }) => {
  const made = await call("POST", "/api/__test/large-board", undefined, { columns: 1, cards: 30 });
  await signInTab(page, session);
  await openList(page, made.environment.uuid);
  const table = section(page, "Etapa 1");
  const first = table.locator('[data-slot="grid-row"][data-card-id]').first();
  await tickRow(first);
  const bar = table.locator('[data-slot="bulk-actions-bar"]');
  await bar.getByRole("button", { name: "Selecionar todos os 30" }).click();
  await expect(bar.locator('[data-slot="bulk-count"]')).toHaveText("30 Itens selecionados");
  const sent = page.waitForRequest((r) => new URL(r.url()).pathname === "/api/card/bulk-priority");
  await setPriority(page, bar, "Baixa");
  const body = (await sent).postDataJSON();
  expect(body).toMatchObject({ pipeline_id: made.column_ids[0], priority: "Baixa" });
  expect(body.card_ids).toBeUndefined();
  await expect(page.getByText("Prioridade atualizada em 30 itens!")).toBeVisible({ timeout: 15_000 });
  const board = await call("GET", `/api/environment/${made.environment.id}/board?per_page=100`, session.token);
  const priorities = (board.pipelines[0].cards.data as { card: { priority: string } }[]).map((e) => e.card.priority);
  expect(priorities).toEqual(Array(30).fill("Baixa"));
});
