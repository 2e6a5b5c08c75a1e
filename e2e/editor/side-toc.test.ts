// The headings panel beside a note's body: a bar per heading, the list on
// hover, a click scrolling to the heading, which becomes the active one.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callStandInOk, useDemoSession } from "../support/demo-session";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PLAN_TITLE = "Planejamento do trimestre";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const noteBody = (page: Page) => page.locator('[data-slot="note-editor"] [data-slot="editor-content"]');
const panel = (page: Page) => page.locator('[data-slot="note-editor"] [data-slot="side-toc"]');

test("the side panel lists the note's headings and scrolls to the one clicked", async ({ page }) => {
  await callStandInOk("POST", "/api/__test/reset");
  await useDemoSession(page.context(), "owner@demo.vorn.test");
  await page.goto(`/c/${COMPANY}/notes`);
  await page.locator('[data-slot="note-card"]').filter({ hasText: PLAN_TITLE }).first().click();
  await expect(noteBody(page)).toBeVisible();
  const before = await noteBody(page).locator("h1, h2, h3").count();
  await expect(panel(page).locator('[data-slot="side-toc-bars"] > span')).toHaveCount(before);

  // a long note: sections typed with the heading shortcut, each followed by some lines
  await noteBody(page).click();
  await page.keyboard.press("Control+End");
  for (let section = 1; section <= 6; section++) {
    await page.keyboard.press("Enter");
    await page.keyboard.type(`## Seção ${section}`);
    for (let line = 0; line < 6; line++) {
      await page.keyboard.press("Enter");
      await page.keyboard.type(`linha ${line}`);
    }
  }
  const bars = panel(page).locator('[data-slot="side-toc-bars"] > span');
  await expect(bars).toHaveCount(before + 6);
  // a second-level heading's bar is shorter and set in
  const box = await bars.last().boundingBox();
  expect(box?.width).toBe(12);

  const list = panel(page).locator('[data-slot="side-toc-list"]');
  await expect(list).toBeHidden();
  await panel(page).hover();
  await expect(list).toBeVisible();
  await page.screenshot({ path: "test-results/editor-side-toc.png" });

  await list.getByRole("button", { name: "Seção 1" }).click();
  await expect(list.getByRole("button", { name: "Seção 1" })).toHaveAttribute("aria-current", "location");
  await expect(noteBody(page).locator("h2", { hasText: "Seção 1" })).toBeInViewport();
  await list.getByRole("button", { name: "Seção 6" }).click();
  await expect(list.getByRole("button", { name: "Seção 6" })).toHaveAttribute("aria-current", "location");
  await expect(noteBody(page).locator("h2", { hasText: "Seção 6" })).toBeInViewport();
  await expect(list.locator('[aria-current="location"]')).toHaveCount(1);
});
