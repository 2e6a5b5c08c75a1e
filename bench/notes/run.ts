// Exports of a 50-page note with 20 pictures to DOCX and PDF (wall time and
// peak JS heap), and a folder reorder in a 500-folder tree.
// Run: npx tsx bench/notes/run.ts   (or bench/run.sh)
import path from "node:path";
import { fileURLToPath } from "node:url";
import { bundleForChromium, runBench, withBenchPage } from "../browser-bundle";

const here = path.dirname(fileURLToPath(import.meta.url));
const PAGES = 50;
const IMAGES = 20;
const FOLDERS = 500;

async function main() {
  const bundle = await bundleForChromium(here, path.join(here, "bench-entry.ts"));
  await withBenchPage(bundle, { width: 1024, height: 768 }, async (page) => {
    await page.waitForFunction(() => "VornBench" in window);
    // each picture a different 800 × 600 PNG, made once by the browser
    const png = Buffer.from(
      await page.evaluate(async () => {
        const canvas = new OffscreenCanvas(800, 600);
        const g = canvas.getContext("2d")!;
        for (let i = 0; i < 60; i++) {
          g.fillStyle = `hsl(${i * 6}, 70%, 50%)`;
          g.fillRect((i * 37) % 800, (i * 53) % 600, 120, 90);
        }
        const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: "image/png" })).arrayBuffer());
        return btoa(String.fromCharCode(...bytes));
      }),
      "base64",
    );
    await page.route("**/picture/*.png", (route) => route.fulfill({ status: 200, contentType: "image/png", body: png }));
    const cdp = await page.context().newCDPSession(page);

    const measure = async (kind: "docx" | "pdf") => {
      await cdp.send("HeapProfiler.collectGarbage");
      const base = (await cdp.send("Runtime.getHeapUsage")).usedSize;
      let peak = base;
      let sampling = true;
      const sampler = (async () => {
        while (sampling) {
          peak = Math.max(peak, (await cdp.send("Runtime.getHeapUsage")).usedSize);
          await new Promise((r) => setTimeout(r, 10));
        }
      })();
      const result = await page.evaluate(([k, pages, images]) => (window as any).VornBench[k](pages, images), [kind, PAGES, IMAGES] as const);
      sampling = false;
      await sampler;
      return { ...result, peakMb: peak / 1024 / 1024 };
    };
    // the first export of each kind loads its library; the second is the one measured
    await measure("docx");
    const docx = await measure("docx");
    await measure("pdf");
    const pdf = await measure("pdf");
    const reorder = await page.evaluate(([count]) => (window as any).VornBench.reorder(count, 200), [FOLDERS] as const);
    const median = reorder[Math.floor(reorder.length / 2)]!;
    const p95 = reorder[Math.floor(reorder.length * 0.95)]!;

    console.log(`notes export (${PAGES}-page note, ${IMAGES} pictures of 800 × 600 px)`);
    console.log(`  DOCX: ${docx.ms.toFixed(0)} ms (target under 1,500 ms), peak heap ${docx.peakMb.toFixed(0)} MB (target under 150 MB), ${(docx.bytes / 1024).toFixed(0)} KiB`);
    console.log(`  PDF:  ${pdf.ms.toFixed(0)} ms (target under 1,500 ms), peak heap ${pdf.peakMb.toFixed(0)} MB (target under 150 MB), ${(pdf.bytes / 1024).toFixed(0)} KiB`);
    console.log(`folder reorder in a ${FOLDERS}-folder tree: median ${median.toFixed(3)} ms, p95 ${p95.toFixed(3)} ms (target under 5 ms)`);
  });
}

runBench(main);
