// The kanban board in Chromium against the stand-in on loopback, one run, on
// an environment of 20 columns and 4,000 cards:
//   (a) first render: time to the first tiles painted (their frame presented) from the service (fresh
//       profile) and from the local database (a reload once the page's service worker
//       is in control, the service's board answers held) and in a new window on the same profile (a returning user's
//       next launch: the window's own session store empty),
//       with the board seed's start and read time from its log (debug handle on), each request the page
//       started before its first tiles from the service (when it was sent and answered, its size), and the
//       stand-in's own time for the board's answer, and the page's main-thread time until each load's first tiles;
//   (b) one column scrolled through 1,000 loaded cards: p95 frame time and the
//       largest number of tile elements in the page;
//   (c) a drag across columns: p95 main-thread time per pointer move and the
//       time from the drop to the repaint;
//   (d) 200 pushed card.updated events in one second: main-thread time;
//   (e) the page's JS heap (after a collection) with the 4,000-card board open,
//       the board row scrolled through sideways and every column once to its end.
// Run: npx tsx bench/board/run.ts (the page built in page/dist, or the build
// in VORN_BENCH_PAGE_DIST; under scripts/sandboxed.sh so port 8787 is free). VORN_BENCH_REQUESTS=all lists
// every page file among the first load's requests. VORN_BENCH_ONLY=c,d runs only
// the parts named (letters as above), for a quick before and after. VORN_BENCH_PROFILE=FILE saves a
// CPU profile of the drag's pointer moves (with VORN_BENCH_PROFILE_DROP=1, of
// the drop only) for the DevTools performance panel; VORN_BENCH_PROFILE_PUSH=FILE one of the pushed updates;
// VORN_BENCH_TRACE=FILE a Chromium trace of the drag's moves and drop (style, layout, paint, layer updates);
// VORN_BENCH_TRACE_LOAD=FILE one of the reload from the local database, to its first tiles (VORN_BENCH_PROFILE_LOAD=FILE
// a CPU profile of it; VORN_BENCH_TRACE_WINDOW=FILE one of the last new window's); VORN_BENCH_TRACE_SERVICE=FILE and VORN_BENCH_PROFILE_SERVICE=FILE the same of the first load from
// the service; VORN_BENCH_WARM_RELOADS=N reloads N times before the measured reload (the scripts' compiled code then
// comes from the browser's cache).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { startStandIn } from "../../e2e/support/service.ts";
import { STAND_IN_PORT } from "../../e2e/support/stand-in-url.ts";
import { DEMO_COMPANY, percentile, row, runBench, scrollThroughScript, signedInChromium, standInCall, type ScrolledThrough } from "../stand-in-bench.ts";

const COMPANY = DEMO_COMPANY;
const FRAME_MS = 1000 / 60;

// Notes in the page when the first tile's frame was presented, from the browser's element timing of the tile's
// text (marked as the tile enters the document, before its first paint), and when the first task after that
// frame ran (a frame callback, then a timer): work queued before that timer, e.g. the page's effects, delays it
// but not the paint. The board's own row, drawn once the environment is resolved, splits the page's start from
// the board's part.
const WATCH_TILES = `(() => {
  const seen = () => document.querySelector('[data-slot="card-tile"]');
  new PerformanceObserver((list) => {
    const entry = list.getEntries().find((e) => e.identifier === "first-tile");
    if (entry && window.__tilesMs === undefined) window.__tilesMs = entry.renderTime || entry.loadTime;
  }).observe({ type: "element", buffered: true });
  const mark = (tile) => {
    for (const element of [tile, ...tile.querySelectorAll("*")]) element.setAttribute("elementtiming", "first-tile");
    requestAnimationFrame(() => setTimeout(() => { if (window.__afterTilesMs === undefined) window.__afterTilesMs = performance.now(); }, 0));
  };
  const observer = new MutationObserver(() => {
    if (window.__frameMs === undefined && document.querySelector('[data-slot="kanban-board"]')) window.__frameMs = performance.now();
    const tile = seen();
    if (tile) { observer.disconnect(); mark(tile); }
  });
  observer.observe(document, { childList: true, subtree: true });
})();`;

const call = standInCall;

async function newContext(session: { token: string; user: unknown }, options: { debug?: boolean } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-bench-board-"));
  const context = await signedInChromium(profile, session, { width: 1440, height: 900 }, options);
  await context.addInitScript(WATCH_TILES);
  return { context, close: async () => (await context.close(), fs.rmSync(profile, { recursive: true, force: true })) };
}

async function tilesPaintedMs(page: Page): Promise<number> {
  const handle = await page.waitForFunction(() => (window as unknown as { __tilesMs?: number }).__tilesMs, null, { timeout: 60_000 });
  return (await handle.jsonValue()) as number;
}

/** When the first task after the tiles' frame ran (see WATCH_TILES). */
async function afterTilesMs(page: Page): Promise<number> {
  const handle = await page.waitForFunction(() => (window as unknown as { __afterTilesMs?: number }).__afterTilesMs, null, { timeout: 60_000 });
  return (await handle.jsonValue()) as number;
}

const boardFrameMs = (page: Page) => page.evaluate(() => (window as unknown as { __frameMs?: number }).__frameMs ?? NaN);

/** The board's seed from the local database, from its debug log: when it started and how long its read took. */
async function localSeedMs(page: Page): Promise<{ startedAt: number; readMs: number }> {
  const handle = await page.waitForFunction(() => {
    const log = (window as unknown as { vornDb?: { seedLog?: () => { fonte: string; resultado: string; tempos?: Record<string, number> }[] } }).vornDb?.seedLog?.();
    return log?.find((e) => e.fonte === "board" && e.resultado === "semeado")?.tempos;
  });
  const times = (await handle.jsonValue()) as Record<string, number>;
  return { startedAt: times.efeitoEm ?? NaN, readMs: times.leituraMs ?? NaN };
}

/** One request of the page, from its resource timing: when it was sent and answered (ms since navigation), its size. */
interface RequestTiming {
  name: string;
  startMs: number;
  sentMs: number;
  firstByteMs: number;
  endMs: number;
  bytes: number;
  bodyBytes: number;
}

/** The requests the page started before its first tiles, in the order they were started. */
async function requestsBefore(page: Page, untilMs: number): Promise<RequestTiming[]> {
  const all = await page.evaluate(() =>
    (performance.getEntriesByType("resource") as PerformanceResourceTiming[]).map((e) => ({
      name: e.name,
      startMs: e.startTime,
      sentMs: e.requestStart || e.startTime,
      firstByteMs: e.responseStart || e.startTime,
      endMs: e.responseEnd,
      bytes: e.transferSize,
      bodyBytes: e.decodedBodySize,
    })),
  );
  return all.filter((r) => r.startMs < untilMs).sort((a, b) => a.startMs - b.startMs);
}

/**
 * Prints the requests on the way to the first tiles: started, sent (a gap from started is a wait for one of
 * the browser's six connections to the origin), first byte (the service's time and the loopback), answered,
 * kB on the wire and decoded. Page files are summed up on one line unless VORN_BENCH_REQUESTS=all.
 */
function printRequests(requests: RequestTiming[], base: string) {
  const isPageFile = (r: RequestTiming) => r.name.startsWith(`${base}/assets/`);
  const files = requests.filter(isPageFile);
  const waits = files.map((r) => r.sentMs - r.startMs);
  console.log(
    "  (a) before the first tiles: %d page files, %s kB on the wire, %s ms the longest wait for a connection (median %s ms), the last answered at %s ms",
    files.length,
    (files.reduce((sum, r) => sum + r.bytes, 0) / 1024).toFixed(0),
    Math.max(0, ...waits).toFixed(0),
    percentile(waits, 50).toFixed(0),
    Math.max(0, ...files.map((r) => r.endMs)).toFixed(0),
  );
  console.log("  (a) and its other requests, ms since navigation: started, sent, first byte, answered; kB wire / decoded:");
  const shown = process.env.VORN_BENCH_REQUESTS === "all" ? requests : requests.filter((r) => !isPageFile(r));
  for (const r of shown) {
    const name = r.name.startsWith(base) ? r.name.slice(base.length) : r.name;
    console.log(
      "      %s %s %s %s  %s / %s  %s",
      r.startMs.toFixed(0).padStart(5),
      r.sentMs.toFixed(0).padStart(5),
      r.firstByteMs.toFixed(0).padStart(5),
      r.endMs.toFixed(0).padStart(5),
      (r.bytes / 1024).toFixed(1).padStart(6),
      (r.bodyBytes / 1024).toFixed(1).padStart(7),
      name.length > 90 ? `${name.slice(0, 87)}...` : name,
    );
  }
}

/** The stand-in's own time for the board's answer, as the bench's process sees it on the loopback: the median of 11 calls. */
async function boardAnswerMs(base: string, token: string, boardId: number): Promise<number> {
  const times: number[] = [];
  for (let i = 0; i < 11; i++) {
    const started = performance.now();
    await call(base, "GET", `/api/environment/${boardId}/board?per_page=8&order=asc&sort_by=sort&search=`, token);
    times.push(performance.now() - started);
  }
  return percentile(times, 50);
}

/** The service's board answers and column pages never come to `page`: only the local database can paint. */
async function holdBoardAnswers(page: Page) {
  const held = (route: { abort: () => Promise<void> }) => new Promise<void>(() => void route);
  await page.route(/\/api\/environment\/\d+\/board/, held);
  await page.route(/\/api\/pipeline\/cards\//, held);
}

async function firstRender(context: BrowserContext, url: string) {
  const page = context.pages()[0] ?? (await context.newPage());
  const busy = await mainThreadMeter(page);
  const serviceTracing = process.env.VORN_BENCH_TRACE_SERVICE ? await startTrace(page) : null;
  const serviceProfiling = process.env.VORN_BENCH_PROFILE_SERVICE ? await startProfile(page) : null;
  await page.goto(url);
  const fromService = await tilesPaintedMs(page);
  const afterFromService = await afterTilesMs(page);
  const busyFromService = await busy();
  if (serviceProfiling) fs.writeFileSync(process.env.VORN_BENCH_PROFILE_SERVICE!, JSON.stringify(await serviceProfiling()));
  if (serviceTracing) fs.writeFileSync(process.env.VORN_BENCH_TRACE_SERVICE!, JSON.stringify(await serviceTracing()));
  const frameFromService = await boardFrameMs(page);
  const requests = await requestsBefore(page, fromService);
  // the board's write-back into the local database has settled
  await page.waitForLoadState("networkidle");
  await page.waitForTimeout(1500);
  // a returning user's reload: the page's service worker has finished its first install (it stores the whole
  // build, seconds of work on the same cores and on the page's few connections) and serves the page's files
  await page.evaluate(SERVICE_WORKER_READY);
  await page.evaluate(() => new Promise((resolve) => requestIdleCallback(resolve, { timeout: 5000 })));
  await holdBoardAnswers(page);
  // VORN_BENCH_WARM_RELOADS=N reloads N times first: a user who has opened the app from its worker before,
  // whose scripts' compiled code the browser has cached by then (it does so on their first run from the worker)
  for (let i = 0; i < Number(process.env.VORN_BENCH_WARM_RELOADS ?? 0); i++) {
    await page.reload({ waitUntil: "commit" });
    await tilesPaintedMs(page);
    await page.waitForTimeout(1500);
    await page.evaluate(() => new Promise((resolve) => requestIdleCallback(resolve, { timeout: 5000 })));
  }
  const tracing = process.env.VORN_BENCH_TRACE_LOAD ? await startTrace(page) : null;
  const profiling = process.env.VORN_BENCH_PROFILE_LOAD ? await startProfile(page) : null;
  const busyBeforeReload = await busy();
  await page.reload({ waitUntil: "commit" });
  const fromLocal = await tilesPaintedMs(page);
  const afterFromLocal = await afterTilesMs(page);
  const busyFromLocal = minus(await busy(), busyBeforeReload);
  if (profiling) fs.writeFileSync(process.env.VORN_BENCH_PROFILE_LOAD!, JSON.stringify(await profiling()));
  if (tracing) fs.writeFileSync(process.env.VORN_BENCH_TRACE_LOAD!, JSON.stringify(await tracing()));
  const frameFromLocal = await boardFrameMs(page);
  const seed = await localSeedMs(page);
  const workerServed = await page.evaluate(() => navigator.serviceWorker?.controller != null);
  await page.unrouteAll({ behavior: "ignoreErrors" });
  await page.close();
  const windows = await newWindows(context, url);
  return {
    fromService,
    fromLocal,
    afterFromService,
    afterFromLocal,
    frameFromService,
    frameFromLocal,
    seedFromLocal: seed.startedAt,
    seedReadMs: seed.readMs,
    requests,
    workerServed,
    busyFromService,
    busyFromLocal,
    windows,
  };
}

// A returning user opening the app again (the desktop app's next launch, a new tab): a new window on the same
// profile, whose own session store starts empty, its files from the page's worker, the service's board answers
// held as above. Three windows one after the other, each closed before the next.
const NEW_WINDOWS = 3;
async function newWindows(context: BrowserContext, url: string): Promise<number[]> {
  const times: number[] = [];
  for (let i = 0; i < NEW_WINDOWS; i++) {
    const page = await context.newPage();
    await holdBoardAnswers(page);
    const tracing = i === NEW_WINDOWS - 1 && process.env.VORN_BENCH_TRACE_WINDOW ? await startTrace(page) : null;
    await page.goto(url, { waitUntil: "commit" });
    times.push(await tilesPaintedMs(page));
    if (tracing) fs.writeFileSync(process.env.VORN_BENCH_TRACE_WINDOW!, JSON.stringify(await tracing()));
    await page.waitForTimeout(1500);
    await page.unrouteAll({ behavior: "ignoreErrors" });
    await page.close();
  }
  return times;
}

// Scrolls the column body from the top to its end, 40 px a frame, noting each frame's time and the tiles in the page.
const SCROLL_THROUGH = scrollThroughScript('[data-slot="card-tile"]', 20000);

async function scrollColumn(context: BrowserContext, base: string, url: string, columnId: number, columnName: string, pages: number) {
  const page = await context.newPage();
  await page.goto(url);
  await tilesPaintedMs(page);
  const body = page.locator(`[data-slot="board-column"][aria-label="${columnName}"] [data-slot="column-body"]`);
  const lastPageAsked = async () =>
    ((await call(base, "GET", "/api/__test/card-requests")).data as { path: string }[]).some(
      (r) => r.path.startsWith(`/api/pipeline/cards/${columnId}`) && new URL(r.path, base).searchParams.get("nextPage") === String(pages),
    );
  // load the whole column: to its end, page after page
  for (let i = 0; i < pages * 4 && !(await lastPageAsked()); i++) {
    await body.evaluate((el) => (el.scrollTop = el.scrollHeight));
    await page.waitForTimeout(40);
  }
  await page.waitForLoadState("networkidle");
  await body.evaluate((el) => (el.scrollTop = 0));
  await page.waitForTimeout(500);
  const measured = (await body.evaluate((el, script) => (0, eval)(script)(el), SCROLL_THROUGH)) as ScrolledThrough;
  await page.close();
  return { p95: percentile(measured.frames, 95), maxTiles: measured.most, steps: measured.steps, loaded: pages * 8 };
}

// Per pointer move: from the event (capture phase, first listener) to the moment the main thread is free again.
const WATCH_MOVES = `(() => {
  window.__moves = [];
  window.addEventListener("pointermove", () => {
    const t0 = performance.now();
    const channel = new MessageChannel();
    channel.port1.onmessage = () => window.__moves.push(performance.now() - t0);
    channel.port2.postMessage(0);
  }, { capture: true });
  window.addEventListener("pointerup", () => { window.__upAt = performance.now(); }, { capture: true });
})();`;

// Resolves once the page's service worker is active (its install stores the whole build), at most 30 s on;
// at once where the browser has none.
const SERVICE_WORKER_READY = `navigator.serviceWorker
  ? Promise.race([navigator.serviceWorker.ready.then(() => true), new Promise((resolve) => setTimeout(() => resolve(false), 30000))])
  : Promise.resolve(false)`;

/** The renderer's main-thread time so far, in ms: all its tasks, and of them script, layout and style. */
interface MainThreadTime {
  tasks: number;
  script: number;
  layout: number;
  style: number;
}
const NO_TIME: MainThreadTime = { tasks: NaN, script: NaN, layout: NaN, style: NaN };
// the time since `b`; where the reload started a new renderer, its counters began at zero
const minus = (a: MainThreadTime, b: MainThreadTime): MainThreadTime =>
  a.tasks < b.tasks ? a : { tasks: a.tasks - b.tasks, script: a.script - b.script, layout: a.layout - b.layout, style: a.style - b.style };

// Reads the renderer's own counters (Chromium's Performance domain), kept across the page's reloads.
async function mainThreadMeter(page: Page): Promise<() => Promise<MainThreadTime>> {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  return async () => {
    const { metrics } = await cdp.send("Performance.getMetrics");
    const ms = (name: string) => (metrics.find((m: { name: string }) => m.name === name)?.value ?? NaN) * 1000;
    return { tasks: ms("TaskDuration"), script: ms("ScriptDuration"), layout: ms("LayoutDuration"), style: ms("RecalcStyleDuration") };
  };
}

// A CPU profile of the page's main thread, sampled every 200 µs, for the DevTools performance panel.
async function startProfile(page: Page): Promise<() => Promise<unknown>> {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
  await cdp.send("Profiler.start");
  return async () => (await cdp.send("Profiler.stop")).profile;
}

// A Chromium trace of the page's main thread (the timeline's categories), for the DevTools performance panel.
async function startTrace(page: Page): Promise<() => Promise<unknown[]>> {
  const cdp = await page.context().newCDPSession(page);
  const events: unknown[] = [];
  cdp.on("Tracing.dataCollected", (e: { value: unknown[] }) => void events.push(...e.value));
  await cdp.send("Tracing.start", {
    categories: "devtools.timeline,disabled-by-default-devtools.timeline,disabled-by-default-devtools.timeline.frame,v8.execute,blink,cc,toplevel",
    transferMode: "ReportEvents",
  });
  return async () => {
    const done = new Promise((resolve) => cdp.once("Tracing.tracingComplete", resolve));
    await cdp.send("Tracing.end");
    await done;
    return events;
  };
}

async function dragAcross(context: BrowserContext, url: string, from: string, to: string) {
  const page = await context.newPage();
  await page.goto(url);
  await tilesPaintedMs(page);
  // the drag alone: the board's first pages and their write into the local database have settled, and so
  // has the service worker's first install (it stores the whole build, seconds of work on the same cores)
  await page.waitForLoadState("networkidle");
  await page.evaluate(SERVICE_WORKER_READY);
  await page.evaluate(() => new Promise((resolve) => requestIdleCallback(resolve, { timeout: 5000 })));
  await page.evaluate(WATCH_MOVES);
  const source = page.locator(`[data-slot="board-column"][aria-label="${from}"] [data-slot="card-tile"]`).first();
  const targetColumn = page.locator(`[data-slot="board-column"][aria-label="${to}"]`);
  const title = await source.locator('[data-slot="tile-title"]').innerText();
  const a = (await source.boundingBox())!;
  const b = (await targetColumn.locator('[data-slot="card-tile"]').first().boundingBox())!;
  await page.mouse.move(a.x + a.width / 2, a.y + 20);
  await page.mouse.down();
  await page.mouse.move(a.x + a.width / 2 + 5, a.y + 25, { steps: 2 });
  await page.evaluate(() => ((window as any).__moves = []));
  const profiling = process.env.VORN_BENCH_PROFILE ? await context.newCDPSession(page) : null;
  if (profiling) {
    await profiling.send("Profiler.enable");
    await profiling.send("Profiler.setSamplingInterval", { interval: 100 });
    await profiling.send("Profiler.start");
  }
  const tracing = process.env.VORN_BENCH_TRACE ? await startTrace(page) : null;
  await page.mouse.move(b.x + b.width / 2, b.y - 3, { steps: 120 });
  await page.mouse.move(b.x + b.width / 2 + 1, b.y - 3, { steps: 2 });
  const moves = (await page.evaluate(() => (window as any).__moves)) as number[];
  // the drop: watch for the tile in the target column, then the frame that shows it
  await page.evaluate(
    ([name, text]) => {
      const w = window as any;
      const target = document.querySelector(`[data-slot="board-column"][aria-label="${name}"]`)!;
      const observer = new MutationObserver(() => {
        const there = [...target.querySelectorAll('[data-slot="tile-title"]')].some((el) => el.textContent === text);
        if (!there) return;
        observer.disconnect();
        requestAnimationFrame(() => (w.__repaintAt = performance.now()));
      });
      observer.observe(target, { childList: true, subtree: true, characterData: true });
    },
    [to, title] as const,
  );
  if (profiling && process.env.VORN_BENCH_PROFILE_DROP) {
    await profiling.send("Profiler.stop");
    await profiling.send("Profiler.start");
  }
  await page.mouse.up();
  const repaint = await page.waitForFunction(() => {
    const w = window as any;
    return w.__repaintAt !== undefined && w.__repaintAt - w.__upAt;
  });
  const dropToRepaint = (await repaint.jsonValue()) as number;
  if (tracing) fs.writeFileSync(process.env.VORN_BENCH_TRACE!, JSON.stringify(await tracing()));
  if (profiling) {
    const { profile } = await profiling.send("Profiler.stop");
    fs.writeFileSync(process.env.VORN_BENCH_PROFILE!, JSON.stringify(profile));
  }
  await page.close();
  return { p95Move: percentile(moves, 95), moves: moves.length, dropToRepaint };
}

async function pushedUpdates(context: BrowserContext, base: string, url: string, board: { id: number; enterpriseId: number }, cardIds: number[]) {
  const page = await context.newPage();
  await page.goto(url);
  await tilesPaintedMs(page);
  const channel = `private-enterprise.${board.enterpriseId}.environment.${board.id}`;
  for (let i = 0; i < 100; i++) {
    const subs = (await call(base, "GET", `/api/__test/push/subscribers?channel=${encodeURIComponent(channel)}`)).socket_ids.length;
    if (subs > 0) break;
    await page.waitForTimeout(100);
  }
  await page.waitForLoadState("networkidle");
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  const busy = async () => {
    const { metrics } = await cdp.send("Performance.getMetrics");
    return (metrics.find((m: { name: string }) => m.name === "TaskDuration")?.value ?? 0) * 1000;
  };
  const profiling = process.env.VORN_BENCH_PROFILE_PUSH ? cdp : null;
  if (profiling) {
    await profiling.send("Profiler.enable");
    await profiling.send("Profiler.setSamplingInterval", { interval: 100 });
    await profiling.send("Profiler.start");
  }
  const before = await busy();
  const started = Date.now();
  for (let i = 0; i < 200; i++) {
    const cardId = cardIds[i % cardIds.length]!;
    void call(base, "POST", "/api/__test/push", undefined, { channel, event: "card.updated", data: { card_id: cardId, card: { id: cardId, title: `Atualizada ${i}` } } });
    const due = started + ((i + 1) * 1000) / 200;
    const wait = due - Date.now();
    if (wait > 0) await new Promise((r) => setTimeout(r, wait));
  }
  await page.waitForTimeout(1000);
  const mainThread = (await busy()) - before;
  if (profiling) {
    const { profile } = await profiling.send("Profiler.stop");
    fs.writeFileSync(process.env.VORN_BENCH_PROFILE_PUSH!, JSON.stringify(profile));
  }
  await page.close();
  return { mainThread };
}

// Scrolls the board row sideways to its end, stopping at every column on the way to run its body to its
// end once (its pages load as it goes); then the heap in use after a collection.
async function heapScrolledThrough(context: BrowserContext, url: string) {
  const page = await context.newPage();
  await page.goto(url);
  await tilesPaintedMs(page);
  await page.waitForLoadState("networkidle");
  const boardRow = page.locator('[data-slot="kanban-board"]');
  const columns = await page.locator('[data-slot="board-column"]').count();
  for (let i = 0; i < columns; i++) {
    const body = page.locator('[data-slot="board-column"] [data-slot="column-body"]').nth(i);
    await body.scrollIntoViewIfNeeded();
    // to its end: until three steps in a row bring no more cards
    for (let step = 0, still = 0, height = -1; step < 60 && still < 3; step++) {
      const now = await body.evaluate((el) => ((el.scrollTop = el.scrollHeight), el.scrollHeight));
      still = now === height ? still + 1 : 0;
      height = now;
      await page.waitForTimeout(100);
    }
  }
  await boardRow.evaluate((el) => (el.scrollLeft = el.scrollWidth));
  await page.waitForLoadState("networkidle");
  await page.waitForTimeout(500);
  const cdp = await context.newCDPSession(page);
  await cdp.send("HeapProfiler.collectGarbage");
  const { usedSize } = (await cdp.send("Runtime.getHeapUsage")) as { usedSize: number };
  const tiles = await page.locator('[data-slot="card-tile"]').count();
  await page.close();
  return { heapMb: usedSize / (1024 * 1024), columns, tiles };
}

/**
 * Asks once for every file of the built page, as a browser would: the stand-in compresses each file at its
 * first request, which a service serving a release would have done ahead of time. Left to the first board
 * load, that work shares the bench's cores with the page and is counted in its first tiles.
 */
async function compressPageFiles(base: string, dist: string) {
  const files = (fs.readdirSync(dist, { recursive: true }) as string[]).filter((rel) => fs.statSync(path.join(dist, rel)).isFile());
  for (const rel of files) {
    const answer = await fetch(`${base}/${rel.split(path.sep).map(encodeURIComponent).join("/")}`, { headers: { "Accept-Encoding": "br" } });
    await answer.arrayBuffer();
  }
}

const only = new Set((process.env.VORN_BENCH_ONLY ?? "a,b,c,d,e").split(",").map((part) => part.trim()));
const NOT_RUN = Number.NaN;

async function main() {
  const dist = process.env.VORN_BENCH_PAGE_DIST ?? path.join(process.cwd(), "page", "dist");
  if (!fs.existsSync(path.join(dist, "index.html"))) throw new Error(`${dist} is missing: build the page first`);
  const standIn = await startStandIn({ port: STAND_IN_PORT, pageDist: dist });
  const base = standIn.baseUrl;
  try {
    const big = await call(base, "POST", "/api/__test/large-board", undefined, { columns: 20, cards: 4000 });
    const long = await call(base, "POST", "/api/__test/large-board", undefined, { columns: 1, cards: 1000 });
    const session = await call(base, "POST", "/api/auth", undefined, { email: "owner@demo.vorn.test", password: "Demo1234" });
    const boards = (await call(base, "GET", "/api/environment/pipeline", session.token)).environment as { id: number; enterprise_id: number; uuid: string }[];
    const bigBoard = boards.find((b) => b.uuid === big.environment.uuid)!;
    const url = (uuid: string) => `${base}/c/${COMPANY}/e/${uuid}/k`;
    const pivots = await call(base, "GET", `/api/pipeline/cards/${big.column_ids[0]}?per_page=8&nextPage=1`, session.token);
    const cardIds = ((pivots.card_pivot?.data ?? []) as { card_id: number }[]).map((e) => e.card_id);

    const first = {
      fromService: NOT_RUN,
      fromLocal: NOT_RUN,
      afterFromService: NOT_RUN,
      afterFromLocal: NOT_RUN,
      frameFromService: NOT_RUN,
      frameFromLocal: NOT_RUN,
      seedFromLocal: NOT_RUN,
      seedReadMs: NOT_RUN,
      requests: [] as RequestTiming[],
      boardAnswerMs: NOT_RUN,
      workerServed: false,
      busyFromService: NO_TIME,
      busyFromLocal: NO_TIME,
      windows: [] as number[],
    };
    if (only.has("a")) {
      await compressPageFiles(base, dist);
      // the debug handle on, for the seed log
      const a = await newContext(session, { debug: true });
      try {
        Object.assign(first, await firstRender(a.context, url(big.environment.uuid)));
      } finally {
        await a.close();
      }
      first.boardAnswerMs = await boardAnswerMs(base, session.token, bigBoard.id);
    }
    const b = await newContext(session);
    try {
      const scroll = only.has("b")
        ? await scrollColumn(b.context, base, url(long.environment.uuid), long.column_ids[0], "Etapa 1", 125)
        : { p95: NOT_RUN, maxTiles: NOT_RUN, steps: NOT_RUN, loaded: NOT_RUN };
      const drag = only.has("c") ? await dragAcross(b.context, url(big.environment.uuid), "Etapa 1", "Etapa 2") : { p95Move: NOT_RUN, moves: NOT_RUN, dropToRepaint: NOT_RUN };
      const pushed = only.has("d")
        ? await pushedUpdates(b.context, base, url(big.environment.uuid), { id: bigBoard.id, enterpriseId: bigBoard.enterprise_id }, cardIds)
        : { mainThread: NOT_RUN };
      const heap = only.has("e") ? await heapScrolledThrough(b.context, url(big.environment.uuid)) : { heapMb: NOT_RUN, columns: NOT_RUN, tiles: NOT_RUN };
      console.log("kanban board in Chromium, 20 columns and 4,000 cards (one run; scroll on a column of 1,000 cards): %s", dist);
      row("(a) first tiles painted, from the service", first.fromService, "< 1000 ms", "ms");
      row("(a) first tiles painted, from the local database", first.fromLocal, "< 300 ms", "ms");
      row("(a) first tiles painted, a new window from the local database", percentile(first.windows, 50), "< 300 ms", "ms");
      console.log("  (a) the new windows one by one (median above): %s ms", first.windows.map((t) => t.toFixed(0)).join(", "));
      console.log(
        "  (a) of which the page's start until the board's own row: %s ms (service), %s ms (local database)",
        first.frameFromService.toFixed(0),
        first.frameFromLocal.toFixed(0),
      );
      console.log(
        "  (a) the first task after the tiles' frame ran at: %s ms (service), %s ms (local database)",
        first.afterFromService.toFixed(0),
        first.afterFromLocal.toFixed(0),
      );
      const busyLine = (t: MainThreadTime) =>
        `${t.tasks.toFixed(0)} ms (script ${t.script.toFixed(0)}, layout ${t.layout.toFixed(0)}, style ${t.style.toFixed(0)})`;
      console.log("  (a) the main thread busy until that task: %s from the service", busyLine(first.busyFromService));
      console.log("                                          %s from the local database", busyLine(first.busyFromLocal));
      console.log(
        "  (a) from the local database: the board's seed starts at %s ms, its read takes %s ms, the tiles follow the board's row by %s ms",
        first.seedFromLocal.toFixed(0),
        first.seedReadMs.toFixed(0),
        (first.fromLocal - first.frameFromLocal).toFixed(0),
      );
      if (only.has("a")) console.log("  (a) the reload's files served by the page's service worker: %s", first.workerServed ? "yes" : "no");
      console.log("  (a) the stand-in's answer to the board's request alone, 20 columns of 8 cards: %s ms", first.boardAnswerMs.toFixed(1));
      if (first.requests.length > 0) printRequests(first.requests, base);
      row("(b) scroll through the column: frame time p95", scroll.p95, `<= ${FRAME_MS.toFixed(1)} ms`, "ms");
      row("(b) tile elements in the page (most at once)", scroll.maxTiles, "bounded by the viewport", "");
      row(`(c) drag: main-thread time per pointer move p95 (${drag.moves} moves)`, drag.p95Move, "< 4 ms", "ms");
      row("(c) drop to repaint", drag.dropToRepaint, `<= ${(2 * FRAME_MS).toFixed(1)} ms`, "ms");
      row("(c) drop to repaint, in 60 Hz frames", drag.dropToRepaint / FRAME_MS, "<= 2 frames", "frames");
      row("(d) 200 pushed card.updated in 1 s: main-thread time", pushed.mainThread, "-", "ms");
      row("(e) JS heap, board open and scrolled through", heap.heapMb, "<= 150 MB", "MB");
      console.log("  (b) %d cards loaded, scrolled in %d frames", scroll.loaded, scroll.steps);
      console.log("  (e) %d columns scrolled, %d tile elements in the page at the end", heap.columns, heap.tiles);
    } finally {
      await b.close();
    }
  } finally {
    await standIn.stop();
  }
}

runBench(main);
