// A card with many comments in Chromium against the stand-in: task details
// read the newest page only, the rest come page by page as the person asks
// for them or scrolls up to them, every comment once and in order, with a
// comment sent meanwhile shown once; the tab's count is the service's.
import { randomUUID } from "node:crypto";
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { baseUrl, call, COMPANY, environmentOf, PRODUCT, resetStandIn, serviceColumns, signIn, signInTab, type Session } from "../board/board-kit";

test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const activity = (page: Page) => page.locator('[data-slot="task-details"] [data-slot="card-activity"]');
const shownTexts = (page: Page) => activity(page).locator('[data-slot="card-comment"] [data-slot="comment-text"]').allInnerTexts();

test.beforeEach(async () => {
  await resetStandIn();
});

/** A new task in the product board's first column with `count` comments written through the service, oldest first. */
async function taskWithComments(session: Session, count: number) {
  const board = await environmentOf(session.token, PRODUCT);
  const [first] = await serviceColumns(session.token, board.id);
  const uuid = randomUUID();
  const created = await call("POST", "/api/card", session.token, { uuid, title: "Muitos comentários", pipeline_id: first!.id, environment_id: board.id });
  const texts = Array.from({ length: count }, (_, i) => `Comentário ${String(i + 1).padStart(2, "0")}`);
  for (const text of texts) {
    const form = new FormData();
    form.append("comment", text);
    form.append("name_user", "Olívia");
    form.append("uuid", randomUUID());
    const answer = await fetch(`${baseUrl()}/api/cards/${created.card_id}/comments`, { method: "POST", headers: { Authorization: `Bearer ${session.token}`, "X-Enterprise-Id": COMPANY }, body: form });
    expect(answer.status).toBe(201);
  }
  return { uuid, cardId: created.card_id as number, texts };
}

test("45 comments: the newest page first, the rest on scrolling up and on 'Carregar mais', each once and in order", async ({ page }) => {
  const session = await signIn();
  const task = await taskWithComments(session, 45);
  const reads: string[] = [];
  page.on("request", (r) => {
    if (r.method() === "GET" && new URL(r.url()).pathname === `/api/cards/${task.cardId}/comments`) reads.push(new URL(r.url()).search);
  });
  await signInTab(page, session);
  await page.goto(`${baseUrl()}/c/${COMPANY}/e/${PRODUCT}/k?task_id=${task.uuid}`);

  // the details bring the newest 20; three show, the toggle counts the other 42
  await expect(activity(page).getByRole("tab", { name: /Comentários/ })).toContainText("45");
  await expect.poll(() => shownTexts(page)).toEqual(task.texts.slice(42));
  const toggle = activity(page).getByRole("button", { name: "Ver todos os comentários (+ 42 Anterior)" });
  await expect(toggle).toBeVisible();
  await activity(page).screenshot({ path: "test-results/comment-pages-first.png" });

  await toggle.click();
  await expect.poll(() => shownTexts(page)).toEqual(task.texts.slice(25));
  await expect(activity(page).getByRole("button", { name: "Carregar mais" })).toBeVisible();
  // scrolling up to the top of the list brings the next older page
  await activity(page).locator('[data-slot="comment-thread"] > div').first().evaluate((el) => el.scrollTo({ top: 0 }));
  await expect.poll(() => shownTexts(page)).toEqual(task.texts.slice(5));
  // what was at the top before stays in sight: the older page lands above it
  await expect(activity(page).locator('[data-slot="card-comment"]').filter({ hasText: "Comentário 26" })).toBeInViewport();
  await activity(page).screenshot({ path: "test-results/comment-pages-scrolled.png" });

  // a comment sent while paging shows once, after the newest; the list read again keeps a run of the newest without gaps
  const field = activity(page).locator('[data-slot="comment-composer"] #comment');
  await field.click();
  await field.fill("Enviado no meio");
  await field.press("Enter");
  const all = [...task.texts, "Enviado no meio"];
  const isNewestRun = (shown: string[]) => shown.length > 0 && shown.join("\n") === all.slice(all.length - shown.length).join("\n");
  await expect.poll(async () => isNewestRun(await shownTexts(page)) && (await shownTexts(page)).includes("Enviado no meio")).toBe(true);
  await expect(activity(page).locator('[data-slot="pending-comment"]')).toHaveCount(0);

  const more = activity(page).getByRole("button", { name: "Carregar mais" });
  for (let i = 0; i < 3 && (await shownTexts(page)).length < all.length; i += 1) {
    // the button sits at the top of the list, where scrolling loads the older page too: a click
    // that scrolled it into view could load the rest and take the button away under the pointer
    if ((await more.count()) === 0) break;
    await more.dispatchEvent("click");
    await expect.poll(async () => isNewestRun(await shownTexts(page))).toBe(true);
  }
  await expect.poll(() => shownTexts(page)).toEqual(all);
  await expect(more).toHaveCount(0);
  await expect(activity(page).getByRole("tab", { name: /Comentários/ })).toContainText("46");
  // the whole list is never asked for: the details brought the first page, every read is a page
  expect(reads.length).toBeGreaterThanOrEqual(2);
  expect(reads.every((q) => q.includes("limit=20"))).toBe(true);
  await activity(page).screenshot({ path: "test-results/comment-pages-all.png" });
});
