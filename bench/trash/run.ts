// The trash page in Chromium against the stand-in on loopback, one run, with
// 5,000 cards in the trash: the time from choosing "Lixeira" in the sidebar
// to its first rows; the grid scrolled top to bottom, 40 px a frame, with
// 1,000 and then 5,000 rows loaded (frame time p95 and the row elements in
// the page); and a burst of 100 `card.deleted` over 2 s with 10 and 50 pages
// loaded: the trash requests it cost and the time until they settled.
// Run: npx tsx bench/trash/run.ts (the page built in page/dist; under
// scripts/sandboxed.sh so port 8787 is free).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import type { Page } from "playwright-core";
import { startStandIn } from "../../e2e/support/service.ts";
import { STAND_IN_PORT } from "../../e2e/support/stand-in-url.ts";
import { DEMO_COMPANY, percentile, row, runBench, scrollThroughScript, signedInChromium, standInCall, type ScrolledThrough } from "../stand-in-bench.ts";

const COMPANY = DEMO_COMPANY;
const FRAME_MS = 1000 / 60;
const PER_PAGE = 20;
// VORN_BENCH_TRASH=CARDS runs a smaller trash while working on it
const CARDS = Number(process.env.VORN_BENCH_TRASH ?? 5000);
const call = standInCall;

const ROW = '[data-slot="trash-list"] [role="row"][data-row-id]';
const SCROLLER = '[data-slot="trash-list"] [data-slot="grid"]';
const loadedRows = (page: Page) => page.locator(SCROLLER).getAttribute("aria-rowcount").then(Number);

/** Scrolls the grid to its end until `count` rows are loaded (or none is left). */
async function loadRows(page: Page, count: number) {
  const grid = page.locator(SCROLLER);
  const started = Date.now();
  let still = 0;
  for (let last = -1; ; ) {
    const now = await loadedRows(page);
    if (now >= count) return;
    // the same number for 2 s: no page is left
    still = now === last ? still + 1 : 0;
    if (still > 60) return;
    last = now;
    if (Date.now() - started > 600_000) throw new Error("the trash did not load its rows");
    await grid.evaluate((el) => (el.scrollTop = el.scrollHeight));
    await page.waitForTimeout(30);
  }
}

const SCROLL_THROUGH = scrollThroughScript(ROW, 200_000);

async function scrollThrough(page: Page): Promise<ScrolledThrough> {
  const grid = page.locator(SCROLLER);
  await page.waitForLoadState("networkidle");
  await grid.evaluate((el) => (el.scrollTop = 0));
  await page.waitForTimeout(300);
  return (await grid.evaluate((el, script) => (0, eval)(script)(el), SCROLL_THROUGH)) as ScrolledThrough;
}

/** 100 `card.deleted` on the company channel over 2 s: the trash requests they cost and when those settled. */
async function burst(page: Page, base: string, companyId: number) {
  const asked: number[] = [];
  const answered: number[] = [];
  const onRequest = (r: { url: () => string }) => r.url().includes("/api/trash/") && asked.push(Date.now());
  // a refetch the cache cancels ends too, without an answer
  const onEnd = (r: { url: () => string }) => r.url().includes("/api/trash/") && answered.push(Date.now());
  await page.waitForLoadState("networkidle");
  page.on("request", onRequest);
  page.on("requestfinished", onEnd);
  page.on("requestfailed", onEnd);
  for (let i = 0; i < 100; i++) {
    await call(base, "POST", "/api/__test/push", undefined, { channel: `private-enterprise.${companyId}`, event: "card.deleted", data: { card_id: 1_000_000 + i } });
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  const lastEvent = Date.now();
  // settled: nothing asked or waiting for a second
  for (;;) {
    await page.waitForTimeout(250);
    const quiet = Date.now() - Math.max(lastEvent, asked.at(-1) ?? 0, answered.at(-1) ?? 0) > 1000;
    if (quiet && answered.length >= asked.length) break;
    if (Date.now() - lastEvent > 120_000) throw new Error("the trash requests did not settle");
  }
  page.off("request", onRequest);
  page.off("requestfinished", onEnd);
  page.off("requestfailed", onEnd);
  return { requests: asked.length, settleMs: Math.max(0, (answered.at(-1) ?? lastEvent) - lastEvent) };
}

async function main() {
  if (!fs.existsSync(path.join(process.cwd(), "page", "dist", "index.html"))) throw new Error("page/dist is missing: build the page first");
  const standIn = await startStandIn({ port: STAND_IN_PORT });
  const base = standIn.baseUrl;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-bench-trash-"));
  try {
    const made = await call(base, "POST", "/api/__test/large-board", undefined, { columns: 10, cards: CARDS, trashed: true });
    const session = await call(base, "POST", "/api/auth", undefined, { email: "owner@demo.vorn.test", password: "Demo1234" });
    const companyId = (await call(base, "GET", "/api/environment/pipeline", session.token)).environment.find((e: { uuid: string }) => e.uuid === made.environment.uuid).enterprise_id as number;
    // the service's own share: one page of the cards list, asked from here
    const serviceStarted = performance.now();
    await call(base, "GET", "/api/trash/cards?page=1&per_page=20&search=&from=&to=&order=desc&sortBy=deleted_at", session.token);
    const servicePageMs = performance.now() - serviceStarted;
    const context = await signedInChromium(profile, session, { width: 1440, height: 900 });
    try {
      const page = context.pages()[0] ?? (await context.newPage());
      await page.goto(`${base}/c/${COMPANY}/environments`);
      const entry = page.locator('[data-slot="more-options"] a', { hasText: "Lixeira" });
      await entry.waitFor({ timeout: 60_000 });
      await page.waitForLoadState("networkidle");
      // timed in the page, from the press on the entry to the first row in the DOM: a
      // locator's wait polls and would add its own interval to the figure
      await page.evaluate((row) => {
        const times = ((window as unknown as { __trashTimes: { pressed?: number; shown?: number } }).__trashTimes = {});
        addEventListener("pointerdown", () => (times.pressed ??= performance.now()), { capture: true, once: true });
        const observer = new MutationObserver(() => {
          if (times.pressed !== undefined && document.querySelector(row)) {
            times.shown = performance.now();
            observer.disconnect();
          }
        });
        observer.observe(document.body, { childList: true, subtree: true });
      }, ROW);
      await entry.click();
      await page.locator(ROW).first().waitFor({ timeout: 60_000 });
      const firstRowsMs = await page.evaluate(() => {
        const { pressed, shown } = (window as unknown as { __trashTimes: { pressed: number; shown: number } }).__trashTimes;
        return shown - pressed;
      });

      console.error("first rows: %d ms", Math.round(firstRowsMs));
      await loadRows(page, 1000);
      const at1000 = await scrollThrough(page);
      const loaded1000 = await loadedRows(page);
      console.error("scrolled with %d rows", loaded1000);
      await loadRows(page, CARDS);
      const at5000 = await scrollThrough(page);
      const loaded5000 = await loadedRows(page);

      await context.close();
      // each burst in a fresh profile, so the stored cache does not bring back every page loaded above
      const bursts: Array<[number, { requests: number; settleMs: number }]> = [];
      for (const pages of [10, 50]) {
        const fresh = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-bench-trash-"));
        const other = await signedInChromium(fresh, session, { width: 1440, height: 900 });
        try {
          const tab = other.pages()[0] ?? (await other.newPage());
          await tab.goto(`${base}/c/${COMPANY}/trash`);
          await tab.locator(ROW).first().waitFor({ timeout: 60_000 });
          await loadRows(tab, pages * PER_PAGE);
          const loadedPages = Math.ceil((await loadedRows(tab)) / PER_PAGE);
          bursts.push([loadedPages, await burst(tab, base, companyId)]);
          console.error("burst with %d pages: %j", loadedPages, bursts.at(-1)![1]);
        } finally {
          await other.close();
          fs.rmSync(fresh, { recursive: true, force: true });
        }
      }

      console.log(`trash page in Chromium, ${CARDS} cards in the trash (one run)`);
      row("first rows after choosing Lixeira", firstRowsMs, "< 300 ms", "ms");
      row("  of which the service answering a page", servicePageMs, "-", "ms");
      for (const [loaded, measured] of [[loaded1000, at1000], [loaded5000, at5000]] as const) {
        row(`scroll with ${loaded} rows loaded: frame time p95`, percentile(measured.frames, 95), `<= ${FRAME_MS.toFixed(1)} ms`, "ms");
        row(`scroll with ${loaded} rows loaded: longest frame`, Math.max(...measured.frames), "-", "ms");
        row(`scroll with ${loaded} rows loaded: row elements (most)`, measured.most, "bounded by the viewport", "", 0);
      }
      for (const [pages, measured] of bursts) {
        row(`100 card.deleted over 2 s, ${pages} pages loaded: requests`, measured.requests, `<= ${2 * pages}`, "", 0);
        row(`100 card.deleted over 2 s, ${pages} pages loaded: settled`, measured.settleMs, "-", "ms", 0);
      }
    } finally {
      await context.close().catch(() => undefined);
    }
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
    await standIn.stop();
  }
}

runBench(main);
