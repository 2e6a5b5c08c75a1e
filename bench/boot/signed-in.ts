// Signed-in start in Chromium against the stand-in: with a session stored
// before the page starts, the time from the navigation to the first board
// tile on screen, on a fresh profile (no HTTP cache, no worker) and then on
// the reload of the same tab (cache and worker in place). Each build given is
// measured in turn, run after run, so that they share the machine's state.
// Run: npx tsx bench/boot/signed-in.ts [--runs N] [DIST ...] (default page/dist;
// pin it with taskset to the cores the figures are for).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startStandIn } from "../../e2e/support/service.ts";
import { DEMO_COMPANY, signedInChromium, standInCall } from "../stand-in-bench.ts";
import { median } from "./chromium.ts";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
// The demo company's product environment, whose board has cards.
const ENVIRONMENT = "2b3c4d5e-0001-4b00-9b00-000000000001";

// Notes the moment the first tile is in the document and the frame showing it has been presented.
const WATCH_TILES = `(() => {
  const observer = new MutationObserver(() => {
    if (!document.querySelector('[data-slot="card-tile"]')) return;
    observer.disconnect();
    requestAnimationFrame(() => setTimeout(() => (window.__tilesMs = performance.now()), 0));
  });
  observer.observe(document, { childList: true, subtree: true });
})();`;

interface StartRun {
  coldMs: number;
  reloadMs: number;
}

async function tilesMs(page: import("playwright-core").Page): Promise<number> {
  const handle = await page.waitForFunction(() => (window as unknown as { __tilesMs?: number }).__tilesMs, null, { timeout: 60_000 });
  return (await handle.jsonValue()) as number;
}

async function oneRun(baseUrl: string, session: { token: string; user: unknown }): Promise<StartRun> {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-bench-signed-in-"));
  const context = await signedInChromium(profile, session, { width: 1440, height: 900 });
  try {
    await context.addInitScript(WATCH_TILES);
    const page = context.pages()[0] ?? (await context.newPage());
    await page.goto(`${baseUrl}/c/${DEMO_COMPANY}/e/${ENVIRONMENT}/k`, { waitUntil: "commit" });
    const coldMs = await tilesMs(page);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
    await page.waitForLoadState("networkidle");
    // the browser compiles the precached scripts for its code cache after the installation
    await page.waitForTimeout(3000);
    await page.reload({ waitUntil: "commit" });
    const reloadMs = await tilesMs(page);
    return { coldMs, reloadMs };
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  const at = process.argv.indexOf("--runs");
  const runs = at < 0 ? 7 : Number(process.argv[at + 1]);
  const dists = process.argv.slice(2).filter((arg, i, all) => arg !== "--runs" && all[i - 1] !== "--runs");
  if (dists.length === 0) dists.push(path.join(root, "page", "dist"));
  const standIns = await Promise.all(dists.map((pageDist) => startStandIn({ pageDist: path.resolve(pageDist), testMode: false })));
  try {
    const sessions = await Promise.all(
      standIns.map((s) => standInCall(s.baseUrl, "POST", "/api/auth", undefined, { email: "owner@demo.vorn.test", password: "Demo1234" })),
    );
    const results: StartRun[][] = dists.map(() => []);
    // one discarded warm-up round: the first Chromium of a machine starts slower
    // the builds take turns in a changing order, so none always runs right after another's run
    for (let i = -1; i < runs; i++) {
      const order = [...standIns.keys()];
      if (i % 2) order.reverse();
      for (const k of order) {
        const run = await oneRun(standIns[k]!.baseUrl, sessions[k]);
        if (i >= 0) results[k]!.push(run);
      }
    }
    console.log("signed-in start in Chromium: navigation to the first board tile, median of %d runs (%d cores)", runs, os.availableParallelism());
    for (const [k, dist] of dists.entries()) {
      const r = results[k]!;
      const list = (values: number[]) => values.map((v) => v.toFixed(0)).join(" ");
      console.log("  %s", dist);
      console.log("    fresh profile            %s ms   (%s)", median(r.map((x) => x.coldMs)).toFixed(0).padStart(6), list(r.map((x) => x.coldMs)));
      console.log("    reload, worker installed %s ms   (%s)", median(r.map((x) => x.reloadMs)).toFixed(0).padStart(6), list(r.map((x) => x.reloadMs)));
    }
  } finally {
    await Promise.all(standIns.map((s) => s.stop()));
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
