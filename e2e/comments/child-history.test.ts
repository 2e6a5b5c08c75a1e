// Subtasks in one tab, read in another in Chromium against the stand-in: the
// other tab's history of the task tells each subtask added and completed in
// the service's sentences as they happen, and the task's tile counts each
// open subtask once although the change reaches it twice (as the task's
// update and as its history entry).
import { randomUUID } from "node:crypto";
import { openTaskDetails } from "../support/task-details.js";
import { expect as baseExpect, test, type Locator, type Page } from "@playwright/test";
import { baseUrl, call, COMPANY, environmentOf, PRODUCT, resetStandIn, serviceColumns, signIn, signInTab } from "../board/board-kit";

test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const details = openTaskDetails;
const taskAddress = (uuid: string, tab?: string) => `${baseUrl()}/c/${COMPANY}/e/${PRODUCT}/k?task_id=${uuid}${tab ? `&tab=${tab}` : ""}`;
/** Opens the card's subtasks tab signed in as the session and adds a subtask by typing its title. */
async function addFirstSubtask(page: Page, session: Parameters<typeof signInTab>[1], uuid: string, title: string) {
  await signInTab(page, session);
  await page.goto(taskAddress(uuid, "subtasks"));
  const tab = details(page).locator('[data-slot="subtasks-tab"]');
  await tab.getByRole("button", { name: "Adicionar subtarefa" }).click();
  const titles = tab.locator('[data-slot="subtask-row"] input');
  await expect(titles.first()).toBeFocused();
  await page.keyboard.type(title);
  await page.keyboard.press("Enter");
  return { tab, titles };
}
const valuesOf = (fields: Locator) => fields.evaluateAll((nodes) => nodes.map((node) => (node as HTMLInputElement).value));
/** The titles of the card's open subtasks as the service holds them, sorted. */
const pendingTitles = async (token: string, cardId: number): Promise<string[]> =>
  (await call("GET", `/api/card/${cardId}/subtask?step=pending`, token)).subtasks.data.map((row: { title: string }) => row.title).sort();

test.beforeEach(async () => {
  await resetStandIn();
});

test("subtasks added and completed in one tab are told in the other tab's history and counted once on its tile", async ({ page, browser }) => {
  const session = await signIn();
  const board = await environmentOf(session.token, PRODUCT);
  const [first] = await serviceColumns(session.token, board.id);
  const uuid = randomUUID();
  const parent = await call("POST", "/api/card", session.token, { uuid, title: "Contrato novo", pipeline_id: first!.id, environment_id: board.id, top: true });

  // the other tab: the board with the task open on its history
  const otherContext = await browser.newContext();
  const other = await otherContext.newPage();
  await signInTab(other, session);
  await other.goto(taskAddress(uuid));
  const activity = details(other).locator('[data-slot="card-activity"]');
  await activity.getByRole("tab", { name: "Histórico de alterações" }).click();
  const entries = activity.locator('[data-slot="history-entry"]');
  await expect(entries.filter({ hasText: "Tarefa criada" })).toBeVisible();
  const counter = other.locator(`[data-card-uuid="${uuid}"]`).first().locator('[data-counter="subtasks"]');
  await expect(counter).toHaveCount(0);

  const { tab, titles } = await addFirstSubtask(page, session, uuid, "Revisar cláusulas");
  await tab.getByRole("button", { name: "Novo" }).click();
  await expect(titles.first()).toBeFocused();
  await page.keyboard.type("Colher assinaturas");
  await page.keyboard.press("Enter");
  await expect.poll(() => valuesOf(titles)).toEqual(["Colher assinaturas", "Revisar cláusulas"]);
  // The rows show their names at once, but a name goes out only once its row's
  // create has been answered: the other tab can be told from then on.
  await expect.poll(() => pendingTitles(session.token, parent.card_id)).toEqual(["Colher assinaturas", "Revisar cláusulas"]);

  await expect(entries.filter({ hasText: "Adicionou uma subtarefa: Revisar cláusulas" })).toBeVisible();
  await expect(entries.filter({ hasText: "Adicionou uma subtarefa: Colher assinaturas" })).toBeVisible();
  await expect(counter).toHaveAttribute("aria-label", "2 Subtarefas");

  const row = tab.locator('[data-slot="subtask-row"]').filter({ has: page.locator('input[value="Revisar cláusulas"]') });
  await row.getByRole("button", { name: "Pendente" }).click();
  await page.getByRole("menuitem", { name: "Concluída" }).click();
  await expect.poll(() => valuesOf(titles)).toEqual(["Colher assinaturas"]);
  await expect.poll(async () => (await call("GET", `/api/card/${uuid}`, session.token)).card.subtasks_count).toBe(1);

  await expect(entries.filter({ hasText: "Concluiu a subtarefa: Revisar cláusulas" })).toBeVisible();
  await expect(counter).toHaveAttribute("aria-label", "1 Subtarefa");
  await activity.screenshot({ path: "test-results/child-history-other-tab.png" });

  // the tab that made the changes reads them too
  await details(page).locator('[data-slot="card-activity"]').getByRole("tab", { name: "Histórico de alterações" }).click();
  await expect(details(page).locator('[data-slot="history-entry"]').filter({ hasText: "Concluiu a subtarefa: Revisar cláusulas" })).toBeVisible();
  // settled: no later delivery moved the count again
  await expect(counter).toHaveAttribute("aria-label", "1 Subtarefa");
  await otherContext.close();
});

test("a subtask still on its way to the service stays under its typed title when another person's subtask refreshes the list", async ({ page }) => {
  const session = await signIn();
  const board = await environmentOf(session.token, PRODUCT);
  const [first] = await serviceColumns(session.token, board.id);
  const uuid = randomUUID();
  const parent = await call("POST", "/api/card", session.token, { uuid, title: "Contrato novo", pipeline_id: first!.id, environment_id: board.id, top: true });

  // this tab's create is held until the list has been fetched without it
  let release = () => {};
  const held = new Promise<void>((resolve) => (release = resolve));
  await page.route(/\/api\/card$/, async (route) => {
    if (route.request().method() === "POST") await held;
    await route.continue();
  });
  const { tab, titles } = await addFirstSubtask(page, session, uuid, "Revisar cláusulas");

  const listed = page.waitForResponse((answer) => new RegExp(`/api/card/${parent.card_id}/subtask\\?`).test(answer.url()));
  await call("POST", "/api/card", session.token, { uuid: randomUUID(), title: "De outra pessoa", parent_card_id: parent.card_id, environment_id: board.id });
  await listed;
  await expect.poll(() => valuesOf(titles)).toEqual(["Revisar cláusulas", "De outra pessoa"]);

  release();
  await expect.poll(() => pendingTitles(session.token, parent.card_id)).toEqual(["De outra pessoa", "Revisar cláusulas"]);
  await expect.poll(() => valuesOf(titles)).toEqual(["Revisar cláusulas", "De outra pessoa"]);
});
