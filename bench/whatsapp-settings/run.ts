// WhatsApp settings in Chromium against the stand-in on loopback, one run: a
// number's leads tab with 3,000 leads, paged 30 at a time by scrolling to its
// end, then scrolled top to bottom, 40 px a frame (frame time p95 and the row
// elements in the page); and 200 posts in a row to a channel's inbound webhook
// while the channel is open: each post's answer time, and the time from each
// post until its card is in the timeline (found by Playwright's wait, which
// looks once a frame, so it may add up to a frame).
// Run: npx tsx bench/whatsapp-settings/run.ts (the page built in page/dist;
// under scripts/sandboxed.sh so port 8787 is free).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import type { Page } from "playwright-core";
import { startStandIn } from "../../e2e/support/service.ts";
import { STAND_IN_PORT } from "../../e2e/support/stand-in-url.ts";
import { DEMO_COMPANY, percentile, row, runBench, scrollThroughScript, signedInChromium, standInCall, type ScrolledThrough } from "../stand-in-bench.ts";

const FRAME_MS = 1000 / 60;
// VORN_BENCH_WP_LEADS=COUNT runs a smaller list while working on it
const LEADS = Number(process.env.VORN_BENCH_WP_LEADS ?? 3000);
const POSTS = 200;
const call = standInCall;

const SCROLLER = '[data-slot="wp-leads-scroll"]';
const LEAD_ROW = '[data-testid="wp-leads-table"] tr[data-lead-phone]';
// the table draws only the rows near the view; its row count (the header included) says how many are loaded
const leadRows = (page: Page) => page.locator('[data-testid="wp-leads-table"]').getAttribute("aria-rowcount").then((count) => Number(count) - 1);

/** Scrolls to the end until `count` rows are shown (or none is left to load); the time it took. */
async function pageThrough(page: Page, count: number): Promise<number> {
  const scroller = page.locator(SCROLLER);
  const started = Date.now();
  let still = 0;
  for (let last = -1; ; ) {
    const now = await leadRows(page);
    if (now >= count) return Date.now() - started;
    // the same number for 15 s: no page is left (a loaded machine answers slowly)
    still = now === last ? still + 1 : 0;
    if (still > 500) return Date.now() - started;
    last = now;
    if (Date.now() - started > 600_000) throw new Error("the leads did not load");
    await scroller.evaluate((el) => (el.scrollTop = el.scrollHeight));
    await page.waitForTimeout(30);
  }
}

async function scrollThrough(page: Page): Promise<ScrolledThrough> {
  const scroller = page.locator(SCROLLER);
  await page.waitForLoadState("networkidle");
  await scroller.evaluate((el) => (el.scrollTop = 0));
  await page.waitForTimeout(300);
  return (await scroller.evaluate((el, script) => (0, eval)(script)(el), scrollThroughScript(LEAD_ROW, 200_000))) as ScrolledThrough;
}

/**
 * 200 posts one after the other to the channel's webhook, each sent once the
 * one before is on screen: each answer's time, and each post's wait until its
 * card is in the channel's timeline.
 */
async function posts(page: Page, url: string) {
  const answers: number[] = [];
  const onScreen: number[] = [];
  const target = new URL(url);
  for (let i = 0; i < POSTS; i++) {
    const started = performance.now();
    const answer = await fetch(target, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify({ title: "Deploy", message: `Aviso de bench ${i}`, source: "bench" }) });
    answers.push(performance.now() - started);
    if (answer.status !== 202) throw new Error(`post ${i} answered ${answer.status}`);
    await page.getByText(`Aviso de bench ${i}`, { exact: true }).waitFor({ state: "attached", timeout: 60_000 });
    onScreen.push(performance.now() - started);
  }
  return { answers, onScreen };
}

async function main() {
  if (!fs.existsSync(path.join(process.cwd(), "page", "dist", "index.html"))) throw new Error("page/dist is missing: build the page first");
  const standIn = await startStandIn({ port: STAND_IN_PORT });
  const base = standIn.baseUrl;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-bench-wp-settings-"));
  try {
    const session = await call(base, "POST", "/api/auth", undefined, { email: "owner@demo.vorn.test", password: "Demo1234" });
    const numbers = (await call(base, "GET", "/api/wp/numbers", session.token)).data as Array<{ id: number; name: string; environment_id: number }>;
    const number = numbers.find((entry) => entry.name === "Atendimento")!;
    const seeded = (await call(base, "GET", `/api/wp/numbers/${number.id}/reports/leads?per_page=1`, session.token)).data.total as number;
    await call(base, "POST", "/api/__test/wp/many-leads", undefined, { number_id: number.id, count: Math.max(0, LEADS - seeded) });

    const context = await signedInChromium(profile, session, { width: 1440, height: 900 });
    try {
      const page = context.pages()[0] ?? (await context.newPage());
      await page.goto(`${base}/c/${DEMO_COMPANY}/settings/whatsapp`);
      await page.locator("li[data-number-id]").filter({ hasText: "Atendimento" }).getByRole("button", { name: "Gerenciar" }).click({ timeout: 60_000 });
      await page.getByRole("tab", { name: "Contatos" }).click({ timeout: 60_000 });
      await page.locator(LEAD_ROW).first().waitFor({ timeout: 60_000 });
      const pagedMs = await pageThrough(page, LEADS);
      const loaded = await leadRows(page);
      console.error("paged to %d leads in %d ms", loaded, pagedMs);
      const scrolled = await scrollThrough(page);

      const companyId = (await call(base, "GET", `/api/enterprise/${DEMO_COMPANY}/uuid`, session.token)).enterprise.id as number;
      const channel = ((await call(base, "GET", `/api/enterprise/${companyId}/webhooks`, session.token)).data as Array<{ type: string; chat?: { id: number } }>).find((hook) => hook.type === "chat")!.chat!.id;
      const url = (await call(base, "POST", `/api/chats/${channel}/webhook/regenerate`, session.token)).data.url as string;
      await page.goto(`${base}/c/${DEMO_COMPANY}/chat/${channel}/messages`);
      await page.locator('[data-slot="message-group"]').first().waitFor({ timeout: 60_000 });
      // posts go out once the tab listens on the channel's push channel
      const listening = `/api/__test/push/subscribers?channel=${encodeURIComponent(`private-dev.chat.${channel}`)}`;
      for (const started = Date.now(); (await call(base, "GET", listening)).socket_ids.length === 0; await page.waitForTimeout(100)) {
        if (Date.now() - started > 60_000) throw new Error("the channel's tab never subscribed to it");
      }
      const posted = await posts(page, url);

      console.log(`WhatsApp settings in Chromium, ${loaded} leads of a number; ${POSTS} webhook posts to an open channel (one run)`);
      row(`leads paged 30 at a time to ${loaded} by scrolling`, pagedMs, "-", "ms", 0);
      row(`scroll with ${loaded} leads loaded: frame time p95`, percentile(scrolled.frames, 95), `<= ${FRAME_MS.toFixed(1)} ms`, "ms");
      row(`scroll with ${loaded} leads loaded: longest frame`, Math.max(...scrolled.frames), "-", "ms");
      row(`scroll with ${loaded} leads loaded: row elements (most)`, scrolled.most, "bounded by the view", "", 0);
      row(`${POSTS} webhook posts in a row: answer median`, percentile(posted.answers, 50), "-", "ms");
      row(`${POSTS} webhook posts in a row: answer p95`, percentile(posted.answers, 95), "< 50 ms", "ms");
      row(`post to its card on screen: median`, percentile(posted.onScreen, 50), "-", "ms", 0);
      row(`post to its card on screen: slowest`, Math.max(...posted.onScreen), "< 1000 ms", "ms", 0);
    } finally {
      await context.close().catch(() => undefined);
    }
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
    await standIn.stop();
  }
}

runBench(main);
