// Public form submissions against the stand-in on loopback, with the target
// board open in Chromium: 2,000 submissions posted 50 at a time to the forms
// host, each from one of 100 loopback addresses (the host limits each address
// per form). Figures: submissions per second over the whole run, and p95 from
// the POST leaving to the card's tile painted on the open board, whose column
// is kept scrolled to its end, where the new cards go. The submissions start once
// the page's service worker has installed (it fetches and stores the whole built
// page for offline use): the board as a returning user has it.
// Run: npx tsx bench/forms/run.ts (the page built in page/dist, or the build in
// VORN_BENCH_PAGE_DIST; under scripts/sandboxed.sh so port 8787 is free).
// VORN_BENCH_LISTEN=1 subscribes a listener in this process to the board's channel beside the page, to time
// the stand-in's part alone, from the POST to its push reaching a socket that waits on nothing else (a
// second subscriber: the stand-in sends each push twice, so it is off unless asked).
// VORN_BENCH_PROFILE=FILE saves a CPU profile of the page during the submissions;
// VORN_BENCH_TRACE=FILE a trace of the browser's processes (the page's frames,
// its IndexedDB work) for the same span.
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import WebSocket from "ws";
import { DEV_PUSH_KEY } from "../../service/src/config.ts";
import { startStandIn } from "../../e2e/support/service.ts";
import { STAND_IN_PORT } from "../../e2e/support/stand-in-url.ts";
import { DEMO_COMPANY, percentile, row, runBench, signedInChromium, standInCall } from "../stand-in-bench.ts";

const TOTAL = 2000;
const AT_ONCE = 50;
const ADDRESSES = 100;
const TITLE = "Envio de bancada";

// Notes, in epoch milliseconds, when each submission's push message reaches the page, when its tile is
// put into the document, and when that tile is first in a painted frame.
const WATCH_TILES = `(() => {
  window.__painted = {};
  window.__pushed = {};
  window.__added = {};
  window.__frames = [];
  window.__mounts = 0;
  window.__channels = [];
  const pending = [];
  const Socket = window.WebSocket;
  window.WebSocket = class extends Socket {
    constructor(...args) {
      super(...args);
      // added before the page's own listener, so it notes the message's arrival
      this.addEventListener("message", (event) => {
        const match = typeof event.data === "string" ? /${TITLE} (\\d+)/.exec(event.data) : null;
        if (match && window.__pushed[match[1]] === undefined) window.__pushed[match[1]] = performance.timeOrigin + performance.now();
      });
    }
    send(data) {
      const subscribe = typeof data === "string" ? /"pusher:subscribe".*"channel":"([^"]+)"/.exec(data) : null;
      if (subscribe) window.__channels.push(subscribe[1]);
      super.send(data);
    }
  };
  const look = (node) => {
    if (node.nodeType !== 1) return;
    const tiles = node.matches('[data-slot="card-tile"]') ? [node] : node.querySelectorAll('[data-slot="card-tile"]');
    window.__mounts += tiles.length;
    for (const el of tiles) {
      const match = /${TITLE} (\\d+)/.exec(el.textContent || "");
      if (match && window.__painted[match[1]] === undefined) {
        window.__painted[match[1]] = -1;
        window.__added[match[1]] = performance.timeOrigin + performance.now();
        pending.push(match[1]);
      }
    }
  };
  // only what was added is read, so the watch costs the page little
  const note = (records) => {
    for (const record of records) for (const node of record.addedNodes) look(node);
    if (pending.length === 0) return;
    const batch = pending.splice(0);
    requestAnimationFrame(() => {
      const at = performance.timeOrigin + performance.now();
      for (const key of batch) window.__painted[key] = at;
    });
  };
  new MutationObserver(note).observe(document, { childList: true, subtree: true });
  // someone watching the leads come in: the column kept at its end, where new cards go
  let last = 0;
  const follow = (now) => {
    if (last) window.__frames.push(now - last);
    last = now;
    const body = document.querySelector('[data-slot="column-body"]');
    if (body) body.scrollTop = body.scrollHeight;
    requestAnimationFrame(follow);
  };
  requestAnimationFrame(follow);
})();`;

/** One submission from a chosen loopback address; resolves with the answer's status. */
function submit(formsUrl: string, uuid: string, n: number): Promise<number> {
  const url = new URL(`/f/${uuid}`, formsUrl);
  const body = new URLSearchParams({ name: `${TITLE} ${n}`, email: `visitante${n}@bancada.test`, information: "Mensagem de bancada" }).toString();
  return new Promise((resolve, reject) => {
    const request = http.request(
      { host: url.hostname, port: url.port, path: url.pathname, method: "POST", localAddress: `127.0.0.${2 + (n % ADDRESSES)}`, headers: { "Content-Type": "application/x-www-form-urlencoded", "Content-Length": Buffer.byteLength(body) } },
      (answer) => {
        answer.resume();
        answer.on("end", () => resolve(answer.statusCode ?? 0));
      },
    );
    request.on("error", reject);
    request.end(body);
  });
}

/**
 * A socket of this process subscribed to `channel` as the signed-in owner: notes, in epoch milliseconds,
 * when each submission's push reaches it. Resolves once subscribed.
 */
async function listenBeside(base: string, token: string, channel: string, heard: Map<number, number>): Promise<WebSocket> {
  const socket = new WebSocket(`${base.replace(/^http/, "ws")}/app/${DEV_PUSH_KEY}?protocol=7&client=bench&version=1`);
  await new Promise<void>((resolve, reject) => {
    socket.on("error", reject);
    socket.on("message", (raw) => {
      const text = raw.toString();
      const match = new RegExp(`${TITLE} (\\d+)`).exec(text);
      if (match) {
        if (!heard.has(Number(match[1]))) heard.set(Number(match[1]), Date.now());
        return;
      }
      const message = JSON.parse(text) as { event?: string; data?: string };
      if (message.event === "pusher_internal:subscription_succeeded") resolve();
      if (message.event !== "pusher:connection_established") return;
      const socketId = (JSON.parse(message.data ?? "{}") as { socket_id: string }).socket_id;
      standInCall(base, "POST", "/api/broadcasting/auth", token, { socket_id: socketId, channel_name: channel })
        .then(({ auth }) => socket.send(JSON.stringify({ event: "pusher:subscribe", data: { channel, auth } })))
        .catch(reject);
    });
  });
  return socket;
}

async function main() {
  const dist = process.env.VORN_BENCH_PAGE_DIST ?? path.join(process.cwd(), "page", "dist");
  if (!fs.existsSync(path.join(dist, "index.html"))) throw new Error(`${dist} is missing: build the page first`);
  const standIn = await startStandIn({ port: STAND_IN_PORT, pageDist: dist });
  const base = standIn.baseUrl;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-bench-forms-"));
  try {
    const session = await standInCall(base, "POST", "/api/auth", undefined, { email: "owner@demo.vorn.test", password: "Demo1234" });
    const board = await standInCall(base, "POST", "/api/__test/large-board", undefined, { columns: 1, cards: 0 });
    const boards = (await standInCall(base, "GET", "/api/environment/pipeline", session.token)).environment as { id: number; uuid: string }[];
    const environmentId = boards.find((b) => b.uuid === board.environment.uuid)!.id;
    const uuid = (await standInCall(base, "POST", "/api/form-stage", session.token, {})).form.uuid as string;
    const stage = (step: string, body?: unknown) => standInCall(base, step === "publish" ? "POST" : "PUT", `/api/form-stage/${uuid}/${step}`, session.token, body);
    await stage("pipeline", { environment_id: environmentId, pipeline_id: board.column_ids[0], queue: 1 });
    await stage("permissions", { distribution_type: "round_robin" });
    await stage("fields", { name: "Bancada", selected_fields: { default: { name: { in_form: true }, email: { in_form: true }, information: { in_form: true } }, custom: {} } });
    await stage("security", { domain: "", embed_urls: [], link: "", captcha: false });
    await stage("styling", { theme: "light", style: true });
    await stage("publish");

    const context = await signedInChromium(profile, session, { width: 1440, height: 900 });
    await context.addInitScript(WATCH_TILES);
    const page = await context.newPage();
    await page.goto(`${base}/c/${DEMO_COMPANY}/e/${board.environment.uuid}/k`);
    await page.locator('[data-slot="board-column"]').first().waitFor();
    await page.waitForLoadState("networkidle");
    await page.waitForFunction(() => navigator.serviceWorker.ready.then(() => true), undefined, { timeout: 60_000 });
    await page.waitForLoadState("networkidle");

    const heard = new Map<number, number>();
    let listener: WebSocket | undefined;
    if (process.env.VORN_BENCH_LISTEN === "1") {
      const channels = (await page.evaluate(() => (window as unknown as { __channels: string[] }).__channels)).filter((name) => name.includes(`environment.${environmentId}`));
      if (channels.length !== 1) throw new Error(`the board's channel is not known: ${channels.join(", ")}`);
      listener = await listenBeside(base, session.token, channels[0]!, heard);
    }
    const profiling = process.env.VORN_BENCH_PROFILE ? await context.newCDPSession(page) : null;
    if (profiling) {
      await profiling.send("Profiler.enable");
      await profiling.send("Profiler.setSamplingInterval", { interval: 200 });
      await profiling.send("Profiler.start");
    }
    const tracing = process.env.VORN_BENCH_TRACE ? await context.newCDPSession(page) : null;
    const traceEvents: unknown[] = [];
    let traced: Promise<void> | undefined;
    if (tracing) {
      tracing.on("Tracing.dataCollected", (data: { value: unknown[] }) => void traceEvents.push(...data.value));
      traced = new Promise((resolve) => tracing.once("Tracing.tracingComplete", () => resolve()));
      await tracing.send("Tracing.start", { transferMode: "ReportEvents", traceConfig: { includedCategories: ["devtools.timeline", "disabled-by-default-devtools.timeline", "toplevel", "blink", "v8", "disabled-by-default-devtools.timeline.frame", "IndexedDB", "loading"] } });
    }
    await page.evaluate(() => {
      const w = window as unknown as { __frames: number[]; __mounts: number };
      w.__frames = [];
      w.__mounts = 0;
    });
    const sentAt = new Map<number, number>();
    const answeredAt = new Map<number, number>();
    let refused = 0;
    const started = performance.now();
    for (let first = 0; first < TOTAL; first += AT_ONCE) {
      const batch = Array.from({ length: Math.min(AT_ONCE, TOTAL - first) }, (_, i) => first + i);
      const statuses = await Promise.all(
        batch.map((n) => {
          sentAt.set(n, Date.now());
          return submit(standIn.formsUrl, uuid, n).then((status) => {
            answeredAt.set(n, Date.now());
            return status;
          });
        }),
      );
      refused += statuses.filter((status) => status !== 303).length;
    }
    const seconds = (performance.now() - started) / 1000;
    // the last tiles come in after the last answer: until the column counts them all (the tiles of a long
    // column are drawn only near its visible end, so not every one is ever painted)
    await page
      .waitForFunction((total) => Number(document.querySelector('[data-slot="column-count"]')?.textContent ?? 0) >= total, TOTAL, { timeout: 60_000 })
      .catch(() => undefined);
    await page.waitForTimeout(200);
    if (profiling) {
      const { profile: cpu } = await profiling.send("Profiler.stop");
      fs.writeFileSync(process.env.VORN_BENCH_PROFILE!, JSON.stringify(cpu));
    }
    if (tracing) {
      await tracing.send("Tracing.end");
      await traced;
      fs.writeFileSync(process.env.VORN_BENCH_TRACE!, JSON.stringify({ traceEvents }));
    }
    const shown = await page.locator('[data-slot="column-count"]').first().innerText();
    type Notes = Record<string, number>;
    const notes = (await page.evaluate(() => {
      const w = window as unknown as { __painted: Notes; __pushed: Notes; __added: Notes; __frames: number[]; __mounts: number };
      return { painted: w.__painted, pushed: w.__pushed, added: w.__added, frames: w.__frames, mounts: w.__mounts };
    })) as { painted: Notes; pushed: Notes; added: Notes; frames: number[]; mounts: number };
    const paintedKeys = Object.keys(notes.painted).filter((n) => notes.painted[n]! > 0);
    const latencies = paintedKeys.map((n) => notes.painted[n]! - sentAt.get(Number(n))!);
    // where the time goes, over the tiles seen painted: each leg's median and p95
    const leg = (label: string, from: (n: string) => number | undefined, to: (n: string) => number | undefined) => {
      const spans = paintedKeys.flatMap((n) => {
        const [a, b] = [from(n), to(n)];
        return a === undefined || b === undefined ? [] : [b - a];
      });
      console.log("  %s median %s ms, p95 %s ms", label.padEnd(36), percentile(spans, 50).toFixed(1).padStart(7), percentile(spans, 95).toFixed(1).padStart(7));
    };

    console.log("public form submissions to the forms host, board open in Chromium (one run): %d submissions, %d at a time", TOTAL, AT_ONCE);
    row("submissions per second", (TOTAL - refused) / seconds, ">= 300 /s", "/s");
    row("POST to tile painted, p95", percentile(latencies, 95), "< 150 ms", "ms");
    console.log("  %d refused, %d tiles seen painted (the column follows its end), median %s ms; the column counts %s cards", refused, latencies.length, percentile(latencies, 50).toFixed(1), shown);
    const sent = (n: string) => sentAt.get(Number(n));
    leg("POST to its answer", sent, (n) => answeredAt.get(Number(n)));
    if (listener) {
      const all = [...heard].map(([n, at]) => at - sentAt.get(n)!);
      console.log("  %s median %s ms, p95 %s ms (all %d submissions)", "POST to its push beside the page".padEnd(36), percentile(all, 50).toFixed(1).padStart(7), percentile(all, 95).toFixed(1).padStart(7), all.length);
      listener.close();
    }
    leg("POST to its push at the page", sent, (n) => notes.pushed[n]);
    leg("push to tile in the document", (n) => notes.pushed[n], (n) => notes.added[n]);
    leg("tile in the document to painted", (n) => notes.added[n], (n) => notes.painted[n]);
    console.log(
      "  frames: %d, median %s ms, p95 %s ms apart; %d tiles put into the document",
      notes.frames.length,
      percentile(notes.frames, 50).toFixed(1),
      percentile(notes.frames, 95).toFixed(1),
      notes.mounts,
    );
    await context.close();
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
    await standIn.stop();
  }
}

runBench(main);
