// Shared by the benchmarks that run inside Chromium: one bundle of an entry
// module exposed as window.VornBench, and a loopback server that serves it.
import http from "node:http";
import { chromium, type Page } from "playwright-core";
import { build, type PluginOption } from "vite";
import { CHROMIUM_ARGS } from "./stand-in-bench.ts";


export interface BenchBundle {
  code: string;
  css: string;
}

/** The entry and what it imports as one script (and its styles, if any). */
export async function bundleForChromium(root: string, entry: string, plugins: PluginOption[] = []): Promise<BenchBundle> {
  const out = await build({
    configFile: false,
    logLevel: "error",
    root,
    plugins,
    define: { "process.env.NODE_ENV": JSON.stringify("production") },
    build: {
      write: false,
      minify: true,
      cssCodeSplit: false,
      lib: { entry, formats: ["iife"], name: "VornBench", fileName: () => "bench.js" },
    },
  });
  const result = Array.isArray(out) ? out[0]! : out;
  if (!("output" in result)) throw new Error("vite gave no bundle");
  const chunk = result.output.find((o) => o.type === "chunk");
  if (!chunk || chunk.type !== "chunk") throw new Error("vite gave no chunk");
  const css = result.output.flatMap((o) => (o.type === "asset" && o.fileName.endsWith(".css") ? [String(o.source)] : [])).join("\n");
  return { code: chunk.code, css };
}

/** Serves the bundle on a free loopback port; answers the server and its address. */
async function serveBundle({ code, css }: BenchBundle): Promise<{ server: http.Server; url: string }> {
  const server = http.createServer((req, res) => {
    if (req.url === "/bench.js") return void res.writeHead(200, { "Content-Type": "text/javascript; charset=utf-8" }).end(code);
    if (req.url === "/bench.css") return void res.writeHead(200, { "Content-Type": "text/css; charset=utf-8" }).end(css);
    res
      .writeHead(200, { "Content-Type": "text/html; charset=utf-8" })
      .end('<!doctype html><html lang="pt-BR"><meta charset="utf-8"><link rel="stylesheet" href="/bench.css"><body><script src="/bench.js"></script></body></html>');
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { server, url: `http://127.0.0.1:${(server.address() as { port: number }).port}/` };
}

/** Opens the served bundle in Chromium, runs the measurement on its page, and closes both, also on failure. */
export async function withBenchPage(bundle: BenchBundle, viewport: { width: number; height: number } | null, run: (page: Page) => Promise<void>): Promise<void> {
  const { server, url } = await serveBundle(bundle);
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: CHROMIUM_ARGS });
  try {
    const page = await browser.newPage(viewport ? { viewport } : {});
    await page.goto(url);
    await run(page);
  } finally {
    await browser.close();
    server.close();
  }
}

/** Runs a benchmark's main; a failure prints and ends the process with status 1. */
export function runBench(main: () => Promise<void>): void {
  main().catch((error) => {
    console.error(error);
    process.exit(1);
  });
}
