// Outbox throughput and sync apply in real Chromium IndexedDB.
// Run: npx tsx bench/outbox/run.ts   (or bench/run.sh)
import path from "node:path";
import { fileURLToPath } from "node:url";
import { bundleForChromium, runBench, withBenchPage } from "../browser-bundle";

const here = path.dirname(fileURLToPath(import.meta.url));
const ROUNDS = 5;
// one round's two timings swing by up to a quarter on a busy machine, so the sync takes more rounds
const SYNC_ROUNDS = Number(process.env.VORN_BENCH_SYNC_ROUNDS ?? 11);
const READ_ROUNDS = 5;

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;

async function main() {
  await withBenchPage(await bundleForChromium(here, path.join(here, "bench-entry.ts")), null, async (page) => {
    await page.waitForFunction(() => "VornBench" in window);

    const outbox = [];
    for (let i = 0; i < ROUNDS; i++) {
      outbox.push(await page.evaluate(() => (window as any).VornBench.outboxThroughput(1000, 100)));
    }
    const best = outbox.reduce((a, b) => (a.drainMs < b.drainMs ? a : b));
    if (best.sent !== 1000 || best.open !== 0) throw new Error(`outbox bench left work: ${JSON.stringify(best)}`);
    console.log("outbox throughput (1,000 actions over 100 chains, local handler, best of %d)", ROUNDS);
    console.log("  enqueue: %s actions/s (%s ms)", Math.round(1000 / (best.enqueueMs / 1000)), best.enqueueMs.toFixed(0));
    console.log(
      "  send:    %s actions/s (%s ms) (target 1,000 actions/s or better)",
      Math.round(1000 / (best.drainMs / 1000)),
      best.drainMs.toFixed(0),
    );

    const syncs = [];
    // odd rounds time the sync first, so neither side always runs after the other's writes
    for (let i = 0; i < SYNC_ROUNDS; i++) {
      syncs.push(await page.evaluate((syncFirst) => (window as any).VornBench.syncApply(10_000, syncFirst), i % 2 === 1));
    }
    const fastest = syncs.reduce((a, b) => (a.syncMs < b.syncMs ? a : b));
    const plain = Math.min(...syncs.map((s) => s.plainMs));
    if (fastest.written !== 10_000 || fastest.cursor !== 10) throw new Error(`sync bench wrote ${JSON.stringify(fastest)}`);
    const syncRate = 10_000 / (fastest.syncMs / 1000);
    const plainRate = 10_000 / (plain / 1000);
    // each round times both back to back, so the median of its ratios shrugs off a busy machine better.
    // The rule reads every stored row before writing, and the database runs a transaction's requests one
    // after another: the read's share printed below is what the ratio loses, less the part of the read
    // spent outside the database (handing the rows over), which overlaps the write.
    const medianRatio = median(syncs.map((s) => s.plainMs / s.syncMs));
    console.log("sync apply (10,000 changed cards in one transaction, best of %d)", SYNC_ROUNDS);
    console.log("  row rule + cursor: %s rows/s (%s ms)", Math.round(syncRate), fastest.syncMs.toFixed(0));
    console.log("  plain bulkPut:     %s rows/s (%s ms)", Math.round(plainRate), plain.toFixed(0));
    console.log("  ratio: %sx of the plain bulk put (target 0.9x or better)", (syncRate / plainRate).toFixed(2));
    console.log("  median of the %d rounds' own ratios: %sx", SYNC_ROUNDS, medianRatio.toFixed(2));
    console.log("  each round's ratio: %s", syncs.map((s) => (s.plainMs / s.syncMs).toFixed(2)).join(" "));

    // what a board's first sync meets: nothing stored, so the rule's read finds no rows
    const firsts = [];
    for (let i = 0; i < SYNC_ROUNDS; i++) {
      firsts.push(await page.evaluate((syncFirst) => (window as any).VornBench.firstSyncApply(10_000, syncFirst), i % 2 === 1));
    }
    if (firsts.some((s) => s.written !== 10_000 || s.cursor !== 10)) throw new Error(`first sync bench wrote ${JSON.stringify(firsts)}`);
    console.log("first sync (10,000 new cards into an empty store, medians of %d rounds)", SYNC_ROUNDS);
    console.log(
      "  row rule + cursor: %s ms, plain bulkPut: %s ms, median of the rounds' own ratios: %sx",
      median(firsts.map((s) => s.syncMs)).toFixed(0),
      median(firsts.map((s) => s.plainMs)).toFixed(0),
      median(firsts.map((s) => s.plainMs / s.syncMs)).toFixed(2),
    );

    const reads = [];
    for (let i = 0; i < READ_ROUNDS; i++) reads.push(await page.evaluate(() => (window as any).VornBench.storedRowRead(10_000)));
    if (reads.some((r) => r.found !== 10_000)) throw new Error(`stored-row read found ${JSON.stringify(reads)}`);
    const readMs = median(reads.map((r) => r.readMs));
    const plainMedian = median(syncs.map((s) => s.plainMs));
    console.log(
      "  the stored rows' read alone: %s ms, %sx of a plain put's time (medians; the sync reads them before writing)",
      readMs.toFixed(0),
      (readMs / plainMedian).toFixed(2),
    );
  });
}

runBench(main);
