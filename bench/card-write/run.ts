// The card write primitive's own main-thread work per write on a cache shaped
// like a 4,000-card board, in Chromium.
// Run: npx tsx bench/card-write/run.ts   (or bench/run.sh)
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { bundleForChromium, runBench, withBenchPage } from "../browser-bundle";

const here = path.dirname(fileURLToPath(import.meta.url));
const WRITES = 400;

const at = (sorted: number[], p: number) => sorted[Math.min(sorted.length - 1, Math.floor((sorted.length * p) / 100))]!;

async function main() {
  await withBenchPage(await bundleForChromium(here, path.join(here, "bench-entry.ts")), null, async (page) => {
    await page.waitForFunction(() => "VornBench" in window);
    const times = (await page.evaluate((n) => (window as any).VornBench.writeTimes(n), WRITES)) as number[];
    // the first writes warm the code up
    const sorted = times.slice(WRITES / 4).sort((a, b) => a - b);
    console.log("card write on a 4,000-card board (20 columns' pages, 200 details; %d writes, the last %d timed; load %s)", WRITES, sorted.length, os.loadavg()[0]!.toFixed(1));
    console.log("  median %s ms, p95 %s ms per write (part of the drop, whose repaint is due within 2 frames)", at(sorted, 50).toFixed(3), at(sorted, 95).toFixed(3));
  });
}

runBench(main);
