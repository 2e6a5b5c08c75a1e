// The back office against the stand-in on loopback, with 10,000 more clients
// (each owning a company) and 500 releases: the service's time for the
// clients and workspaces lists and their searches, asked from here; then the
// releases page in Chromium, the main thread's busy time of one 10-second
// poll (the request's answer parsed, sorted and rendered), from Chromium's
// own task counter (the script's share from a CPU profile of the same window).
// Run: npx tsx bench/admin/run.ts (the page built in page/dist; under
// scripts/sandboxed.sh so port 8787 is free).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";
import { startStandIn } from "../../e2e/support/service.ts";
import { STAND_IN_PORT } from "../../e2e/support/stand-in-url.ts";
import { CHROMIUM_ARGS, percentile, row, runBench } from "../stand-in-bench.ts";

const CLIENTS = Number(process.env.VORN_BENCH_ADMIN_CLIENTS ?? 10_000);
const RELEASES = Number(process.env.VORN_BENCH_ADMIN_RELEASES ?? 500);
const RUNS = 40;
const POLLS = 3;

async function call(base: string, method: string, route: string, token?: string, body?: unknown) {
  const headers: Record<string, string> = {};
  if (token) headers.Authorization = `Bearer ${token}`;
  if (body !== undefined) headers["Content-Type"] = "application/json";
  const answer = await fetch(`${base}${route}`, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
  if (!answer.ok) throw new Error(`${method} ${route} answered ${answer.status}`);
  return (await answer.json()) as any;
}

/** Median and p95 of the time to answer `route`, asked RUNS times after one warm-up. */
async function latency(base: string, token: string, route: string) {
  await call(base, "GET", route, token);
  const times: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    const started = performance.now();
    await call(base, "GET", route, token);
    times.push(performance.now() - started);
  }
  return { median: percentile(times, 50), p95: percentile(times, 95) };
}

/** The script time of a CPU profile: every sample but idle, the engine's own work and collection. */
function scriptMs(profile: { nodes: { id: number; callFrame: { functionName: string } }[]; samples?: number[]; timeDeltas?: number[] }): number {
  const native = new Set(profile.nodes.filter((n) => ["(idle)", "(program)", "(garbage collector)", "(root)"].includes(n.callFrame.functionName)).map((n) => n.id));
  let total = 0;
  profile.samples?.forEach((id, k) => {
    if (!native.has(id)) total += (profile.timeDeltas?.[k] ?? 0) / 1000;
  });
  return total;
}

async function main() {
  if (!fs.existsSync(path.join(process.cwd(), "page", "dist", "index.html"))) throw new Error("page/dist is missing: build the page first");
  const standIn = await startStandIn({ port: STAND_IN_PORT });
  const base = standIn.baseUrl;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-bench-admin-"));
  try {
    const seeded = (await call(base, "GET", "/api/admin/releases?per_page=500", (await call(base, "POST", "/api/admin/auth/login", undefined, { email: "owner@demo.vorn.test", password: "Demo1234" })).token)).total as number;
    await call(base, "POST", "/api/__test/back-office-volume", undefined, { clients: CLIENTS, releases: RELEASES - seeded });
    const staff = await call(base, "POST", "/api/admin/auth/login", undefined, { email: "owner@demo.vorn.test", password: "Demo1234" });
    const token = staff.token as string;

    const figures = {
      clients: await latency(base, token, "/api/admin/clients?page=1&per_page=50"),
      clientsLast: await latency(base, token, `/api/admin/clients?page=${Math.ceil(CLIENTS / 50)}&per_page=50`),
      clientsSearch: await latency(base, token, "/api/admin/clients?search=volume9&page=1&per_page=50"),
      clientsStatus: await latency(base, token, "/api/admin/clients?status=follow_up&onboarding_stage=completed&page=1&per_page=50"),
      workspaces: await latency(base, token, "/api/admin/workspaces?page=1&per_page=50"),
      workspacesSearch: await latency(base, token, "/api/admin/workspaces?search=Volume%2099&page=1&per_page=50"),
      releases: await latency(base, token, "/api/admin/releases?per_page=500"),
    };

    const context = await chromium.launchPersistentContext(profile, { executablePath: "/usr/bin/chromium", args: CHROMIUM_ARGS, viewport: { width: 1440, height: 900 } });
    const polls: number[] = [];
    const idle: number[] = [];
    const bare: number[] = [];
    const scripts: number[] = [];
    try {
      await context.addInitScript(
        ({ stored, expires }) => {
          localStorage.setItem("vorn_admin_token", stored);
          localStorage.setItem("vorn_admin_token_expires_at", expires);
        },
        { stored: token, expires: staff.expires_at as string },
      );
      const page = context.pages()[0] ?? (await context.newPage());
      const cdp = await context.newCDPSession(page);
      await cdp.send("Performance.enable");
      await cdp.send("Profiler.enable");
      await cdp.send("Profiler.setSamplingInterval", { interval: 100 });
      const busySeconds = async () => ((await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration")?.value ?? 0) as number;
      await page.goto(`${base}/admin/releases`);
      await page.locator('[data-slot="release-row"]').first().waitFor({ timeout: 60_000 });
      await page.waitForLoadState("networkidle");
      for (let i = 0; i < POLLS; i++) {
        // from just before a poll goes out until its answer is on screen and the page is idle again
        const asked = page.waitForRequest((r) => new URL(r.url()).pathname === "/api/admin/releases", { timeout: 30_000 });
        await asked;
        const before = await busySeconds();
        await page.waitForResponse((r) => new URL(r.url()).pathname === "/api/admin/releases");
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 50)))));
        polls.push(((await busySeconds()) - before) * 1000);
        // the same window with no poll in it: what the measuring itself costs
        const quiet = await busySeconds();
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 50)))));
        idle.push(((await busySeconds()) - quiet) * 1000);
        // and one bare request of the same list from the page, its answer dropped
        const plain = await busySeconds();
        await page.evaluate(
          ({ url, stored }) => fetch(url, { headers: { Authorization: `Bearer ${stored}` } }).then((r) => r.text()).then(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 50))))),
          { url: `${base}/api/admin/releases?per_page=500`, stored: token },
        );
        bare.push(((await busySeconds()) - plain) * 1000);
      }
      // the script's share, from CPU profiles of further polls (the profiler's own cost kept out of the figures above)
      for (let i = 0; i < POLLS; i++) {
        await page.waitForRequest((r) => new URL(r.url()).pathname === "/api/admin/releases", { timeout: 30_000 });
        await cdp.send("Profiler.start");
        await page.waitForResponse((r) => new URL(r.url()).pathname === "/api/admin/releases");
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 50)))));
        scripts.push(scriptMs((await cdp.send("Profiler.stop")).profile));
      }
    } finally {
      await context.close();
    }

    console.log(`back office against the stand-in, ${CLIENTS} more clients and companies, ${RELEASES} releases (${RUNS} requests each)`);
    const service = (label: string, figure: { median: number; p95: number }) => {
      row(`${label}: median`, figure.median, "< 50 ms", "ms");
      row(`${label}: p95`, figure.p95, "< 50 ms", "ms");
    };
    service("clients, first page of 50", figures.clients);
    service("clients, last page", figures.clientsLast);
    service("clients, search", figures.clientsSearch);
    service("clients, status and onboarding filters", figures.clientsStatus);
    service("workspaces, first page of 50", figures.workspaces);
    service("workspaces, search", figures.workspacesSearch);
    service("releases, all 500", figures.releases);
    row("releases poll in Chromium, main thread: median", percentile(polls, 50), "< 16 ms", "ms");
    row("releases poll in Chromium, main thread: worst", Math.max(...polls), "< 16 ms", "ms");
    row("  of which script (CPU profile): median", percentile(scripts, 50), "-", "ms");
    row("  the same window without a poll (measuring's own cost)", percentile(idle, 50), "-", "ms");
    row("  a bare fetch of the same list, answer dropped", percentile(bare, 50), "-", "ms");
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
    await standIn.stop();
  }
}

runBench(main);
