// A scheduled message between two browsers, with the page's and the
// stand-in's clocks both held at 10:20 in São Paulo: the composer's dialog
// proposes 11:00 today, the message waits under "Hoje" for its author only,
// the other person cannot change it, and once both clocks pass 11:00 the
// stand-in posts it into both timelines and it moves under "Enviado".
import { expect as baseExpect, test, type Browser, type Page } from "@playwright/test";
import { callAs, callStandInOk, signInDemo, standInBase, useDemoSession } from "../support/demo-session.js";
import { companyPageShown } from "../support/page-shown.js";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const scope = { "X-Enterprise-Id": COMPANY };
const expect = baseExpect.configure({ timeout: 20_000 });
// 10:20 in São Paulo (UTC−3) is 13:20 UTC.
const BEFORE = new Date("2026-12-21T13:20:00Z");
const AFTER = new Date("2026-12-21T14:01:00Z");
const standInStamp = (moment: Date) => moment.toISOString().slice(0, 19).replace("T", " ");

test.setTimeout(120_000);

async function chatPage(browser: Browser, email: string, path: string): Promise<Page> {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, timezoneId: "America/Sao_Paulo", locale: "pt-BR" });
  await useDemoSession(context, email);
  const page = await context.newPage();
  // The page's time flows on from 10:20; the test is over long before it could reach 11:00 on its own.
  await page.clock.install({ time: BEFORE });
  await page.goto(path);
  await companyPageShown(page);
  return page;
}

test("a message scheduled at 10:20 for 11:00 waits for its author, then reaches both timelines", async ({ browser }, info) => {
  await callStandInOk("POST", "/api/__test/reset");
  await callStandInOk("POST", "/api/__test/clock/set", { body: { at: standInStamp(BEFORE) } });
  const owner = await signInDemo("owner@demo.vorn.test");
  const member = await signInDemo("member@demo.vorn.test");
  const { body } = await callAs(owner, "GET", "/chats", { headers: scope });
  const direct = [...body.data.favorites, ...body.data.directs].find((chat: { name: string }) => chat.name === "Mariana Membro") as { id: string };
  const messages = `/c/${COMPANY}/chat/${direct.id}/messages`;
  const ownerPage = await chatPage(browser, "owner@demo.vorn.test", messages);
  const memberPage = await chatPage(browser, "member@demo.vorn.test", messages);

  const composer = ownerPage.locator('[data-slot="chat-composer"]');
  await composer.locator("#message-input").click();
  await ownerPage.keyboard.type("lembrete das 11");
  await composer.getByRole("button", { name: "Agendar mensagem" }).click();
  const dialog = ownerPage.getByRole("dialog", { name: "Programar mensagem" });
  await expect(dialog.getByText("Fuso horário: Brasília")).toBeVisible();
  await expect(dialog.getByRole("textbox", { name: "Mensagem" })).toHaveValue("lembrete das 11");
  await expect(dialog.locator('[data-slot="schedule-date"]')).toHaveText("Hoje");
  await expect(dialog.locator('[data-slot="schedule-time"]')).toHaveText("11h");
  await ownerPage.screenshot({ path: info.outputPath("dialog.png") });

  const scheduled = ownerPage.waitForResponse((r) => r.request().method() === "POST" && r.url().endsWith(`/chats/${direct.id}/messages/scheduled`));
  await dialog.getByRole("button", { name: "Programar mensagem" }).click();
  const answer = await scheduled;
  baseExpect(answer.status()).toBe(201);
  const made = (await answer.json()).data as { id: string; scheduled_at: string };
  baseExpect(made.scheduled_at).toBe("2026-12-21T14:00:00Z");
  await expect(dialog).toHaveCount(0);
  await expect(composer.locator("#message-input")).toHaveText("");
  await expect(composer.getByText("Mensagem agendada criada.")).toBeVisible();
  // Nothing shows in either timeline yet.
  await expect(memberPage.locator('[data-slot="chat-message"]').filter({ hasText: "lembrete das 11" })).toHaveCount(0);

  await composer.getByRole("link", { name: "Ver agendadas" }).click();
  const today = ownerPage.locator('[data-slot="scheduled-day"]').filter({ has: ownerPage.getByRole("heading", { name: "Hoje" }) });
  await expect(today.locator('[data-slot="scheduled-row"]').filter({ hasText: "lembrete das 11" })).toBeVisible();
  await expect(today.locator('[data-slot="scheduled-time"]')).toHaveText("Hoje - 11:00");
  await ownerPage.screenshot({ path: info.outputPath("scheduled.png") });

  // The other person of the chat neither sees it nor may change it.
  const theirs = await callAs(member, "GET", `/chats/${direct.id}/messages/scheduled`, { headers: scope });
  baseExpect(theirs.body.data).toEqual([]);
  const form = new FormData();
  form.append("content[text]", "mudado");
  const patched = await fetch(`${standInBase()}/api/chats/messages/scheduled/${made.id}`, { method: "PATCH", headers: { Authorization: `Bearer ${member.token}`, ...scope }, body: form });
  baseExpect(patched.status).toBe(403);

  // Past 11:00 on both clocks: the stand-in posts it as an ordinary message.
  await ownerPage.clock.setSystemTime(AFTER);
  await memberPage.clock.setSystemTime(AFTER);
  await callStandInOk("POST", "/api/__test/clock/set", { body: { at: standInStamp(AFTER) } });
  await expect(memberPage.locator('[data-slot="chat-message"]').filter({ hasText: "lembrete das 11" })).toHaveCount(1);
  await memberPage.screenshot({ path: info.outputPath("member-timeline.png") });

  await ownerPage.getByRole("tab", { name: "Enviado" }).click();
  const sentRow = ownerPage.locator('[data-slot="scheduled-sent"] [data-slot="scheduled-row"]').filter({ hasText: "lembrete das 11" });
  await expect(sentRow).toBeVisible();
  await ownerPage.screenshot({ path: info.outputPath("sent.png") });
  // The timeline drops jumpTo from the address once it has jumped: the address is caught as it is opened.
  const jumped = ownerPage.waitForURL(new RegExp(`/chat/${direct.id}/messages\\?jumpTo=\\d+`));
  await sentRow.getByRole("button").first().click();
  await jumped;
  await expect(ownerPage.locator('[data-slot="chat-message"]').filter({ hasText: "lembrete das 11" })).toHaveCount(1);
});

test("a waiting message is edited from the list of all chats: only its text changes, its files stay", async ({ browser }, info) => {
  await callStandInOk("POST", "/api/__test/reset");
  await callStandInOk("POST", "/api/__test/clock/set", { body: { at: standInStamp(BEFORE) } });
  const owner = await signInDemo("owner@demo.vorn.test");
  const { body } = await callAs(owner, "GET", "/chats", { headers: scope });
  const direct = [...body.data.favorites, ...body.data.directs].find((chat: { name: string }) => chat.name === "Mariana Membro") as { id: string };
  const form = new FormData();
  form.append("content[text]", "texto antigo");
  form.append("content[medias][]", new Blob(["notas"], { type: "text/plain" }), "notas.txt");
  form.append("scheduled_at", "2026-12-22T12:00:00Z");
  const made = await fetch(`${standInBase()}/api/chats/${direct.id}/messages/scheduled`, { method: "POST", headers: { Authorization: `Bearer ${owner.token}`, ...scope }, body: form });
  baseExpect(made.status).toBe(201);

  const page = await chatPage(browser, "owner@demo.vorn.test", `/c/${COMPANY}/chat/scheduled`);
  const tomorrow = page.locator('[data-slot="scheduled-day"]').filter({ has: page.getByRole("heading", { name: "Amanhã" }) });
  const row = tomorrow.locator('[data-slot="scheduled-row"]').filter({ hasText: "texto antigo" });
  await expect(row).toBeVisible();
  await expect(row.getByText("Mariana Membro")).toBeVisible();
  await row.getByRole("button", { name: "Editar mensagem" }).click();
  const dialog = page.getByRole("dialog", { name: "Editar mensagem agendada" });
  await expect(dialog.locator('[data-slot="schedule-attachment"]')).toHaveAttribute("data-name", "notas.txt");
  await expect(dialog.locator('[data-slot="schedule-time"]')).toHaveText("9h");
  await dialog.getByRole("textbox", { name: "Mensagem" }).fill("texto novo");
  await page.screenshot({ path: info.outputPath("edit.png") });
  const patched = page.waitForRequest((request) => request.method() === "PATCH");
  await dialog.getByRole("button", { name: "Salvar" }).click();
  const sent = (await patched).postDataBuffer()?.toString("utf8") ?? "";
  baseExpect(sent).toContain("texto novo");
  baseExpect(sent).not.toContain("keep_media_ids");
  await expect(dialog).toHaveCount(0);
  await expect(tomorrow.locator('[data-slot="scheduled-row"]').filter({ hasText: "texto novo" })).toBeVisible();
  const list = await callAs(owner, "GET", `/chats/${direct.id}/messages/scheduled`, { headers: scope });
  baseExpect(list.body.data[0].content).toMatchObject({ text: "texto novo", medias: [{ name: "notas.txt" }] });
});
