// A 200 MiB file uploaded in Chromium against the stand-in's object storage on
// loopback, one run, through the page's own upload engine (the attachments
// intake, multipart in 5 MiB parts): throughput, and the main thread's longest
// task while the upload runs (with the count of tasks over 50 ms). The file is
// generated inside the page as a Blob, so nothing large is written to disk;
// the upload counts only once the card holds an annex of the full size.
// Run: npx tsx bench/uploads/run.ts (the page built in page/dist; under
// scripts/sandboxed.sh so port 8787 is free).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import type { Page } from "playwright-core";
import { call, COMPANY, PRODUCT, signIn } from "../../e2e/board/board-kit.ts";
import { startStandIn } from "../../e2e/support/service.ts";
import { STAND_IN_PORT } from "../../e2e/support/stand-in-url.ts";
import { row, runBench, signedInChromium } from "../stand-in-bench.ts";

const MiB = 1_048_576;
const SIZE = 200 * MiB;
const LONG_TASK_MS = 50;
const FILE_NAME = "bench-200.bin";

interface Measured {
  ms: number;
  longest: number;
  overLimit: number;
  longTasks: number;
  longestAt: number;
}

// Builds the file in the page from one shared MiB, each preceded by its own index so the parts differ
// (a 200 MiB array would leave the bench's own garbage for the collector to sweep during the upload),
// then watches long tasks from just before the upload starts until the intake has settled.
const UPLOAD = `async ([cardUuid, size, name]) => {
  const shared = new Uint8Array(${MiB} - 4);
  const pieces = [];
  for (let i = 0; i * ${MiB} < size; i++) pieces.push(new Uint32Array([i]), shared);
  const file = new File(pieces, name, { type: "application/octet-stream" });
  if (file.size !== size) throw new Error("the generated file has " + file.size + " bytes");
  await new Promise((r) => setTimeout(r, 500));
  const tasks = [];
  const observer = new PerformanceObserver((list) => { for (const entry of list.getEntries()) tasks.push(entry); });
  observer.observe({ type: "longtask" });
  const t0 = performance.now();
  await window.vornDb.uploadAnnexBatch([file], true, { cardUuid });
  const ms = performance.now() - t0;
  // the last tasks of the upload are delivered to the observer after they end
  await new Promise((r) => setTimeout(r, 100));
  for (const entry of observer.takeRecords()) tasks.push(entry);
  observer.disconnect();
  const longest = tasks.reduce((a, b) => (b.duration > a.duration ? b : a), { duration: 0, startTime: t0 });
  return { ms, longest: longest.duration, longestAt: longest.startTime - t0, overLimit: tasks.filter((t) => t.duration > ${LONG_TASK_MS}).length, longTasks: tasks.length };
}`;

/** The storage PUTs of the page: parts and whole-file PUTs. */
function watchStorage(page: Page) {
  const sent = { parts: 0, whole: 0 };
  page.on("request", (r) => {
    if (r.method() !== "PUT" || !r.url().includes("/api/storage/object?")) return;
    if (new URL(r.url()).searchParams.get("part")) sent.parts++;
    else sent.whole++;
  });
  return sent;
}

async function main() {
  if (!fs.existsSync(path.join(process.cwd(), "page", "dist", "index.html"))) throw new Error("page/dist is missing: build the page first");
  const standIn = await startStandIn({ port: STAND_IN_PORT });
  const base = standIn.baseUrl;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-bench-uploads-"));
  try {
    const session = await signIn();
    const boards = (await call("GET", "/api/environment/pipeline", session.token)).environment as { id: number; uuid: string }[];
    const product = boards.find((b) => b.uuid === PRODUCT);
    if (!product) throw new Error("the demo environment is missing");
    const board = await call("GET", `/api/environment/${product.id}/board?per_page=8`, session.token);
    const cardUuid = board.pipelines[0].cards.data[0].card.uuid as string;

    const context = await signedInChromium(profile, session, { width: 1440, height: 900 }, { debug: true });
    try {
      const page = context.pages()[0] ?? (await context.newPage());
      const storage = watchStorage(page);
      await page.goto(`${base}/c/${COMPANY}/e/${PRODUCT}/k`);
      await page.waitForSelector('[data-slot="card-tile"]', { timeout: 60_000 });
      await page.waitForFunction(() => typeof (window as any).vornDb?.uploadAnnexBatch === "function", null, { timeout: 60_000 });
      await page.waitForLoadState("networkidle");

      const measured = (await page.evaluate(`(${UPLOAD})(${JSON.stringify([cardUuid, SIZE, FILE_NAME])})`)) as Measured;
      const sent = storage;
      const annexes = (await call("GET", `/api/cards/${cardUuid}/annexes`, session.token)).data as { name: string; size: number }[];
      const stored = annexes.find((a) => a.name === FILE_NAME);
      if (!stored || stored.size !== SIZE) throw new Error(`the upload did not complete: the card holds ${stored ? `${stored.size} bytes` : "no such annex"}`);

      console.log("200 MiB multipart upload in Chromium to the stand-in on loopback (one run)");
      row("throughput", SIZE / 1e6 / (measured.ms / 1000), "-", "MB/s");
      row("longest main-thread task during the upload", measured.longest, `<= ${LONG_TASK_MS} ms`, "ms");
      row(`tasks over ${LONG_TASK_MS} ms`, measured.overLimit, "0", "", 0);
      console.log(
        "  %s ms in all, %s; %d parts (%d whole-file PUTs); %d long tasks observed; annex stored with %d bytes",
        measured.ms.toFixed(0),
        measured.longTasks ? `the longest task ${measured.longestAt.toFixed(0)} ms after the start` : "no long task",
        sent.parts,
        sent.whole,
        measured.longTasks,
        stored.size,
      );
    } finally {
      await context.close();
    }
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
    await standIn.stop();
  }
}

runBench(main);
