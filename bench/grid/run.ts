// The data grid over 100,000 rows × 20 columns of mixed variants: first
// render, continuous scrolling, key moves, pastes, select-all and copy, and
// the text filter per keystroke, each beside its target.
// Run: npx tsx bench/grid/run.ts   (or bench/run.sh)
import path from "node:path";
import { fileURLToPath } from "node:url";
import tailwindcss from "@tailwindcss/vite";
import react from "@vitejs/plugin-react";
import { bundleForChromium, runBench, withBenchPage } from "../browser-bundle";

const here = path.dirname(fileURLToPath(import.meta.url));
const ROWS = 100_000;
const COLUMNS = 20;
const FRAME_MS = 1000 / 60;
const IDLE_FRAMES = 120;

const percentile = (values: number[], p: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))]!;
};
const ms = (n: number) => `${n.toFixed(1)} ms`;

async function main() {
  const bundle = await bundleForChromium(here, path.join(here, "bench-entry.tsx"), [react(), tailwindcss()]);
  await withBenchPage(bundle, { width: 1400, height: 900 }, async (page) => {
    await page.waitForFunction(() => "VornBench" in window);
    // the display's frame interval, read off the page before the grid is there: a scroll that keeps up has frames that long
    const idle: number[] = await page.evaluate((n) => (window as any).VornBench.idleFrames(n), IDLE_FRAMES);
    const interval = percentile(idle, 50);
    const first = await page.evaluate(([r, c]) => (window as any).VornBench.mount(r, c), [ROWS, COLUMNS]);
    console.log(`data grid, ${ROWS.toLocaleString("en")} rows × ${COLUMNS} columns of mixed variants`);
    console.log(`  first render:              ${ms(first)} (target under 1,000 ms)`);
    console.log(`  display frame interval:    ${ms(interval)} (median of ${IDLE_FRAMES} frames of the page at rest; their p95 ${ms(percentile(idle, 95))})`);

    const scrolled = await page.evaluate(() => (window as any).VornBench.scroll(300, 120));
    const long = scrolled.longTasks.filter((d: number) => d > 50);
    console.log(`  scroll frame p95:          ${ms(percentile(scrolled.frames, 95))} (target ≤ the display's frame interval, ${ms(interval)})`);
    console.log(`  scroll frames over one:    ${scrolled.frames.filter((f: number) => f > interval + 1).length} of ${scrolled.frames.length}`);
    console.log(`  scroll long tasks > 50 ms: ${long.length}${long.length ? ` (worst ${ms(Math.max(...long))})` : ""} (target 0)`);

    await page.evaluate(() => (window as any).VornBench.focusFirst());
    await page.waitForTimeout(50);
    const arrows: number[] = [];
    for (let i = 0; i < 20; i++) arrows.push(await page.evaluate(() => (window as any).VornBench.keyCost("ArrowDown")));
    const pages: number[] = [];
    for (let i = 0; i < 10; i++) pages.push(await page.evaluate(() => (window as any).VornBench.keyCost("PageDown")));
    console.log(`  ArrowDown, median:         ${ms(percentile(arrows, 50))} (target within one frame, ${FRAME_MS.toFixed(1)} ms)`);
    console.log(`  PageDown, median:          ${ms(percentile(pages, 50))} (target within one frame)`);

    for (const [rows, columns] of [[100, 10], [1000, 10]] as const) {
      const pasted = await page.evaluate(([r, c]) => (window as any).VornBench.paste(r, c), [rows, columns]);
      console.log(`  paste ${(rows * columns).toLocaleString("en")} cells:         ${ms(pasted.ms)}, ${pasted.changes} onDataChange (target 1), rows redrawn in view: ${pasted.redrawn}`);
      if (pasted.changes !== 1) throw new Error(`a paste made ${pasted.changes} data changes`);
    }

    await page.evaluate(() => (window as any).VornBench.mount(10_000, 20));
    const copy = await page.evaluate(() => (window as any).VornBench.selectAllAndCopy());
    console.log(`  Ctrl+A of ${copy.cells.toLocaleString("en")} cells:     ${ms(copy.selectMs)}; Ctrl+C: ${ms(copy.copyMs)}`);

    const word = "row 99";
    const keys: { toFrame: number[]; work: number[] } = await page.evaluate((w) => (window as any).VornBench.filterKeystrokes(w), word);
    const each = (values: number[]) => values.map((k, i) => `"${word.slice(0, i + 1)}" ${ms(k)}`).join(", ");
    console.log(`  filter per keystroke, main-thread work, median: ${ms(percentile(keys.work, 50))}, worst ${ms(Math.max(...keys.work))} (target under 16 ms)`);
    console.log(`    keystroke by keystroke: ${each(keys.work)}`);
    console.log(`  filter per keystroke, to the next frame (a frame's wait included), median: ${ms(percentile(keys.toFrame, 50))}, worst ${ms(Math.max(...keys.toFrame))}`);
    console.log(`    keystroke by keystroke: ${each(keys.toFrame)}`);
    if (process.env.BENCH_SCREENSHOT) await page.screenshot({ path: process.env.BENCH_SCREENSHOT });

    // the same again on a grid that has had its idle moments after the select-all and copy, as a
    // user's pause before typing gives it: the keystrokes above also pay for the search texts the
    // page had no idle time to make (the code the filter runs is warm here, from the run above)
    await page.evaluate(() => (window as any).VornBench.mount(10_000, 20));
    await page.evaluate(() => (window as any).VornBench.selectAllAndCopy());
    await page.evaluate(() => (window as any).VornBench.settle());
    const rested: { toFrame: number[]; work: number[] } = await page.evaluate((w) => (window as any).VornBench.filterKeystrokes(w), word);
    console.log(`  filter per keystroke after the page's idle moments, main-thread work, median: ${ms(percentile(rested.work, 50))}, worst ${ms(Math.max(...rested.work))} (target under 16 ms)`);
    console.log(`    keystroke by keystroke: ${each(rested.work)}`);
  });
}

runBench(main);
