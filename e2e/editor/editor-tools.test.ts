// The editor's menus, media, links, structured blocks, block tools and typing
// shortcuts in Chromium against the stand-in, in a note and in a card's
// description.
import { expect as baseExpect, test, type Locator, type Page } from "@playwright/test";
import { callStandInOk, useDemoSession } from "../support/demo-session";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const DESCRIBED = "3c4d5e6f-0001-4c00-8c00-000000000001";
const PLAN_TITLE = "Planejamento do trimestre";

test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const noteBody = (page: Page) => page.locator('[data-slot="note-editor"] [data-slot="editor-content"]');
const noteEditor = (page: Page) => page.locator('[data-slot="note-editor"]');
const menu = (page: Page) => page.locator('[data-slot="suggestion-menu"]');
const toast = (page: Page, text: string) => page.locator("[data-sonner-toast]", { hasText: text });
const PNG = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";

test.beforeEach(async () => {
  await callStandInOk("POST", "/api/__test/reset");
});

/** The owner in the product environment (so its people are the ones "@" offers), then the notes page on the plan. */
async function openPlan(page: Page) {
  await useDemoSession(page.context(), "owner@demo.vorn.test");
  await page.goto(`/c/${COMPANY}/e/${PRODUCT}/k`);
  await expect(page.locator('[data-slot="board-column"]').first()).toBeVisible();
  await page.goto(`/c/${COMPANY}/notes`);
  await page.locator('[data-slot="note-card"]').filter({ hasText: PLAN_TITLE }).first().click();
  await expect(noteBody(page)).toBeVisible();
  await noteBody(page).click();
  await page.keyboard.press("Control+End");
}

const saved = (page: Page) => expect(noteEditor(page)).toHaveAttribute("data-dirty", "false");

/** Runs the slash menu's item at a position of its list (0 is "Texto"). */
async function slashItem(page: Page, index: number) {
  await page.keyboard.type("/");
  await expect(menu(page).getByRole("option").first()).toBeVisible();
  for (let step = 0; step < index; step++) await page.keyboard.press("ArrowDown");
  await page.keyboard.press("Enter");
}

/** Files made in the page and dropped on a block through the browser's drag events. */
async function dropFiles(target: Locator, files: Array<{ name: string; type: string; base64?: string; size?: number }>) {
  await target.evaluate((element, list) => {
    const transfer = new DataTransfer();
    for (const file of list) {
      const bytes = file.base64 ? Uint8Array.from(atob(file.base64), (c) => c.charCodeAt(0)) : new Uint8Array(file.size ?? 1);
      transfer.items.add(new File([bytes], file.name, { type: file.type }));
    }
    const rect = element.getBoundingClientRect();
    const at = { clientX: rect.left + 10, clientY: rect.top + rect.height / 2, bubbles: true, cancelable: true, dataTransfer: transfer };
    element.dispatchEvent(new DragEvent("dragenter", at));
    element.dispatchEvent(new DragEvent("dragover", at));
    element.dispatchEvent(new DragEvent("drop", at));
  }, files);
}

test("mentions, the slash menu, tables and columns in a note, kept after a reload", async ({ page }) => {
  await openPlan(page);
  await page.keyboard.press("Enter");
  await page.keyboard.type("Falar com @");
  await expect(menu(page).getByRole("group", { name: "People" })).toBeVisible();
  await expect(page.getByRole("combobox")).toBeFocused();
  const person = menu(page).locator('[role="option"][aria-selected="true"]');
  const name = (await person.innerText()).split("\n").pop()!.trim();
  await page.keyboard.press("Enter");
  await expect(noteBody(page).locator('[data-kind="person-mention"]').filter({ hasText: name })).toBeVisible();
  await page.keyboard.type(" ou a@b");
  await expect(menu(page)).toHaveCount(0);
  await expect(noteBody(page)).toContainText("ou a@b");

  // "/" on an empty line, "Heading 1": one heading, no empty line left above it
  const headings = await noteBody(page).locator("h1").count();
  await page.keyboard.press("Enter");
  await slashItem(page, 1);
  await page.keyboard.type("Próximos passos");
  await expect(noteBody(page).locator("h1")).toHaveCount(headings + 1);
  await expect(noteBody(page).locator("h1").last()).toHaveText("Próximos passos");
  const blocks = (await noteBody(page).locator('[data-block-id]').allInnerTexts()).map((text) => text.trim());
  expect(blocks[blocks.indexOf("Próximos passos") - 1]).not.toBe("");

  await page.keyboard.press("Enter");
  await slashItem(page, 9);
  await expect(noteBody(page).locator("table td")).toHaveCount(4);
  await page.keyboard.press("Control+End");
  await slashItem(page, 18);
  await expect(noteBody(page).locator('[data-slot="column"]')).toHaveCount(3);
  const widths = await noteBody(page).locator('[data-slot="column"]').evaluateAll((columns) => columns.map((c) => (c as HTMLElement).style.width));
  // the exact stored text (33.333333333333336%) is checked by the unit tests; the browser rounds what it shows
  for (const width of widths) expect(Number.parseFloat(width)).toBeCloseTo(33.333, 2);
  await page.screenshot({ path: "test-results/editor-menus.png" });

  await saved(page);
  await page.reload();
  await expect(noteBody(page).locator('[data-kind="person-mention"]').filter({ hasText: name })).toBeVisible();
  await expect(noteBody(page).locator("h1").last()).toHaveText("Próximos passos");
  await expect(noteBody(page).locator('[data-slot="column"]')).toHaveCount(3);
});

test("dropped pictures upload into place, one undo takes the last back, six files are refused", async ({ page }) => {
  await openPlan(page);
  const target = noteBody(page).locator('[data-block-id]').last();
  await dropFiles(target, [1, 2, 3, 4, 5, 6].map((n) => ({ name: `f${n}.png`, type: "image/png", base64: PNG })));
  await expect(toast(page, "The maximum number of files is 5")).toBeVisible();
  await expect(noteBody(page).locator('[data-slot="media-placeholder"]')).toHaveCount(0);

  // the answers wait, so the placeholders show first
  let release!: () => void;
  const held = new Promise<void>((resolve) => (release = resolve));
  await page.route("**/api/annotation/store-file", async (route) => {
    await held;
    await route.continue();
  });
  await dropFiles(target, [1, 2, 3].map((n) => ({ name: `foto${n}.png`, type: "image/png", base64: PNG })));
  await expect(noteBody(page).locator('[data-slot="media-placeholder"]')).toHaveCount(3);
  release();
  await expect(noteBody(page).locator('[data-slot="media-img"]')).toHaveCount(3);
  await expect(noteBody(page).locator('[data-slot="media-placeholder"]')).toHaveCount(0);
  await page.screenshot({ path: "test-results/editor-images.png" });
  await saved(page);

  await page.unroute("**/api/annotation/store-file");
  await dropFiles(noteBody(page).locator('[data-block-id]').last(), [{ name: "uma.png", type: "image/png", base64: PNG }]);
  await expect(noteBody(page).locator('[data-slot="media-img"]')).toHaveCount(4);
  await noteBody(page).locator('[data-block-id]').last().click();
  await page.keyboard.press("Control+z");
  await expect(noteBody(page).locator('[data-slot="media-img"]')).toHaveCount(3);
  await expect(noteBody(page).locator('[data-slot="media-placeholder"]')).toHaveCount(0);

  // right-click on a picture: caption and alignment, no turn-into
  await noteBody(page).locator('[data-slot="media-img"] img').first().click({ button: "right" });
  const blockMenu = page.locator('[data-slot="block-menu"]');
  await expect(blockMenu.getByRole("menuitem", { name: "Legenda" })).toBeVisible();
  await expect(blockMenu.getByRole("menuitem", { name: "Alinhar" })).toBeVisible();
  await expect(blockMenu.getByRole("menuitem", { name: "Transformar em" })).toHaveCount(0);
  await page.screenshot({ path: "test-results/editor-block-menu.png" });
  await page.keyboard.press("Escape");
  await saved(page);
});

test("a pasted address in brackets becomes a clean link with one preview, removed for good", async ({ page }) => {
  const address = "https://example.com/x";
  await callStandInOk("POST", "/api/__test/link-previews", { body: { url: address, preview: { title: "Exemplo", description: "Uma página de exemplo", siteName: "Example" } } });
  await openPlan(page);
  await page.keyboard.press("Enter");
  const paste = (text: string) =>
    noteBody(page).evaluate((element, pasted) => {
      const data = new DataTransfer();
      data.setData("text/plain", pasted);
      element.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    }, text);
  await paste(`(${address}).`);
  await expect(noteBody(page).locator(`a[href="${address}"]`)).toHaveText(address);
  const card = noteBody(page).locator(`[data-slot="link-preview-block"][data-url="${address}"]`);
  await expect(card).toHaveCount(1);
  await expect(card).toContainText("Exemplo");
  await page.keyboard.press("Control+End");
  await page.keyboard.press("Enter");
  await paste(address);
  await expect(noteBody(page).locator(`a[href="${address}"]`)).toHaveCount(2);
  await expect(card).toHaveCount(1);
  await page.screenshot({ path: "test-results/editor-link-preview.png" });

  await card.getByRole("button", { name: "Remover preview" }).click();
  await expect(card).toHaveCount(0);
  await page.keyboard.type(" mais");
  await saved(page);
  await page.reload();
  await expect(noteBody(page).locator(`a[href="${address}"]`)).toHaveCount(2);
  await expect(noteBody(page).locator('[data-slot="link-preview-block"]')).toHaveCount(0);
});

test("typing shortcuts, code, formulas and toggles in a card's description, its mention sent", async ({ page }) => {
  await useDemoSession(page.context(), "owner@demo.vorn.test");
  const contentSaves: Array<{ mentions?: number[] }> = [];
  page.on("request", (request) => {
    if (request.method() !== "GET" && /content|description|sync|outbox/.test(request.url())) {
      try {
        contentSaves.push(JSON.parse(request.postData() ?? "null") ?? {});
      } catch {
        // not JSON
      }
    }
  });
  await page.goto(`/c/${COMPANY}/e/${PRODUCT}/k?task_id=${DESCRIBED}`);
  const editor = page.locator('[data-slot="task-details"] [data-slot="task-details-description"] [data-slot="editor-content"]');
  await expect(editor.locator("h2")).toHaveText("Objetivo");
  await editor.click();
  await page.keyboard.press("Control+End");
  await page.keyboard.press("Enter");

  await page.keyboard.type("Oi @");
  // the people come a moment after the menu opens; before them, the first choice is a date
  await expect(menu(page).getByRole("group", { name: "People" }).getByRole("option").first()).toBeVisible();
  await page.keyboard.press("Enter");
  await expect(editor.locator('[data-kind="person-mention"]')).toHaveCount(2);

  await page.keyboard.press("Enter");
  await page.keyboard.type("veja **isto** e 1/2");
  await expect(editor.locator("strong").filter({ hasText: "isto" })).toBeVisible();
  await expect(editor).toContainText("veja isto e ½");
  await page.keyboard.press("Backspace");
  await expect(editor).toContainText("veja isto e 1/2");

  await page.keyboard.press("Enter");
  await page.keyboard.type("5. quinto");
  await expect(editor.locator('ol[start="5"]')).toContainText("quinto");
  await page.keyboard.press("Enter");
  await page.keyboard.press("Enter");

  await page.keyboard.type("```");
  await page.keyboard.type("const x = 1;");
  const code = editor.locator('[data-slot="code-block"]').last();
  await expect(code).toContainText("const x = 1;");
  await expect(code.locator('[class*="hljs-"]').first()).toBeVisible();
  await page.keyboard.press("Control+Enter");

  // "+ " makes a toggle that starts open
  const toggles = await editor.locator('[data-slot="toggle-button"]').count();
  await page.keyboard.type("+ Detalhes");
  await expect(editor.locator('[data-slot="toggle-button"]')).toHaveCount(toggles + 1);
  await expect(editor.locator('[data-slot="toggle-button"]').last()).toHaveAttribute("aria-expanded", "true");

  await page.keyboard.press("Enter");
  await slashItem(page, 17);
  await editor.locator('[data-slot="equation"]').last().click();
  const textarea = page.getByRole("textbox", { name: "TeX" });
  await textarea.fill("\\frac{1}{");
  await expect(editor.locator('[data-slot="equation"] .katex-error').last()).toHaveCSS("color", "rgb(204, 0, 0)");
  await page.getByRole("button", { name: "Done" }).click();
  await page.screenshot({ path: "test-results/editor-blocks.png" });

  const withMentions = contentSaves.find((body) => Array.isArray(body.mentions) && body.mentions.length > 0) ?? JSON.stringify(contentSaves).match(/"mentions":\[\d/);
  expect(withMentions).toBeTruthy();
});
