// An address pasted into a new note's title: one preview at the top of the
// body, the title first the address and then the page's own title.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callStandInOk, useDemoSession } from "../support/demo-session";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const ADDRESS = "https://example.com/receitas";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const title = (page: Page) => page.locator('[data-slot="note-title"]');
const body = (page: Page) => page.locator('[data-slot="note-editor"] [data-slot="editor-content"]');
const previews = (page: Page) => body(page).locator('[data-slot="link-preview-block"]');

const pasteIntoTitle = (page: Page, data: Record<string, string>) =>
  title(page).evaluate((element, entries) => {
    const transfer = new DataTransfer();
    for (const [type, text] of Object.entries(entries)) transfer.setData(type, text);
    element.dispatchEvent(new ClipboardEvent("paste", { clipboardData: transfer, bubbles: true, cancelable: true }));
  }, data);

test("an address pasted into a new note's title previews at the top and names the note after the page", async ({ page }) => {
  await callStandInOk("POST", "/api/__test/reset");
  await callStandInOk("POST", "/api/__test/link-previews", { body: { url: ADDRESS, preview: { title: "  Receitas da vovó ", description: "Bolos e tortas", siteName: "Exemplo" } } });
  await useDemoSession(page.context(), "owner@demo.vorn.test");
  await page.goto(`/c/${COMPANY}/notes`);
  await page.locator('[data-slot="notes-new"]').click();
  await expect(title(page)).toBeFocused();

  // brackets and the full stop around the address are left out; the address goes in front of the blocks
  await pasteIntoTitle(page, { "text/plain": `(${ADDRESS}).` });
  await expect(title(page)).toHaveValue("Receitas da vovó");
  await expect(previews(page)).toHaveCount(1);
  await expect(previews(page).first()).toHaveAttribute("data-url", ADDRESS);
  await expect(previews(page).first()).toContainText("Bolos e tortas");
  await expect(body(page).locator('[data-slate-node="element"]').first()).toHaveAttribute("data-slot", "link-preview-block");
  await expect(title(page)).toBeFocused();

  // the same address again, as a copied link: no second preview
  await pasteIntoTitle(page, { "text/html": `<a href="${ADDRESS}">${ADDRESS}</a>`, "text/plain": ADDRESS });
  await expect(title(page)).toHaveValue("Receitas da vovó");
  await expect(previews(page)).toHaveCount(1);
  await page.screenshot({ path: "test-results/note-title-address.png" });

  await expect(page.locator('[data-slot="note-editor"]')).toHaveAttribute("data-dirty", "false");
  await page.reload();
  await expect(title(page)).toHaveValue("Receitas da vovó");
  await expect(previews(page)).toHaveCount(1);
});
