// A message sent while the open chat's channel is still being subscribed: the
// stand-in holds the subscription's answer back, the member writes in that
// gap, and once the answer comes the owner's open chat shows the message,
// once, without a reload.
import { expect as baseExpect, test } from "@playwright/test";
import { callAs, callStandInOk, signInDemo, standInBase, useDemoSession } from "../support/demo-session.js";
import { companyPageShown } from "../support/page-shown.js";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const scope = { "X-Enterprise-Id": COMPANY };
const expect = baseExpect.configure({ timeout: 20_000 });

test.setTimeout(90_000);

test("a message sent before the chat's channel is subscribed shows in the open chat once", async ({ browser }, info) => {
  await callStandInOk("POST", "/api/__test/reset");
  const owner = await signInDemo("owner@demo.vorn.test");
  const member = await signInDemo("member@demo.vorn.test");
  const { body } = await callAs(owner, "GET", "/chats", { headers: scope });
  const direct = [...body.data.favorites, ...body.data.directs].find((chat: { name: string }) => chat.name === "Mariana Membro");
  const channel: string = direct.ws_channel.name;

  await callStandInOk("POST", "/api/__test/push/hold-subscriptions", { body: { channel } });
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  await useDemoSession(context, "owner@demo.vorn.test");
  const page = await context.newPage();
  await page.goto(`/c/${COMPANY}/chat/${direct.id}/messages`);
  await companyPageShown(page);
  const rows = page.locator('[data-slot="chat-message"]');
  await expect(rows.filter({ hasText: "Terminei a pesquisa com clientes" })).toBeVisible();
  // the page has asked for the channel and waits for the answer
  await expect.poll(async () => (await callStandInOk("GET", `/api/__test/push/hold-subscriptions?channel=${encodeURIComponent(channel)}`)).socket_ids.length).toBeGreaterThan(0);

  const text = `Chegou no intervalo ${Date.now()}`;
  const form = new FormData();
  form.append("content[text]", text);
  const sent = await fetch(`${standInBase()}/api/chats/${direct.id}/messages`, { method: "POST", headers: { Authorization: `Bearer ${member.token}`, ...scope }, body: form });
  baseExpect(sent.status).toBe(201);

  await callStandInOk("DELETE", "/api/__test/push/hold-subscriptions");
  await expect(rows.filter({ hasText: text })).toBeVisible();
  await expect(rows.filter({ hasText: text })).toHaveCount(1);
  await page.screenshot({ path: info.outputPath("caught-up.png") });
  await context.close();
});
