// A submission's card opened from the form's "Envios": the phone the visitor
// sent is shown in the card's side sheet, its field taking most of the row
// beside a country button as compact as the row's other values.
import { expect as baseExpect, test } from "@playwright/test";
import { companyApi, useDemoSession } from "../support/demo-session";
import { openTaskDetails } from "../support/task-details";
import { animationsSettled } from "../support/animations.js";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const expect = baseExpect.configure({ timeout: 20_000 });

test.beforeEach(async () => {
  await companyApi("POST", "/__test/reset");
});

test("a submission's phone shows in its card's side sheet with most of the row for the number", async ({ page }) => {
  await page.setViewportSize({ width: 1280, height: 900 });
  await useDemoSession(page, "owner@demo.vorn.test");
  await page.goto(`/c/${DEMO}/settings/forms`);
  await page.locator('[data-slot="form-card"]').filter({ hasText: "Contato do site" }).click();
  await page.getByRole("tab", { name: "Envios" }).click();
  const rows = page.locator('[data-slot="form-submissions"] [role="row"][data-row-id]');
  await expect(rows.first()).toContainText("Beatriz Nunes");
  await rows.first().getByRole("button", { name: "Abrir" }).click();
  await expect(openTaskDetails(page)).toContainText("Beatriz Nunes");

  const row = openTaskDetails(page).locator('[data-slot="card-body-row"][data-row="phone"]');
  const phone = row.locator('input[type="tel"]');
  await expect(phone).toHaveValue("+55 31 98700 1003");
  // the number's field is at least twice as wide as the country button beside it
  const widths = async () => ({ number: (await phone.boundingBox())!.width, country: (await row.getByRole("button", { name: "Selecionar país" }).boundingBox())!.width });
  await expect.poll(async () => { const w = await widths(); return w.number / w.country; }).toBeGreaterThanOrEqual(2);
  await animationsSettled(page);
  await page.screenshot({ path: "test-results/submission-phone.png" });
});
