// The list view in Chromium against the stand-in on loopback, one run, on an
// environment of 10 columns of 200 cards each: the whole list loaded (every
// section drawn, every table at its last page), then its shared scroll area
// scrolled from top to bottom, 40 px a frame: p95 (and median, longest) frame
// time and the largest number of row elements in the page at once.
// Run: npx tsx bench/list/run.ts (the page built in page/dist, or the build
// folder in VORN_BENCH_PAGE_DIST to measure another commit's list in the same
// minutes; under scripts/sandboxed.sh so port 8787 is free).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import type { Page } from "playwright-core";
import { startStandIn } from "../../e2e/support/service.ts";
import { STAND_IN_PORT } from "../../e2e/support/stand-in-url.ts";
import { DEMO_COMPANY, percentile, row, runBench, scrollThroughScript, signedInChromium, standInCall, type ScrolledThrough } from "../stand-in-bench.ts";

const COMPANY = DEMO_COMPANY;
const FRAME_MS = 1000 / 60;
// VORN_BENCH_LIST=COLUMNS,CARDS runs a smaller list while working on it
const [COLUMNS, CARDS] = (process.env.VORN_BENCH_LIST ?? "10,2000").split(",").map(Number) as [number, number];

const call = standInCall;

/** Scrolls the list down until every section is drawn and no table has a page left to load. */
async function loadWholeList(page: Page) {
  const area = page.locator('[data-slot="list-area"]');
  const started = Date.now();
  for (;;) {
    if (Date.now() - started > 300_000) throw new Error("the list did not finish loading");
    await area.evaluate((el) => el.scrollBy({ top: el.clientHeight }));
    await page.waitForTimeout(60);
    const done = await page.evaluate(() => {
      const el = document.querySelector('[data-slot="list-area"]')!;
      const waiting = document.querySelectorAll('[data-slot="list-section-waiting"], [data-slot="list-rows-loading"]').length;
      return waiting === 0 && el.scrollTop + el.clientHeight >= el.scrollHeight - 2;
    });
    if (done) return Date.now() - started;
  }
}

// Scrolls the area from its top to its end, 40 px a frame, noting each frame's time and the rows in the page.
const SCROLL_THROUGH = scrollThroughScript('[data-slot="grid-row"], [data-slot="list-row"]', 50000);

async function main() {
  const pageDist = path.resolve(process.env.VORN_BENCH_PAGE_DIST ?? path.join("page", "dist"));
  if (!fs.existsSync(path.join(pageDist, "index.html"))) throw new Error(`${pageDist} is missing: build the page first`);
  const standIn = await startStandIn({ port: STAND_IN_PORT, pageDist });
  const base = standIn.baseUrl;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-bench-list-"));
  try {
    const made = await call(base, "POST", "/api/__test/large-board", undefined, { columns: COLUMNS, cards: CARDS });
    const session = await call(base, "POST", "/api/auth", undefined, { email: "owner@demo.vorn.test", password: "Demo1234" });
    const context = await signedInChromium(profile, session, { width: 1440, height: 900 });
    try {
      const page = context.pages()[0] ?? (await context.newPage());
      // the browser's own split of the main thread's time over the load: script, style, layout
      const cdp = await context.newCDPSession(page);
      await cdp.send("Performance.enable");
      const split = async () => {
        const { metrics } = await cdp.send("Performance.getMetrics");
        const of = (name: string) => (metrics.find((m) => m.name === name)?.value ?? 0) * 1000;
        return { script: of("ScriptDuration"), style: of("RecalcStyleDuration"), layout: of("LayoutDuration"), task: of("TaskDuration") };
      };
      const profiling = process.env.VORN_BENCH_CPU_PROFILE;
      if (profiling) {
        await cdp.send("Profiler.enable");
        await cdp.send("Profiler.start");
      }
      await page.goto(`${base}/c/${COMPANY}/e/${made.environment.uuid}/list`);
      await page.locator('[data-slot="list-section"]').first().waitFor({ timeout: 60_000 });
      const loadMs = await loadWholeList(page);
      const loadSplit = await split();
      if (profiling) fs.writeFileSync(profiling, JSON.stringify((await cdp.send("Profiler.stop")).profile));
      const rowsLoaded = await page.evaluate(() =>
        [...document.querySelectorAll('[data-slot="list-section-count"]')].reduce((n, el) => n + Number(/\d+/.exec(el.textContent ?? "")?.[0] ?? 0), 0),
      );
      await page.waitForLoadState("networkidle");
      const area = page.locator('[data-slot="list-area"]');
      await area.evaluate((el) => (el.scrollTop = 0));
      await page.waitForTimeout(500);
      const measured = (await area.evaluate((el, script) => (0, eval)(script)(el), SCROLL_THROUGH)) as ScrolledThrough;
      console.log(`list view in Chromium, ${COLUMNS} sections of ${CARDS / COLUMNS} rows (one run)`);
      row("whole list loaded, scrolling down as it loads", loadMs, "-", "ms");
      console.log(
        "  main thread over the load: %d ms busy, %d ms script, %d ms style, %d ms layout",
        Math.round(loadSplit.task),
        Math.round(loadSplit.script),
        Math.round(loadSplit.style),
        Math.round(loadSplit.layout),
      );
      row("scroll through the list: frame time p95", percentile(measured.frames, 95), `<= ${FRAME_MS.toFixed(1)} ms`, "ms");
      row("scroll through the list: frame time median", percentile(measured.frames, 50), "-", "ms");
      row("scroll through the list: longest frame", Math.max(...measured.frames), "-", "ms");
      row("row elements in the page (most at once)", measured.most, "bounded by the viewport", "");
      console.log("  %d rows in %d sections, scrolled in %d frames", rowsLoaded, COLUMNS, measured.steps);
    } finally {
      await context.close();
    }
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
    await standIn.stop();
  }
}

runBench(main);
