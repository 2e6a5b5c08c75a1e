// Two people on a shared note: one comments on a piece of its text, the other
// sees the thread after a reload and answers, and resolving it takes the
// highlight off the text for both.
import { expect as baseExpect, test, type BrowserContext, type Page } from "@playwright/test";
import { standInBase as base, useDemoSession } from "../support/demo-session";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const SHARED = "4d5e6f70-0002-4d00-8d00-000000000002";

test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const body = (page: Page) => page.locator('[data-slot="note-editor"] [data-slot="editor-content"]');
const marks = (page: Page, text: string) => body(page).locator('[data-slot="comment-mark"]', { hasText: text });
const popover = (page: Page) => page.locator('[data-slot="block-discussion-popover"]');

async function openAs(context: BrowserContext, who: "owner" | "member") {
  await useDemoSession(context, `${who}@demo.vorn.test`);
  const page = await context.newPage();
  await page.goto(`/c/${COMPANY}/notes?note=${SHARED}`);
  await expect(body(page)).toContainText("Reunião semanal");
  return page;
}

/** Selects a piece of the note's text as a reader's drag would, and waits for the text toolbar over it. */
async function selectText(page: Page, text: string) {
  await body(page).locator('[data-slate-node="element"]', { hasText: text }).click();
  await page.evaluate((wanted) => {
    const root = document.querySelector('[data-slot="note-editor"] [data-slot="editor-content"]')!;
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const at = node.textContent!.indexOf(wanted);
      if (at < 0) continue;
      const range = document.createRange();
      range.setStart(node, at);
      range.setEnd(node, at + wanted.length);
      window.getSelection()!.removeAllRanges();
      window.getSelection()!.addRange(range);
      return;
    }
    throw new Error(`no text ${wanted}`);
  }, text);
  await expect(page.locator('[data-slot="floating-toolbar"]')).toBeVisible();
}

/** Waits until the open note has nothing left to save. */
async function saved(page: Page) {
  await expect(page.locator('[data-slot="note-editor"]')).toHaveAttribute("data-dirty", "false");
  await expect(page.locator('[data-slot="note-editor"]')).toHaveAttribute("data-saving", "false");
}

test.beforeEach(async () => {
  await fetch(`${base()}/api/__test/reset`, { method: "POST" });
});

test("a comment on a shared note is answered by the other person and resolved by its author", async ({ browser }) => {
  const ownerContext = await browser.newContext();
  const memberContext = await browser.newContext();
  const owner = await openAs(ownerContext, "owner");
  const member = await openAs(memberContext, "member");

  // the owner selects a piece of the first line and comments on it from the text toolbar
  await selectText(owner, "Reunião semanal");
  await owner.locator('[data-slot="floating-toolbar"]').getByRole("button", { name: /Comentar/ }).click();
  const form = popover(owner).locator('[data-slot="comment-form"]');
  await expect(form).toBeVisible();
  await owner.screenshot({ path: "test-results/note-discussion-draft.png" });
  const created = owner.waitForResponse((r) => r.request().method() === "POST" && /\/api\/notes\/\d+\/discussions$/.test(r.url()));
  await form.getByRole("textbox").pressSequentially("Podemos mudar para terça?");
  await form.getByRole("textbox").press("Enter");
  baseExpect((await created).status()).toBe(200);
  await expect(marks(owner, "Reunião semanal")).toHaveCount(1);
  await expect(popover(owner).locator('[data-slot="comment-entry"]')).toContainText("Podemos mudar para terça?");
  await expect(popover(owner).locator('[data-slot="commented-text"]')).toContainText("Reunião semanal");
  await owner.screenshot({ path: "test-results/note-discussion-thread.png" });
  await owner.keyboard.press("Escape");
  await saved(owner);

  // the member reloads, opens the thread from the marked text and answers
  await member.reload();
  await expect(marks(member, "Reunião semanal")).toHaveCount(1);
  await marks(member, "Reunião semanal").click();
  const thread = popover(member).locator('[data-slot="discussion-entry"]');
  await expect(thread.locator('[data-slot="comment-entry"]').first()).toContainText("Olívia Dono");
  await expect(thread.locator('[data-slot="comment-entry"]').first()).toContainText("Podemos mudar para terça?");
  await expect(thread.locator('[data-slot="comment-entry"]').first()).toContainText("0min");
  const replied = member.waitForResponse((r) => r.request().method() === "POST" && /\/api\/notes\/discussions\/[\w-]+\/comments$/.test(r.url()));
  await thread.locator('[data-slot="comment-form"]').getByRole("textbox").pressSequentially("Terça funciona pra mim.");
  await thread.locator('[data-slot="comment-form"]').getByRole("textbox").press("Enter");
  baseExpect((await replied).status()).toBe(200);
  await expect(thread.locator('[data-slot="comment-entry"]')).toHaveCount(2);
  await member.screenshot({ path: "test-results/note-discussion-reply.png" });
  // only who opened the thread may resolve it
  await thread.locator('[data-slot="comment-entry"]').first().hover();
  await expect(thread.locator('[data-slot="resolve-thread"]')).toHaveCount(0);

  // the owner hears of the reply, resolves the thread, and the highlight goes
  await marks(owner, "Reunião semanal").click();
  const ownerThread = popover(owner).locator('[data-slot="discussion-entry"]');
  await expect(ownerThread.locator('[data-slot="comment-entry"]')).toHaveCount(2);
  await expect(ownerThread).toContainText("Terça funciona pra mim.");
  await ownerThread.locator('[data-slot="comment-entry"]').first().hover();
  const resolved = owner.waitForResponse((r) => r.request().method() === "PUT" && /\/resolve$/.test(r.url()));
  await ownerThread.locator('[data-slot="resolve-thread"]').click();
  baseExpect((await resolved).status()).toBe(200);
  await expect(marks(owner, "Reunião semanal")).toHaveCount(0);
  await expect(popover(owner)).toHaveCount(0);
  await saved(owner);

  await member.reload();
  await expect(body(member)).toContainText("Reunião semanal");
  await expect(marks(member, "Reunião semanal")).toHaveCount(0);
  // the demo's own thread on the second line is still there
  await expect(marks(member, "Olívia das decisões")).toHaveCount(1);
  await ownerContext.close();
  await memberContext.close();
});

test("deleting a thread's only comment takes the thread and its highlight away", async ({ page, context }) => {
  await useDemoSession(context, "owner@demo.vorn.test");
  await page.goto(`/c/${COMPANY}/notes?note=${SHARED}`);
  await expect(body(page)).toContainText("Reunião semanal");
  await selectText(page, "Reunião semanal");
  await page.keyboard.press("ControlOrMeta+Shift+M");
  const form = popover(page).locator('[data-slot="comment-form"]');
  const created = page.waitForResponse((r) => r.request().method() === "POST" && /\/api\/notes\/\d+\/discussions$/.test(r.url()));
  await form.getByRole("textbox").pressSequentially("Rascunho");
  await form.getByRole("button", { name: "Enviar comentário" }).click();
  await created;
  const entry = popover(page).locator('[data-slot="comment-entry"]');
  await entry.hover();
  await entry.locator('[data-slot="comment-menu"]').click();
  const deleted = page.waitForResponse((r) => r.request().method() === "DELETE" && /\/api\/notes\/discussions\/[\w-]+$/.test(r.url()));
  await page.getByRole("menuitem", { name: "Excluir comentário" }).click();
  baseExpect((await deleted).status()).toBe(200);
  await expect(marks(page, "Reunião semanal")).toHaveCount(0);
  await saved(page);
  await page.reload();
  await expect(body(page)).toContainText("Reunião semanal");
  await expect(marks(page, "Reunião semanal")).toHaveCount(0);
});

test("an edit made while suggesting waits beside its block until it is accepted", async ({ page, context }) => {
  await useDemoSession(context, "owner@demo.vorn.test");
  await page.goto(`/c/${COMPANY}/notes?note=${SHARED}`);
  await expect(body(page)).toContainText("Reunião semanal");
  // a thread in the same block, so the popover has more than the suggestion to show
  await selectText(page, "Reunião semanal");
  await page.keyboard.press("ControlOrMeta+Shift+M");
  const created = page.waitForResponse((r) => r.request().method() === "POST" && /\/api\/notes\/\d+\/discussions$/.test(r.url()));
  await popover(page).locator('[data-slot="comment-form"]').getByRole("textbox").pressSequentially("Quem conduz?");
  await popover(page).locator('[data-slot="comment-form"]').getByRole("textbox").press("Enter");
  await created;
  await page.keyboard.press("Escape");
  await expect(popover(page)).toHaveCount(0);
  await selectText(page, "travou.");
  await page.locator('[data-slot="floating-toolbar"]').getByRole("button", { name: "Suggestion edits" }).click();
  // the caret to the selection's end
  await page.keyboard.press("ArrowRight");
  await page.keyboard.type(" Sem atrasos.");
  const suggested = body(page).locator('[data-slot="suggestion-mark"][data-suggestion="insert"]');
  await expect(suggested).toHaveText(" Sem atrasos.");
  const block = body(page).locator('[data-slot="block-discussion"]', { hasText: "Reunião semanal" });
  const count = block.locator('[data-slot="block-discussion-button"]');
  // the count keeps out of the way until the block is under the pointer
  await page.mouse.move(1, 1);
  await expect(count).toBeHidden();
  await block.hover();
  await expect(count).toBeVisible();
  await expect(count).toHaveText("2");
  await page.screenshot({ path: "test-results/note-discussion-count.png" });
  await count.click();
  await expect(popover(page).locator('[data-slot="discussion-entry"]')).toHaveCount(1);
  await expect(popover(page).locator('[data-slot="suggestion-entry"]')).toHaveCount(1);
  await page.keyboard.press("Escape");
  await expect(popover(page)).toHaveCount(0);

  // a click on the suggested text opens its entry alone
  await suggested.click();
  const entry = popover(page).locator('[data-slot="suggestion-entry"]');
  await expect(entry).toContainText("Add: Sem atrasos.");
  await expect(entry).toContainText("Olívia Dono");
  await expect(popover(page).locator('[data-slot="discussion-entry"]')).toHaveCount(0);
  await page.screenshot({ path: "test-results/note-discussion-suggestion.png" });
  await entry.hover();
  await entry.locator('[data-slot="accept-suggestion"]').click();
  await expect(suggested).toHaveCount(0);
  await expect(body(page)).toContainText("cada um traz o que travou. Sem atrasos.");
  await saved(page);
  await page.reload();
  await expect(body(page)).toContainText("travou. Sem atrasos.");
  await expect(body(page).locator('[data-slot="suggestion-mark"]')).toHaveCount(0);
});
