// Chat timeline in real Chromium: 10,000 messages in 200 pages of 50, 2,000
// of them with media, the newest 200 naming 20 web addresses.
// Run: npx tsx bench/chat/run.ts   (or bench/run.sh); BENCH_SCREENSHOT=file.png also saves a picture of the timeline at the unread divider
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "vite";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const ARGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"];
const fakes = path.join(here, "fakes.tsx");
// The utility classes the timeline's layout rests on (the page's stylesheet is not bundled here).
const LAYOUT = [
  ".relative{position:relative}.absolute{position:absolute}.flex{display:flex}.flex-col{flex-direction:column}",
  ".flex-1{flex:1 1 0%}.min-h-0{min-height:0}.h-full{height:100%}.overflow-y-auto{overflow-y:auto}",
  ".top-0{top:0}.left-0{left:0}.w-full{width:100%}.items-center{align-items:center}.justify-center{justify-content:center}",
  ".px-4{padding-left:1rem;padding-right:1rem}.py-1\\.5{padding-top:.375rem;padding-bottom:.375rem}.my-3{margin:.75rem 0}.gap-2{gap:.5rem}",
  // media boxes keep their size before their pictures load, as on the page
  ".grid{display:grid}.aspect-\\[8\\/5\\]{aspect-ratio:8/5}.max-w-96{max-width:24rem}.w-\\[340px\\]{width:340px}.max-w-full{max-width:100%}",
  ".object-cover{object-fit:cover}.overflow-hidden{overflow:hidden}.size-24{width:6rem;height:6rem}.shrink-0{flex-shrink:0}.flex-row{flex-direction:row}",
].join("");

const PNG = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAFklEQVR4nGO4YGBAEmIY1TCqYfhqAAA+XjAQexaBIwAAAABJRU5ErkJggg==", "base64");

async function bundle(): Promise<string> {
  const out = await build({
    configFile: false,
    logLevel: "warn",
    root: here,
    define: { "process.env.NODE_ENV": JSON.stringify("production") },
    esbuild: { jsx: "automatic" },
    // The service calls, the push channel and the rich text give way to in-page stand-ins.
    resolve: {
      alias: [
        { find: /^\.\.\/api\/chat-service$/, replacement: fakes },
        { find: /^\.\.\/useChatWS$/, replacement: fakes },
        { find: /^\.\.\/text\/ChatMessageText$/, replacement: fakes },
      ],
    },
    // The link previews' one call to the service, counted in the page.
    plugins: [
      {
        name: "bench-link-preview",
        enforce: "pre",
        resolveId: (source, importer) => (source === "../../editor" && importer?.endsWith("link-previews.ts") ? fakes : null),
      },
    ],
    build: {
      write: false,
      minify: true,
      lib: { entry: path.join(here, "bench-entry.tsx"), formats: ["iife"], name: "VornBench", fileName: () => "bench.js" },
    },
  });
  const result = Array.isArray(out) ? out[0]! : out;
  if (!("output" in result)) throw new Error("vite gave no bundle");
  const chunk = result.output.find((o) => o.type === "chunk");
  if (!chunk || chunk.type !== "chunk") throw new Error("vite gave no chunk");
  return chunk.code;
}

async function main() {
  const code = await bundle();
  const server = http.createServer((req, res) => {
    if (req.url?.startsWith("/media/")) {
      res.writeHead(200, { "Content-Type": req.url.endsWith(".png") ? "image/png" : "application/octet-stream" }).end(PNG);
      return;
    }
    if (req.url === "/bench.js") {
      res.writeHead(200, { "Content-Type": "text/javascript; charset=utf-8" }).end(code);
      return;
    }
    res.writeHead(200, { "Content-Type": "text/html; charset=utf-8" }).end(`<!doctype html><html><head><style>${LAYOUT}</style></head><body style="margin:0"><script src="/bench.js"></script></body></html>`);
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const port = (server.address() as { port: number }).port;
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ARGS });
  try {
    const page = await browser.newPage({ viewport: { width: 1000, height: 900 } });
    await page.goto(`http://127.0.0.1:${port}/`);
    await page.waitForFunction(() => "VornBench" in window);
    const paint = await page.evaluate(() => (window as any).VornBench.firstPaint());
    console.log("chat timeline (10,000 messages, 2,000 with media, 200 pages of 50, 30 unread)");
    console.log("  first paint with the unread divider in view: %s ms (target 500 ms or less)", paint.ms.toFixed(0));
    console.log("  read marks on entry: %d (target 1)", paint.readMarks.length);
    if (process.env.BENCH_SCREENSHOT) await page.screenshot({ path: process.env.BENCH_SCREENSHOT });
    const kept = await page.evaluate(() => (window as any).VornBench.olderPagesKeepPlace());
    console.log("  older pages arriving above the view, 5 times: the top message moved %s px (target 0 each)", kept.moves.map((px: number) => px.toFixed(0)).join(", "));
    if (kept.moves.some((px: number) => px > 1)) process.exitCode = 1;
    const scroll = await page.evaluate(() => (window as any).VornBench.scrollToTop());
    console.log("  scroll bottom to top: %d frames in %s s over %d pages, %d over 50 ms (target 0), worst %s ms", scroll.frames, (scroll.totalMs / 1000).toFixed(1), scroll.pages, scroll.slow, scroll.worst.toFixed(0));
    console.log("  messages drawn on the way to the top: %d (target 10,000)", scroll.shown);
    console.log("  frame p95 while scrolling: %s ms (target 16.7 ms or less); long tasks over 50 ms: %d (target 0), longest %s ms", scroll.p95.toFixed(1), scroll.longTasks, scroll.longestTask.toFixed(0));
    if (scroll.p95 > 16.7 || scroll.longTasks > 0) process.exitCode = 1;
    const previews = await page.evaluate(() => (window as any).VornBench.previewRequests());
    console.log("  link previews of 200 messages sharing 20 addresses: %d requests (target 20)", previews);
    if (previews !== 20) process.exitCode = 1;
    const pushed = await page.evaluate(() => (window as any).VornBench.pushes());
    console.log("  500 pushed messages in %s s (every fifth own, answer and push both): %d lost, %d doubled, %d temporary left (target 0 each)", (pushed.elapsed / 1000).toFixed(1), pushed.lost, pushed.doubled, pushed.temporary);
    if (pushed.lost || pushed.doubled || pushed.temporary) process.exitCode = 1;
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
