// The task inbox's rows in Chromium: 50 pages of 50 entries (every tenth a
// card already listed on the page before) joined, each card kept once, and
// narrowed by a search of two words, as every change of the list does:
// median and p95 of 40 runs after 10 warm-up runs, and the first run, which
// folds every title once.
// Run: npx tsx bench/inbox/run.ts
import path from "node:path";
import { fileURLToPath } from "node:url";
import { bundleForChromium, runBench, withBenchPage } from "../browser-bundle.ts";
import { percentile, row } from "../stand-in-bench.ts";

const here = path.dirname(fileURLToPath(import.meta.url));
const PAGES = 50;
const PER_PAGE = 50;
const TARGET_MS = 4;

runBench(async () => {
  const bundle = await bundleForChromium(here, path.join(here, "bench-entry.ts"));
  await withBenchPage(bundle, null, async (page) => {
    await page.waitForFunction(() => "VornBench" in window);
    type Bench = { rebuild: (pages: number, perPage: number, search: string, repeats: number) => { times: number[]; rows: number } };
    const run = (search: string) =>
      page.evaluate(([p, n, s]) => (window as unknown as { VornBench: Bench }).VornBench.rebuild(p as number, n as number, s as string, 50), [PAGES, PER_PAGE, search] as const);
    const twoWords = await run("relatório mensal");
    const oneWord = await run("relatório");
    const measured = (times: number[]) => times.slice(10);
    console.log(`task inbox rows in Chromium: ${PAGES} pages of ${PER_PAGE} entries, each card once`);
    row("two-word search: time per change, median", percentile(measured(twoWords.times), 50), `< ${TARGET_MS} ms`, "ms", 2);
    row("two-word search: time per change, p95", percentile(measured(twoWords.times), 95), `< ${TARGET_MS} ms`, "ms", 2);
    row("two-word search: first rebuild of all pages (each title folded once)", twoWords.times[0]!, "-", "ms", 2);
    row("one word (no page-side filter): median", percentile(measured(oneWord.times), 50), "-", "ms", 2);
    console.log("  %d rows kept of %d entries (two words), %d with one word", twoWords.rows, PAGES * PER_PAGE, oneWord.rows);
  });
});
