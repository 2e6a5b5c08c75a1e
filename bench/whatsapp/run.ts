// WhatsApp threads in Chromium: opening a 2,000-message thread with media
// (normalise and merge every page), receipts and incoming messages applied to
// the cached thread one event at a time with the merge a render runs after
// each, and the pure work of a composer keystroke. Median and p95 after warm-up.
// Run: npx tsx bench/whatsapp/run.ts
import path from "node:path";
import { fileURLToPath } from "node:url";
import { bundleForChromium, runBench, withBenchPage } from "../browser-bundle.ts";
import { percentile, row } from "../stand-in-bench.ts";

const here = path.dirname(fileURLToPath(import.meta.url));
const MESSAGES = 2000;

runBench(async () => {
  const bundle = await bundleForChromium(here, path.join(here, "bench-entry.ts"));
  await withBenchPage(bundle, null, async (page) => {
    await page.waitForFunction(() => "VornBench" in window);
    type Bench = {
      open: (count: number, repeats: number) => { times: number[]; shown: number };
      events: (count: number) => number[];
      keystroke: (repeats: number) => number[];
    };
    const bench = <T>(run: (b: Bench, count: number) => T) =>
      page.evaluate(([source, count]) => new Function("b", "count", `return (${source})(b, count)`)((window as unknown as { VornBench: Bench }).VornBench, count), [run.toString(), MESSAGES] as const) as Promise<T>;
    const open = await bench((b, count) => b.open(count, 30));
    const events = await bench((b, count) => b.events(count));
    const keys = await bench((b) => b.keystroke(500));
    console.log(`WhatsApp thread of ${MESSAGES} messages (every tenth with media), ${open.shown} shown`);
    row("open: normalise and merge every page, median", percentile(open.times.slice(5), 50), "< 300 ms", "ms", 1);
    row("open: p95", percentile(open.times.slice(5), 95), "< 300 ms", "ms", 1);
    row("one push event (100 receipts, 20 incoming) with the merge after it, median", percentile(events.slice(10), 50), "< 1 ms", "ms", 3);
    row("one push event with the merge after it, p95", percentile(events.slice(10), 95), "< 1 ms", "ms", 3);
    row("composer keystroke (bold split, file check), p95", percentile(keys.slice(50), 95), "< 8 ms", "ms", 3);
  });
});
