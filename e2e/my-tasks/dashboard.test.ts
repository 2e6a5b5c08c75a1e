// The home dashboard in Chromium against the stand-in: a counter ends exactly
// at the stand-in's value, a change there shows on the next re-read, and a
// conversation with 150 unread messages shows "99+".
import { randomUUID } from "node:crypto";
import { expect as baseExpect, test } from "@playwright/test";
import { callAs, DEMO_COMPANY, demoCompanyHeader, signInDemo, standInBase, useDemoSession, type DemoSession } from "../support/demo-session.js";

const HOME = `/c/${DEMO_COMPANY}`;
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 20_000 });

test.beforeEach(async () => {
  expect((await fetch(`${standInBase()}/api/__test/reset`, { method: "POST" })).status).toBe(200);
});

async function dashboard(session: DemoSession) {
  const answer = await callAs(session, "GET", `/dashboard/info?enterprise_uuid=${DEMO_COMPANY}&user_id=${session.user.id}`, { headers: demoCompanyHeader });
  expect(answer.status).toBe(200);
  return answer.body.data as { pending_cards: number; progress_cards: number };
}

test("the counters end at the stand-in's values and follow a change there on the next re-read", async ({ page, context }, info) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  const before = await dashboard(member);
  await page.goto(HOME);
  const pending = page.locator('[data-counter="pending"] [data-slot="dashboard-counter-value"]');
  await expect(pending).toHaveText(String(before.pending_cards));
  await expect(page.locator('[data-counter="progress"] [data-slot="dashboard-counter-value"]')).toHaveText(String(before.progress_cards));
  await expect(page.locator('[data-slot="dashboard-agenda"] [data-slot="dashboard-task"]').first()).toBeVisible();
  await page.screenshot({ path: info.outputPath("dashboard.png"), fullPage: true });

  const environment = (await callAs(member, "GET", `/environment/${PRODUCT}/uuid`, { headers: demoCompanyHeader })).body.environment as { id: number };
  const board = (await callAs(member, "GET", `/environment/${environment.id}/board?per_page=1`, { headers: demoCompanyHeader })).body as { pipelines: { id: number; sort: number }[] };
  const column = [...board.pipelines].sort((a, b) => a.sort - b.sort)[0]!;
  const made = await callAs(member, "POST", "/card", { headers: demoCompanyHeader, body: { uuid: randomUUID(), title: "Nova pendência do painel", pipeline_id: column.id, environment_id: environment.id, top: true } });
  expect(made.status).toBe(201);
  const after = await dashboard(member);
  expect(after.pending_cards).toBe(before.pending_cards + 1);
  // the page re-reads every 10 s without any action here
  await expect(pending).toHaveText(String(after.pending_cards));
});

test('a conversation with 150 unread messages shows "99+"', async ({ page, context }) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  const owner = await signInDemo("owner@demo.vorn.test");
  const chats = (await callAs(owner, "GET", "/chats", { headers: demoCompanyHeader })).body.data as { directs: { id: string; contact_user_id?: number }[] };
  const direct = chats.directs.find((chat) => chat.contact_user_id === member.user.id);
  expect(direct).toBeDefined();
  for (let i = 0; i < 150; i++) {
    const form = new FormData();
    form.set("content.text", `Mensagem ${i + 1}`);
    const sent = await fetch(`${standInBase()}/api/chats/${direct!.id}/messages`, { method: "POST", headers: { Authorization: `Bearer ${owner.token}`, ...demoCompanyHeader }, body: form });
    expect(sent.status).toBeLessThan(300);
  }
  await page.goto(HOME);
  const row = page.locator('[data-slot="dashboard-chat"]').filter({ hasText: "Mensagem 150" });
  await expect(row.locator('[data-slot="dashboard-chat-unread"]')).toHaveText("99+");
});
