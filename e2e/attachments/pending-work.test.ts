// The sidebar's pending work in Chromium against the stand-in: a change the
// service refuses shows in the sidebar and goes through when retried there.
import { expect, test, type Page } from "@playwright/test";
import { openWithTestResource, testStore as store } from "../support/test-outbox";

/** Signs in with the debug handle on and a test resource that writes to the stand-in's test store. */
const open = (page: Page) => openWithTestResource(page);

test.beforeEach(async () => {
  await store("DELETE", "/");
});

test("a refused change shows in the sidebar and goes through when retried there", async ({ page }) => {
  await open(page);
  // locked for now: a refusal that a later try can get past, so a retry is offered
  await store("POST", "/refuse", { key: "relatorio", status: 423 });
  await page.evaluate(async () => {
    const db = (window as any).vornDb;
    await db.queueApi.enqueueAction({ entity: "e2eObjects", entityId: "relatorio", type: "update", payload: { op: "update", n: 7 } });
    await db.queueRun();
  });

  const card = page.locator('[data-slot="outbox-failure-card"]');
  await expect(card).toBeVisible();
  await expect(card).toContainText("0/1 · Falhou");
  await expect(card).toContainText("Não foi possível concluir a ação. Valor recusado.");
  // the same words come once as a toast
  await expect(page.getByText("Não foi possível concluir a ação. Valor recusado.").first()).toBeVisible();
  await card.scrollIntoViewIfNeeded();
  await page.screenshot({ path: test.info().outputPath("sidebar-failure.png") });

  // the service takes it now: the retry from the sidebar sends it once more
  await store("DELETE", "/");
  await card.getByRole("button", { name: "Tentar novamente" }).click();
  await expect.poll(async () => (await store("GET", "/log")).applied.map((a: { key: string; n: number }) => [a.key, a.n])).toEqual([["relatorio", 7]]);
  await expect(card).toHaveCount(0);
  // once every action is settled the table is emptied
  await expect.poll(() => page.evaluate(async () => ((await (window as any).vornDb.queue()) as unknown[]).length)).toBe(0);
});

test("cancelling a refused change from the sidebar leaves it unsent", async ({ page }) => {
  await open(page);
  await store("POST", "/refuse", { key: "rascunho" });
  await page.evaluate(async () => {
    const db = (window as any).vornDb;
    await db.queueApi.enqueueAction({ entity: "e2eObjects", entityId: "rascunho", type: "update", payload: { op: "update", n: 1 } });
    await db.queueRun();
  });
  const card = page.locator('[data-slot="outbox-failure-card"]');
  await card.getByRole("button", { name: "Cancelar" }).click();
  await expect(card).toHaveCount(0);
  await expect.poll(() => page.evaluate(async () => ((await (window as any).vornDb.queue()) as unknown[]).length)).toBe(0);
  expect((await store("GET", "/log")).applied).toEqual([]);
});
