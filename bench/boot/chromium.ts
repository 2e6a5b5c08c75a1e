// Sign-in start in Chromium against the stand-in: first contentful paint and
// the moment the sign-in form is on screen and answers input, each run in a
// fresh browser profile (no HTTP cache, no service worker), next to the first
// contentful paint of a minimal page measured in the same run, one after the
// other; plus the bytes the page transferred, the bytes its document loads
// before the first paint (gzip, as the size check counts them) and the size of
// the entry chunk.
// Run: npx tsx bench/boot/chromium.ts [--runs N] [--dist DIR] [--trace FILE] [--json]
// (--dist serves another build of the page; --trace saves the first run's
// performance trace for the DevTools performance panel).
import fs from "node:fs";
import http from "node:http";
import type { AddressInfo } from "node:net";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { startStandIn } from "../../e2e/support/service.ts";
import { STAND_IN_PORT } from "../../e2e/support/stand-in-url.ts";
import { FIRST_PAINT_LIMIT_BYTES, measureFirstPaint } from "../../page/scripts/first-paint-size.ts";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
const ARGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"];

export interface BootRun {
  fcpMs: number;
  formMs: number;
  transferBytes: number;
  /** Requests that started before the first contentful paint, in order. */
  beforeFcp: string[];
}

// Runs in the page from its first script on: notes when the form with its
// fields and an enabled submit button is in the document, drawn by the
// application rather than by the document itself (which paints the sign-in
// page before any script has run, page/core/boot/drawn-sign-in.ts), then waits for the
// frame that shows it and for the main thread to be free again. A string, so
// the runner's compiled helpers never reach the page.
const WATCH_FORM = `(() => {
  const ready = () => {
    if (document.documentElement.hasAttribute("data-sign-in-drawn")) return false;
    const form = document.querySelector("form");
    const button = form && form.querySelector('button[type="submit"]');
    return Boolean(form && form.querySelector('input[type="email"]') && form.querySelector('input[type="password"]') && button && !button.disabled);
  };
  const observer = new MutationObserver(() => {
    if (!ready()) return;
    observer.disconnect();
    requestAnimationFrame(() => setTimeout(() => (window.__formReadyMs = performance.now()), 0));
  });
  observer.observe(document, { childList: true, subtree: true, attributes: true });
  // The paint entry arrives once the frame has been presented, which may be after the form's check.
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) if (entry.name === "first-contentful-paint") window.__fcpMs = entry.startTime;
  }).observe({ type: "paint", buffered: true });
})();`;

// The minimal page has no form: its run waits for the first paint alone.
const WATCH_PAINT = `(() => {
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) if (entry.name === "first-contentful-paint") window.__fcpMs = window.__formReadyMs = entry.startTime;
  }).observe({ type: "paint", buffered: true });
})();`;

async function oneRun(baseUrl: string, trace?: string, watch = WATCH_FORM): Promise<BootRun> {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-bench-boot-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium",
    args: ARGS,
    viewport: { width: 1280, height: 800 },
  });
  try {
    const page = context.pages()[0] ?? (await context.newPage());
    await page.addInitScript(watch);
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    let transferBytes = 0;
    const started: { url: string; at: number }[] = [];
    cdp.on("Network.requestWillBeSent", (e) => started.push({ url: e.request.url, at: e.timestamp }));
    cdp.on("Network.loadingFinished", (e) => (transferBytes += e.encodedDataLength));
    if (trace) {
      await cdp.send("Tracing.start", {
        categories: "devtools.timeline,v8.execute,disabled-by-default-devtools.timeline,disabled-by-default-v8.cpu_profiler,blink.user_timing,loading,toplevel",
        transferMode: "ReturnAsStream",
      });
    }
    await page.goto(`${baseUrl}/`, { waitUntil: "commit" });
    const timing = await page
      .waitForFunction(
        () => {
          const w = window as unknown as { __formReadyMs?: number; __fcpMs?: number };
          return w.__formReadyMs !== undefined && w.__fcpMs !== undefined && { fcpMs: w.__fcpMs, formMs: w.__formReadyMs };
        },
        null,
        { timeout: 30_000 },
      )
      .then((handle) => handle.jsonValue() as Promise<{ fcpMs: number; formMs: number }>);
    // Let the last requests of the start (the worker's precache among them) finish before counting bytes.
    await page.waitForLoadState("networkidle");
    if (trace) await saveTrace(cdp, trace);
    const first = started[0]?.at ?? 0;
    const beforeFcp = started.filter((r) => (r.at - first) * 1000 < timing.fcpMs).map((r) => r.url.replace(baseUrl, ""));
    return { fcpMs: timing.fcpMs, formMs: timing.formMs, transferBytes, beforeFcp };
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function saveTrace(cdp: import("playwright-core").CDPSession, file: string) {
  const done = new Promise<string>((resolve) => cdp.once("Tracing.tracingComplete", (e) => resolve(e.stream as string)));
  await cdp.send("Tracing.end");
  const stream = await done;
  const out = fs.createWriteStream(file);
  for (;;) {
    const chunk = await cdp.send("IO.read", { handle: stream });
    out.write(chunk.base64Encoded ? Buffer.from(chunk.data, "base64") : chunk.data);
    if (chunk.eof) break;
  }
  await cdp.send("IO.close", { handle: stream });
  await new Promise<void>((resolve) => out.end(resolve));
}

/** Raw sizes of the script the host document loads first, and of it with every module the document preloads. */
export function entryChunkBytes(dist = path.join(root, "page", "dist")): { entry: number; preloaded: number } {
  const html = fs.readFileSync(path.join(dist, "index.html"), "utf8");
  const src = /<script type="module"[^>]*src="([^"]+)"/.exec(html)?.[1];
  if (!src) throw new Error("the host document loads no module script");
  const size = (file: string) => fs.statSync(path.join(dist, file)).size;
  const preloads = [...html.matchAll(/<link rel="modulepreload"[^>]*href="([^"]+)"/g)].map((m) => m[1]!);
  return { entry: size(src), preloaded: size(src) + preloads.reduce((sum, file) => sum + size(file), 0) };
}

export const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid]! : (sorted[mid - 1]! + sorted[mid]!) / 2;
};

/** Serves bench/boot/minimal on loopback. */
async function serveMinimalPage(): Promise<{ baseUrl: string; stop: () => Promise<void> }> {
  const body = fs.readFileSync(path.join(root, "bench", "boot", "minimal", "index.html"));
  const server = http.createServer((_request, response) => {
    response.writeHead(200, { "content-type": "text/html; charset=utf-8" });
    response.end(body);
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  return { baseUrl: `http://127.0.0.1:${port}`, stop: () => new Promise((resolve) => server.close(() => resolve())) };
}

export interface ChromiumRuns {
  signIn: BootRun[];
  minimal: BootRun[];
}

export async function measureChromium(runs: number, pageDist?: string, trace?: string): Promise<ChromiumRuns> {
  const standIn = await startStandIn({ port: STAND_IN_PORT, testMode: false, pageDist });
  const minimalPage = await serveMinimalPage().catch(async (error: unknown) => {
    await standIn.stop();
    throw error;
  });
  try {
    const results: ChromiumRuns = { signIn: [], minimal: [] };
    // Unmeasured: the stand-in compresses each file at its first request, which a
    // service serving a release would have done ahead of time.
    await oneRun(standIn.baseUrl);
    for (let i = 0; i < runs; i++) {
      results.signIn.push(await oneRun(standIn.baseUrl, i === 0 ? trace : undefined));
      results.minimal.push(await oneRun(minimalPage.baseUrl, undefined, WATCH_PAINT));
    }
    return results;
  } finally {
    await minimalPage.stop();
    await standIn.stop();
  }
}

const flag = (name: string) => {
  const at = process.argv.indexOf(name);
  return at < 0 ? undefined : process.argv[at + 1];
};

const TARGET_FCP_MS = 400;
const TARGET_FCP_RATIO = 4;
const TARGET_ENTRY_BYTES = 500 * 1000;

function report({ signIn: runs, minimal }: ChromiumRuns, scripts: { entry: number; preloaded: number }, firstPaintBytes: number) {
  const fcp = median(runs.map((r) => r.fcpMs));
  const minimalFcp = median(minimal.map((r) => r.fcpMs));
  const form = median(runs.map((r) => r.formMs));
  const bytes = median(runs.map((r) => r.transferBytes));
  const blocking = runs[Math.floor(runs.length / 2)]!.beforeFcp;
  const row = (label: string, figure: number, target?: number, digits = 0) =>
    console.log(
      "%s %s %s %s",
      label.padEnd(36),
      figure.toFixed(digits).padStart(8),
      (target === undefined ? "-" : `<= ${target}`).padStart(9),
      (target === undefined ? "" : `${(figure / target).toFixed(2)}x`).padStart(7),
    );
  console.log("sign-in start in Chromium, median of %d runs, each in a fresh profile", runs.length);
  console.log("%s %s %s %s", "".padEnd(36), "figure".padStart(8), "target".padStart(9), "ratio".padStart(7));
  row("before first paint (kB gzip)", firstPaintBytes / 1000, FIRST_PAINT_LIMIT_BYTES / 1000, 1);
  row("first contentful paint (ms)", fcp, TARGET_FCP_MS);
  row("minimal page, first paint (ms)", minimalFcp);
  row("ratio sign-in / minimal page", fcp / minimalFcp, TARGET_FCP_RATIO, 2);
  row("sign-in form interactive (ms)", form);
  row("entry chunk (kB raw)", scripts.entry / 1000, TARGET_ENTRY_BYTES / 1000);
  row("entry with preloads (kB raw)", scripts.preloaded / 1000);
  row("transferred (kB)", bytes / 1000);
  console.log("requests before the first paint: %s", blocking.join(" "));
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const runs = Number(flag("--runs") ?? 5);
  const dist = flag("--dist");
  measureChromium(runs, dist, flag("--trace"))
    .then((results) => {
      if (process.argv.includes("--json")) for (const r of results.signIn) console.log(JSON.stringify(r));
      const firstPaint = measureFirstPaint(dist ?? path.join(root, "page", "dist")).reduce((sum, file) => sum + file.gzipBytes, 0);
      report(results, entryChunkBytes(dist), firstPaint);
    })
    .catch((error) => {
      console.error(error);
      process.exit(1);
    });
}
