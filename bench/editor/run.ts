// Typing into the card-description editor holding a 2,000-block document of
// every kind: main-thread time per keystroke (the host serialises the document
// on every change) against one 60 Hz frame, and the serialisation alone; the
// link-preview planner each change runs; opening a 1,500-block note with 20
// pictures.
// Run: npx tsx bench/editor/run.ts   (or bench/run.sh); BENCH_SCREENSHOT=file.png also saves a picture of the editor after typing
import path from "node:path";
import { fileURLToPath } from "node:url";
import tailwindcss from "@tailwindcss/vite";
import react from "@vitejs/plugin-react";
import { bundleForChromium, runBench, withBenchPage } from "../browser-bundle";

const here = path.dirname(fileURLToPath(import.meta.url));
const BLOCKS = 2000;
const WARM_UP = "aquecendo ";
const TYPED = "o rato roeu a roupa do rei de roma e a rainha com raiva resolveu remendar ".repeat(3);
const FRAME_MS = 1000 / 60;
const PLANNER_TARGET_MS = 2;
const OPEN_BLOCKS = 1500;
const OPEN_IMAGES = 20;
const OPEN_TARGET_MS = 500;

const percentile = (values: number[], p: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))]!;
};

async function main() {
  const bundle = await bundleForChromium(here, path.join(here, "bench-entry.tsx"), [react(), tailwindcss()]);
  await withBenchPage(bundle, { width: 1280, height: 900 }, async (page) => {
    await page.waitForFunction(() => "VornBench" in window);
    const rendered = await page.evaluate((blocks) => (window as any).VornBench.mount(blocks), BLOCKS);
    if (rendered < BLOCKS) throw new Error(`the editor shows ${rendered} blocks, expected ${BLOCKS}`);

    await page.evaluate(() => (window as any).VornBench.placeCaret(1000));
    await page.keyboard.type(WARM_UP);
    await page.evaluate(() => (window as any).VornBench.startMeasuring());
    // one key at a time, each measured alone: the next waits until the last one's work is done
    for (let i = 0; i < TYPED.length; i++) {
      await page.keyboard.type(TYPED[i]!);
      await page.waitForFunction((count) => (window as any).VornBench.results().keystrokeMs.length >= count, i + 1, { polling: 5 });
    }
    const { keystrokeMs, changes, lastText } = await page.evaluate(() => (window as any).VornBench.results());
    if (keystrokeMs.length !== TYPED.length) throw new Error(`measured ${keystrokeMs.length} keystrokes of ${TYPED.length}`);
    if (changes !== TYPED.length) throw new Error(`${changes} serialised changes for ${TYPED.length} keystrokes`);
    if (!String(lastText).includes((WARM_UP + TYPED).trim())) throw new Error("the typed text is missing from the saved document, or landed out of order");
    const serialiseMs = await page.evaluate(() => (window as any).VornBench.serialiseCost(51));
    const plannerMs = await page.evaluate(() => (window as any).VornBench.plannerCost(51));

    const median = percentile(keystrokeMs, 50);
    const p95 = percentile(keystrokeMs, 95);
    const max = Math.max(...keystrokeMs);
    console.log(`editor typing (${BLOCKS}-block document of every kind, ${TYPED.length} keystrokes in block 1,000, serialised on every change)`);
    console.log(`  per keystroke, median: ${median.toFixed(2)} ms (target under ${FRAME_MS.toFixed(1)} ms, one 60 Hz frame)`);
    console.log(`  per keystroke, p95:    ${p95.toFixed(2)} ms (target under ${FRAME_MS.toFixed(1)} ms)`);
    console.log(`  per keystroke, max:    ${max.toFixed(2)} ms`);
    console.log(`  serialisation alone:   ${serialiseMs.toFixed(2)} ms per change, ${(String(lastText).length / 1024).toFixed(0)} KiB of text (target under ${FRAME_MS.toFixed(1)} ms)`);
    console.log(`  preview planner:       ${plannerMs.toFixed(2)} ms per change (target under ${PLANNER_TARGET_MS} ms)`);
    const open = await page.evaluate(([blocks, images]) => (window as any).VornBench.openCost(blocks, images, 3), [OPEN_BLOCKS, OPEN_IMAGES]);
    if (open.rendered < OPEN_BLOCKS) throw new Error(`the opened note shows ${open.rendered} blocks, expected ${OPEN_BLOCKS}`);
    if (open.pictures !== OPEN_IMAGES) throw new Error(`the opened note shows ${open.pictures} pictures, expected ${OPEN_IMAGES}`);
    console.log(`editor opening (${OPEN_BLOCKS}-block note of every kind with ${OPEN_IMAGES} pictures, median of 3)`);
    console.log(`  to the first frame with every block: ${open.medianMs.toFixed(0)} ms (target under ${OPEN_TARGET_MS} ms)`);
    if (process.env.BENCH_SCREENSHOT) await page.screenshot({ path: process.env.BENCH_SCREENSHOT });
  });
}

runBench(main);
