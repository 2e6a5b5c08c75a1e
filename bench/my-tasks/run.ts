// Personal tasks in Chromium:
//   (a) a select-all change (priority) drawn on 50 cached pages of 50 inbox
//       rows at once, target within one frame (16.7 ms);
//   (b) the personal calendar's month: 1,000 tasks and the occurrences of 200
//       recurring rules turned into the grid's entries (visibility applied,
//       each day capped to what its cell shows), target under 300 ms. The
//       grid's own painting is not in this figure.
// Median and p95 of 30 runs after 5 warm-up runs.
// Run: npx tsx bench/my-tasks/run.ts
import path from "node:path";
import { fileURLToPath } from "node:url";
import { bundleForChromium, runBench, withBenchPage } from "../browser-bundle.ts";
import { percentile, row } from "../stand-in-bench.ts";

const here = path.dirname(fileURLToPath(import.meta.url));

runBench(async () => {
  const bundle = await bundleForChromium(here, path.join(here, "bench-entry.ts"));
  await withBenchPage(bundle, null, async (page) => {
    await page.waitForFunction(() => "VornBench" in window);
    type Bench = { selectAllPatch: (p: number, n: number, r: number) => { times: number[] }; personalMonth: (t: number, r: number, n: number) => { times: number[]; shown: number } };
    const patch = await page.evaluate(() => (window as unknown as { VornBench: Bench }).VornBench.selectAllPatch(50, 50, 35));
    const month = await page.evaluate(() => (window as unknown as { VornBench: Bench }).VornBench.personalMonth(1000, 200, 35));
    const measured = (times: number[]) => times.slice(5);
    console.log("personal tasks in Chromium");
    row("select-all patch, 50 pages x 50 rows: median", percentile(measured(patch.times), 50), "< 16.7 ms", "ms", 2);
    row("select-all patch, 50 pages x 50 rows: p95", percentile(measured(patch.times), 95), "< 16.7 ms", "ms", 2);
    row("month entries, 1,000 tasks + 200 rules: median", percentile(measured(month.times), 50), "< 300 ms", "ms", 2);
    row("month entries, 1,000 tasks + 200 rules: p95", percentile(measured(month.times), 95), "< 300 ms", "ms", 2);
    console.log("  %d entries handed to the grid", month.shown);
  });
});
