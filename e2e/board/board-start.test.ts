// Whether a signed-in start at a board's address asks for the board view's chunk from the document, before
// the page's own modules run: not from the network, where its files would take the connections the board's
// answer needs (the board's route asks for that answer first, then the view); yes when the page's worker
// serves the page from its cache, which costs no connection, so the view comes in beside the application.
import { expect, test, type Page } from "@playwright/test";
import { PRODUCT, boardShown, openBoard, resetStandIn, signIn, signInTab } from "./board-kit";

test.beforeEach(async () => {
  await resetStandIn();
});

// The module preloads the document holds once it is parsed, before its deferred module scripts run.
const NOTE_DOCUMENT_PRELOADS = `document.addEventListener("readystatechange", () => {
  if (document.readyState === "interactive")
    window.__documentPreloads = [...document.querySelectorAll('link[rel="modulepreload"]')].map((link) => new URL(link.href).pathname);
});`;

const viewPreloaded = (page: Page) =>
  page.evaluate(() => ((window as unknown as { __documentPreloads: string[] }).__documentPreloads ?? []).some((path) => /^\/assets\/opening-view-[\w-]+\.js$/.test(path)));

test("a board's start asks for the board view's chunk from the document only when the worker serves the page", async ({ page }) => {
  test.setTimeout(90_000);
  await page.addInitScript(NOTE_DOCUMENT_PRELOADS);
  await signInTab(page, await signIn());
  await openBoard(page, PRODUCT);
  expect(await viewPreloaded(page)).toBe(false);

  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.reload();
  await boardShown(page);
  expect(await page.evaluate(() => navigator.serviceWorker.controller !== null)).toBe(true);
  expect(await viewPreloaded(page)).toBe(true);
});
