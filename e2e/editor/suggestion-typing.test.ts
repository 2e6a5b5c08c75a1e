// Letters typed after "/", "@" and ":" go into the menu's typing box and
// filter the menu; the highlighted row is what Enter picks.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callStandInOk, useDemoSession } from "../support/demo-session";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const PLAN_TITLE = "Planejamento do trimestre";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const noteBody = (page: Page) => page.locator('[data-slot="note-editor"] [data-slot="editor-content"]');
const menu = (page: Page) => page.locator('[data-slot="suggestion-menu"]');
const options = (page: Page) => menu(page).getByRole("option");
const highlighted = (page: Page) => menu(page).locator('[role="option"][aria-selected="true"]');
const typingBox = (page: Page) => page.getByRole("combobox");

async function openPlanAtEnd(page: Page) {
  await callStandInOk("POST", "/api/__test/reset");
  await useDemoSession(page.context(), "owner@demo.vorn.test");
  await page.goto(`/c/${COMPANY}/e/${PRODUCT}/k`);
  await expect(page.locator('[data-slot="board-column"]').first()).toBeVisible();
  await page.goto(`/c/${COMPANY}/notes`);
  await page.locator('[data-slot="note-card"]').filter({ hasText: PLAN_TITLE }).first().click();
  await expect(noteBody(page)).toBeVisible();
  await noteBody(page).click();
  await page.keyboard.press("Control+End");
  await page.keyboard.press("Enter");
}

test("typing after the trigger filters each menu and Enter picks the filtered row", async ({ page }) => {
  await openPlanAtEnd(page);

  // "/tit": only the headings are left, "Título 1" first
  await page.keyboard.type("/");
  await expect(options(page).first()).toBeVisible();
  const everything = await options(page).count();
  await page.keyboard.type("tit");
  await expect(typingBox(page)).toHaveValue("tit");
  await expect(options(page).filter({ hasText: "Tabela" })).toHaveCount(0);
  expect(await options(page).count()).toBeLessThan(everything);
  await expect(highlighted(page)).toContainText("Título 1");
  await page.keyboard.press("Enter");
  await page.keyboard.type("Resumo");
  await expect(noteBody(page).locator("h1").last()).toHaveText("Resumo");

  // "@" and a name: the menu narrows to that person, who becomes the mention
  await page.keyboard.press("Enter");
  await page.keyboard.type("Com @");
  await expect(options(page).first()).toBeVisible();
  const names = (await menu(page).getByRole("group", { name: "People" }).getByRole("option").allInnerTexts()).map((text) => text.split("\n").pop()!.trim());
  expect(names.length).toBeGreaterThan(1);
  const chosen = names.at(-1)!;
  const typedName = chosen.split(" ")[0];
  await page.keyboard.type(typedName);
  await expect(typingBox(page)).toHaveValue(typedName);
  await expect(menu(page).getByRole("group", { name: "People" }).getByRole("option")).toHaveCount(names.filter((name) => name.toLowerCase().includes(typedName.toLowerCase())).length);
  await expect(highlighted(page)).toContainText(chosen);
  await page.keyboard.press("Enter");
  const mention = noteBody(page).locator('[data-kind="person-mention"]').filter({ hasText: chosen });
  await expect(mention).toBeVisible();
  // the person's card on hover
  await mention.hover();
  const personCard = page.locator('[data-slot="person-hover-card"]');
  await expect(personCard).toBeVisible();
  await expect(personCard).toContainText(chosen);
  await expect(personCard).toContainText("@demo.vorn.test");
  await page.screenshot({ path: "test-results/editor-person-card.png" });
  await page.mouse.move(0, 0);
  await expect(personCard).toHaveCount(0);

  // ":" and an emoji's name
  await page.keyboard.type(" :rocket");
  await expect(typingBox(page)).toHaveValue("rocket");
  await expect(highlighted(page)).toContainText("Rocket");
  await page.screenshot({ path: "test-results/editor-emoji-typed.png" });
  await page.keyboard.press("Enter");
  await expect(noteBody(page)).toContainText("🚀");
  await expect(menu(page)).toHaveCount(0);

  // Escape gives the typed text back to the line, Backspace at the box's start takes the trigger away;
  // the next letters land in the line either way
  await page.keyboard.type(" /ab");
  await expect(typingBox(page)).toHaveValue("ab");
  await page.keyboard.press("Escape");
  await page.keyboard.type("c @");
  await expect(typingBox(page)).toBeFocused();
  await page.keyboard.press("Backspace");
  await page.keyboard.type("fim");
  await expect(menu(page)).toHaveCount(0);
  const line = noteBody(page).locator("[data-block-id]").filter({ has: page.locator('[data-kind="person-mention"]') });
  await expect(line).toHaveText(`Com ${chosen} 🚀 /abc fim`);
});
