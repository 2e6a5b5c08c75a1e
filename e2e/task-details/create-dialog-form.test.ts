// The creation dialog's whole form in Chromium against the stand-in: the
// responsible people and a recurrence chosen before the card exists reach the
// new card.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callStandInOk, companyApi, standInBase, useDemoSession } from "../support/demo-session";
import { animationsSettled } from "../support/animations.js";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });
const sheet = (page: Page) => page.locator('[data-slot="task-details-sheet"] [data-slot="task-details"]');

test.beforeEach(async () => {
  await callStandInOk("POST", "/api/__test/reset");
});

test("responsible people and a recurrence chosen in the dialog reach the new card", async ({ page }) => {
  const session = await useDemoSession(page, "owner@demo.vorn.test", { everyLoad: true });
  await page.goto(`${standInBase()}/c/${COMPANY}/e/${PRODUCT}/k`);
  await expect(page.locator('[data-slot="app-top-bar"]')).toBeVisible();
  await expect(page.locator('[data-slot="board-column"]').first()).toBeVisible();
  await page.keyboard.press("Control+n");
  const dialog = page.locator('[data-slot="create-task-dialog"]');
  await expect(dialog.getByRole("combobox", { name: "Pipeline" })).toContainText("Backlog");
  await dialog.getByRole("textbox", { name: "Nome da tarefa" }).fill("Relatório semanal");

  await dialog.getByRole("button", { name: "Responsáveis" }).click();
  await page.locator('[data-slot="responsible-picker"]').getByRole("option", { name: /Marcos Gerente/i }).click();
  await page.keyboard.press("Escape");
  await expect(dialog.getByRole("button", { name: "Responsáveis" })).toHaveText("Marcos Gerente");

  await dialog.getByRole("button", { name: "Recorrência" }).click();
  await page.getByRole("dialog", { name: "Configurar recorrência" }).getByRole("button", { name: "Salvar" }).click();
  await expect(dialog).toBeVisible();
  await animationsSettled(page);
  await page.screenshot({ path: "test-results/create-dialog-form.png" });

  await dialog.getByRole("button", { name: "Criar e abrir" }).click();
  await expect(sheet(page).locator('[data-slot="task-details-title"]')).toHaveText("Relatório semanal");
  const uuid = new URL(page.url()).searchParams.get("task_id")!;
  const card = async () => (await companyApi("GET", `/card/${uuid}`, session.token)).body.card;
  await expect.poll(async () => (await card()).recurrent).toBe(true);
  const created = await card();
  expect(created.responsable.map((r: { user?: { name?: string }; name?: string }) => r.user?.name ?? r.name)).toEqual(["Marcos Gerente"]);
  expect(created.recurrent_info.type).toMatchObject({ frequency: "weekly", week_days: [1] });
});
