// The environment calendar in Chromium:
//   (a) the calendar's recurrence walk: 500 rules of every kind over a grid of
//       42 days, as a month view asks (median of 20 runs);
//   (b) a month of 1,000 due cards in the real page against the stand-in on
//       loopback: the time from the press on "Próximo" to the painted month,
//       its cards already read once (the render alone), and the first time
//       (the read from the service included).
// Run: npx tsx bench/calendar/run.ts (the page built in page/dist; under
// scripts/sandboxed.sh so port 8787 is free).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { startStandIn } from "../../e2e/support/service.ts";
import { STAND_IN_PORT } from "../../e2e/support/stand-in-url.ts";
import { bundleForChromium, withBenchPage } from "../browser-bundle.ts";
import { runBench, signedInChromium, standInCall } from "../stand-in-bench.ts";

const here = path.dirname(fileURLToPath(import.meta.url));
const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const RULES = 500;
const CARDS = 1000;

const pad = (n: number) => String(n).padStart(2, "0");
const dayKey = (d: Date) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;

function row(label: string, figure: number, target: string) {
  console.log("  %s %s %s", label.padEnd(58), `${figure.toFixed(1)} ms`.padStart(10), target.padStart(12));
}

/** Rules of every frequency and shape the service writes, with days of the month a month may lack. */
function manyRules(count: number, start: string) {
  return Array.from({ length: count }, (_, i) => {
    const time = `${pad(i % 24)}:${pad((i * 7) % 60)}`;
    switch (i % 4) {
      case 0:
        return { type: { frequency: "daily", interval: 1 + (i % 3) }, time, start_date: start };
      case 1:
        return { type: { frequency: "weekly", interval: 1 + (i % 2), week_days: [i % 7, (i + 3) % 7] }, time, start_date: start };
      case 2:
        return { type: { frequency: "monthly", interval: 1, mouth_day: String(28 + (i % 4)) }, time, start_date: start };
      default:
        return { type: { frequency: "yearly", interval: 1 }, time, start_date: start };
    }
  });
}

async function expandBench(): Promise<{ median: number; days: number }> {
  const bundle = await bundleForChromium(here, path.join(here, "expand-entry.ts"));
  let result = { median: NaN, days: 0 };
  const from = new Date();
  const to = new Date(from.getFullYear(), from.getMonth(), from.getDate() + 41);
  await withBenchPage(bundle, null, async (page) => {
    await page.waitForFunction(() => "VornBench" in window);
    const out = await page.evaluate(
      ([rules, a, b]) => (window as unknown as { VornBench: { expandMany: (r: unknown[], f: string, t: string, n: number) => { times: number[]; days: number } } }).VornBench.expandMany(rules as unknown[], a as string, b as string, 20),
      [manyRules(RULES, dayKey(from)), dayKey(from), dayKey(to)] as const,
    );
    result = { median: median(out.times), days: out.days };
  });
  return result;
}

const call = standInCall;

/**
 * From the press on the button to the frame that shows the month with its
 * cards (a day with more cards than fit shows its "+N" entry). A script
 * text: the page runs it as written.
 */
function pressAndPaint(page: Page, button: string, day: string): Promise<number> {
  return page.evaluate(`new Promise((resolve) => {
    const drawn = () => document.querySelector('td.fc-daygrid-day[data-date="${day}"] [data-slot="calendar-more"]');
    const t0 = performance.now();
    const observer = new MutationObserver(() => {
      if (!drawn()) return;
      observer.disconnect();
      requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - t0), 0));
    });
    observer.observe(document.body, { childList: true, subtree: true });
    document.querySelector('button[aria-label="${button}"]').click();
  })`) as Promise<number>;
}

async function monthBench(): Promise<{ first: number; render: number[] }> {
  const standIn = await startStandIn({ port: STAND_IN_PORT });
  const base = standIn.baseUrl;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-bench-calendar-"));
  try {
    const board = await call(base, "POST", "/api/__test/large-board", undefined, { columns: 1, cards: CARDS });
    const session = await call(base, "POST", "/api/auth", undefined, { email: "owner@demo.vorn.test", password: "Demo1234" });
    const ids: number[] = [];
    for (let p = 1; ids.length < CARDS; p += 1) {
      const page = await call(base, "GET", `/api/pipeline/cards/${board.column_ids[0]}?per_page=100&nextPage=${p}`, session.token);
      const entries = (page.card_pivot?.data ?? []) as { card_id: number }[];
      if (entries.length === 0) break;
      ids.push(...entries.map((e) => e.card_id));
    }
    // next month, 28 days of it: every fourth card at a time of day, the rest for the whole day
    const now = new Date();
    const month = (d: number) => new Date(now.getFullYear(), now.getMonth() + 1, d);
    await Promise.all(
      ids.map((id, i) =>
        call(base, "PUT", `/api/card/${id}/subtask/update-dates`, session.token, {
          due_date: `${dayKey(month(1 + (i % 28)))} ${i % 4 === 0 ? `${pad(8 + (i % 10))}:30:00` : "00:00:00"}`,
        }),
      ),
    );
    const context = await signedInChromium(profile, session, { width: 1440, height: 1000 });
    try {
      const page = await context.newPage();
      await page.goto(`${base}/c/${COMPANY}/e/${board.environment.uuid}/calendar`);
      await page.locator(".fc-daygrid-day").first().waitFor({ timeout: 30_000 });
      const day = dayKey(month(15));
      const first = await pressAndPaint(page, "Próximo", day);
      if (process.env.BENCH_SCREENSHOT) await page.screenshot({ path: process.env.BENCH_SCREENSHOT });
      const render: number[] = [];
      for (let i = 0; i < 5; i += 1) {
        await page.getByRole("button", { name: "Anterior", exact: true }).click();
        await page.locator(`td.fc-daygrid-day[data-date="${dayKey(now)}"]`).waitFor();
        render.push(await pressAndPaint(page, "Próximo", day));
      }
      return { first, render };
    } finally {
      await context.close();
    }
  } finally {
    await standIn.stop();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  if (!fs.existsSync(path.join(process.cwd(), "page", "dist", "index.html"))) throw new Error("page/dist is missing: build the page first");
  const expand = await expandBench();
  const month = await monthBench();
  console.log("environment calendar in Chromium");
  row(`(a) expandRecurrence, ${RULES} rules over 42 days (${expand.days} runs), median`, expand.median, "< 50 ms");
  row(`(b) month of ${CARDS.toLocaleString("en")} cards painted, already read, median of 5`, median(month.render), "< 300 ms");
  row("    the same month the first time, read from the service", month.first, "(info)");
  if (expand.median >= 50 || median(month.render) >= 300) process.exitCode = 1;
}

runBench(main);
