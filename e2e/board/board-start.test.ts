// When a signed-in start at a board's address asks for the board view's chunk: from the network, once the
// application's chunk has run (its board route asks for the board's answer first, which the view's files
// would otherwise hold up on the browser's connections); served by the page's worker, whose cache costs no
// connection, beside the application's chunk, before that chunk is even in.
import { expect, test, type Page } from "@playwright/test";
import { PRODUCT, boardShown, openBoard, resetStandIn, signIn, signInTab } from "./board-kit";

test.beforeEach(async () => {
  await resetStandIn();
});

/** When the board view's chunk was asked for, and when the application's chunk had come in, in ms since the page's start. */
async function startOrder(page: Page): Promise<{ viewAsked: number; appIn: number }> {
  return page.evaluate(() => {
    const entries = performance.getEntriesByType("resource") as PerformanceResourceTiming[];
    const of = (file: RegExp) => entries.find((e) => file.test(new URL(e.name).pathname));
    return {
      viewAsked: of(/^\/assets\/opening-view-[\w-]+\.js$/)?.startTime ?? NaN,
      appIn: of(/^\/assets\/signed-in-[\w-]{8}\.js$/)?.responseEnd ?? NaN,
    };
  });
}

test("a board's start asks for the board view's chunk once the application's chunk is in, or beside it when the worker serves the page", async ({ page }) => {
  test.setTimeout(90_000);
  await signInTab(page, await signIn());
  await openBoard(page, PRODUCT);
  const fromNetwork = await startOrder(page);
  expect(fromNetwork.viewAsked).toBeGreaterThanOrEqual(fromNetwork.appIn);

  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.reload();
  await boardShown(page);
  expect(await page.evaluate(() => navigator.serviceWorker.controller !== null)).toBe(true);
  const fromWorker = await startOrder(page);
  expect(fromWorker.viewAsked).toBeLessThan(fromWorker.appIn);
});
