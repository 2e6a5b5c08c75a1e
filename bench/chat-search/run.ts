// The all-chats message search in real Chromium: 50 chats answering 20 hits
// each (1,000 excerpts with the searched word); the time from the last
// chat's answer to the drawn, highlighted first page.
// Run: npx tsx bench/chat-search/run.ts   (or bench/run.sh)
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "vite";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const ARGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"];
const RUNS = 5;

async function bundle(): Promise<string> {
  const out = await build({
    configFile: false,
    logLevel: "warn",
    root: here,
    define: { "process.env.NODE_ENV": JSON.stringify("production") },
    esbuild: { jsx: "automatic" },
    // The service's search answers come from the page itself.
    resolve: { alias: [{ find: /^\.\/search-api$/, replacement: path.join(here, "fakes.ts") }] },
    build: { write: false, minify: true, lib: { entry: path.join(here, "bench-entry.tsx"), formats: ["iife"], name: "VornBench", fileName: () => "bench.js" } },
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
    if (req.url === "/bench.js") {
      res.writeHead(200, { "Content-Type": "text/javascript; charset=utf-8" }).end(code);
      return;
    }
    res.writeHead(200, { "Content-Type": "text/html; charset=utf-8" }).end(`<!doctype html><html><body style="margin:0"><script src="/bench.js"></script></body></html>`);
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const port = (server.address() as { port: number }).port;
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ARGS });
  try {
    const times: number[] = [];
    let status = "";
    for (let run = 0; run < RUNS; run++) {
      const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
      await page.goto(`http://127.0.0.1:${port}/`);
      await page.waitForFunction(() => "VornBench" in window);
      const result = await page.evaluate(() => (window as any).VornBench.drawAfterLastAnswer());
      times.push(result.ms);
      status = result.status;
      await page.close();
    }
    times.sort((a, b) => a - b);
    const median = times[Math.floor(times.length / 2)]!;
    console.log("chat message search (all chats: 50 chats, 1,000 hits, pages of 20)");
    console.log("  last answer to the drawn, highlighted first page: median %s ms, worst %s ms over %d runs (target under 100 ms)", median.toFixed(0), times.at(-1)!.toFixed(0), RUNS);
    console.log("  status line: %s", status);
    if (median >= 100) process.exitCode = 1;
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
