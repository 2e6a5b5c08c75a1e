// A private task (on no board) in Chromium against the stand-in: its creator
// opens its details by address, renames it and sets its due date, and finds
// both after a reload; a person of the company with no role on it finds no task there.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callAs, standInBase, useDemoSession } from "../support/demo-session.js";
import { plainDueDay } from "../support/due-day.js";
import { animationsSettled } from "../support/animations.js";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
/** The demo owner's private task; the member is its responsible, the manager has no role on it. */
const PRIVATE_TASK = "3c4d5e6f-9001-4c00-8c00-000000009001";
const address = `/c/${COMPANY}/t/${PRIVATE_TASK}/card`;

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const details = (page: Page) => page.locator('[data-slot="task-details-page"] [data-slot="task-details"]');
const panel = (page: Page) => details(page).locator('[data-slot="card-body"]');

test.beforeEach(async () => {
  const reset = await fetch(`${standInBase()}/api/__test/reset`, { method: "POST" });
  expect(reset.status).toBe(200);
});

test("its creator renames it and sets its due date in its details, kept after a reload", async ({ page, context }) => {
  const owner = await useDemoSession(context, "owner@demo.vorn.test");
  await page.goto(address);
  const title = details(page).locator('[data-slot="task-details-title"]');
  await expect(title).toHaveText("Planejamento pessoal do trimestre");
  await expect(panel(page).locator('[data-slot="due-date-chip-value"]')).toBeVisible();

  await title.click();
  const box = details(page).getByRole("textbox", { name: "Nome da tarefa" });
  await box.fill("Metas pessoais do trimestre");
  await box.press("Enter");
  await expect(title).toHaveText("Metas pessoais do trimestre");

  await panel(page).getByRole("button", { name: "Prazo" }).click();
  const dueDay = plainDueDay();
  const picker = page.locator("[data-radix-popper-content-wrapper]").last();
  await picker.locator("button[data-day]").filter({ hasText: new RegExp(`^${Number(dueDay)}$`) }).first().click();
  await expect(panel(page).locator('[data-slot="due-date-chip-value"]')).toContainText(`${dueDay}/`);
  await page.keyboard.press("Escape");

  const saved = async () => (await callAs(owner, "GET", `/card/${PRIVATE_TASK}`, { headers: { "X-Enterprise-Id": COMPANY } })).body.card;
  await expect.poll(async () => (await saved()).due_date).toMatch(new RegExp(`-${dueDay} `));
  expect((await saved()).title).toBe("Metas pessoais do trimestre");

  await page.reload();
  await expect(title).toHaveText("Metas pessoais do trimestre");
  await expect(panel(page).locator('[data-slot="due-date-chip-value"]')).toContainText(`${dueDay}/`);
  // no board to move under: the address stays the task's own
  expect(new URL(page.url()).pathname).toBe(address);
  await animationsSettled(page);
  await page.screenshot({ path: "test-results/private-task-details.png" });
});

test("someone of the company with no role on it finds no task at its address", async ({ page, context }) => {
  await useDemoSession(context, "manager@demo.vorn.test");
  const reads: number[] = [];
  page.on("response", (answer) => {
    if (new URL(answer.url()).pathname === `/api/card/${PRIVATE_TASK}`) reads.push(answer.status());
  });
  await page.goto(address);
  const refused = page.locator('[data-slot="task-details-page"] [data-slot="task-details-refused"]');
  await expect(refused).toHaveText(/Tarefa não encontrada\./);
  await expect(page.getByText("Tarefa não encontrada.", { exact: true }).first()).toBeVisible();
  await expect(details(page)).toHaveCount(0);
  expect(reads.length).toBeGreaterThan(0);
  expect(reads.every((status) => status === 404)).toBe(true);
  await animationsSettled(page);
  await page.screenshot({ path: "test-results/private-task-refused.png" });

  await refused.getByRole("button", { name: "Fechar" }).click();
  await expect.poll(() => new URL(page.url()).pathname).toBe(`/c/${COMPANY}`);
});
