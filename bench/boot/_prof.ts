import { chromium } from "playwright-core";
import { startStandIn } from "../../e2e/support/service.ts";
const standIn = await startStandIn({ port: 18788, testMode: false, pageDist: process.argv[2] });
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--headless", "--no-sandbox", "--disable-gpu"] });
const agg = new Map<string, number>(); const byUrl = new Map<string, number>();
for (let run = 0; run < 3; run++) {
const page = await browser.newPage();
const cdp = await page.context().newCDPSession(page);
await cdp.send("Profiler.enable"); await cdp.send("Profiler.setSamplingInterval", { interval: 100 });
await page.addInitScript(`new PerformanceObserver((l) => { for (const e of l.getEntries()) if (e.name === "first-contentful-paint") window.__fcp = e.startTime; }).observe({ type: "paint", buffered: true });`);
await cdp.send("Profiler.start");
await page.goto(standIn.baseUrl + "/");
await page.waitForFunction(() => (window as any).__fcp, null, { polling: 5 });
console.log("fcp", await page.evaluate(() => (window as any).__fcp));
const { profile } = await cdp.send("Profiler.stop");
const byId = new Map(profile.nodes.map((n) => [n.id, n]));
const dt = profile.timeDeltas!; const samples = profile.samples!;
for (let i = 0; i < samples.length; i++) { const n = byId.get(samples[i]!)!; const cf = n.callFrame;
  const key = `${cf.functionName || "(anon)"} ${cf.url.split("/").pop()}:${cf.lineNumber}:${cf.columnNumber}`;
  agg.set(key, (agg.get(key) ?? 0) + dt[i]! / 1000); const u = cf.url.split("/").pop() || cf.functionName; byUrl.set(u, (byUrl.get(u) ?? 0) + dt[i]! / 1000); }
await page.close();
}
for (const [k, v] of [...byUrl].sort((a, b) => b[1] - a[1]).slice(0, 15)) console.log((v / 3).toFixed(1).padStart(7), k);
console.log("--");
for (const [k, v] of [...agg].sort((a, b) => b[1] - a[1]).slice(0, 30)) console.log((v / 3).toFixed(1).padStart(7), k);
await browser.close(); await standIn.stop();
