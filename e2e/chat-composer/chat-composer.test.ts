// The chat composer in Chromium against the stand-in, with the demo owner and
// the demo member in two browsers: a message with a picked mention and two
// files reaching the other person, a draft kept across chats and a reload,
// and the attachment limits (ten files, 50 MiB each).
import { expect as baseExpect, test, type Browser, type Page } from "@playwright/test";
import { callAs, standInBase, useDemoSession, type DemoSession } from "../support/demo-session.js";
import { companyPageShown } from "../support/page-shown.js";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const OWNER = "owner@demo.vorn.test";
const MEMBER = "member@demo.vorn.test";
const MEMBER_NAME = "Mariana Membro";

test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 20_000 });

/** The seeded chats a person sees, by name (a direct chat by the other person's name). */
async function chatsOf(session: DemoSession): Promise<Record<string, string>> {
  const answer = await callAs(session, "GET", "/chats/directories", { headers: { "X-Enterprise-Id": COMPANY } });
  baseExpect(answer.status).toBe(200);
  const data = answer.body.data;
  const all = [...data.favorites, ...data.channel, ...data.environments, ...data.directs] as { id: number | string; name: string }[];
  return Object.fromEntries(all.map((chat) => [chat.name, String(chat.id)]));
}

async function openAs(browser: Browser, email: string) {
  const context = await browser.newContext({ viewport: { width: 1360, height: 860 } });
  const session = await useDemoSession(context, email);
  const page = await context.newPage();
  return { context, session, page };
}

const chatPath = (chatId: string) => `/c/${COMPANY}/chat/${chatId}/messages`;
const field = (page: Page) => page.locator("#message-input");
const composer = (page: Page) => page.locator("[data-slot='chat-composer']");

async function openChat(page: Page, chatId: string) {
  await page.goto(chatPath(chatId));
  await companyPageShown(page);
  await expect(field(page)).toBeVisible();
}

/** Drops files made in the page (sizes in bytes) on the composer, as a drag from the desktop would. */
async function dropFiles(page: Page, files: { name: string; size: number; type?: string }[]) {
  const transfer = await page.evaluateHandle((list) => {
    const data = new DataTransfer();
    for (const file of list) data.items.add(new File([new Uint8Array(file.size)], file.name, { type: file.type ?? "text/plain" }));
    return data;
  }, files);
  await composer(page).dispatchEvent("dragover", { dataTransfer: transfer });
  await composer(page).dispatchEvent("drop", { dataTransfer: transfer });
}

test.beforeEach(async () => {
  const reset = await fetch(`${standInBase()}/api/__test/reset`, { method: "POST" });
  baseExpect(reset.status).toBe(200);
});

test("a message with a picked mention and two files reaches the member with the mention, the files and the unread badge", async ({ browser }, info) => {
  const owner = await openAs(browser, OWNER);
  const member = await openAs(browser, MEMBER);
  const ownerChats = await chatsOf(owner.session);
  const memberChats = await chatsOf(member.session);
  const general = ownerChats["Geral"]!;

  // The member looks at another chat, so "Geral" counts the new message as unread.
  await openChat(member.page, memberChats["Produto"]!);
  const generalRow = member.page.locator("[data-slot='sidebar-layout']").getByRole("link", { name: /Geral/ }).first();
  await expect(generalRow).toBeVisible();
  // The seed leaves two messages of "Geral" unread for the member.
  const badge = generalRow.locator("[data-slot='unread-badge']");
  await expect(badge).toHaveText("2");

  await openChat(owner.page, general);
  await field(owner.page).click();
  await owner.page.keyboard.type("oi @Mar");
  const popup = owner.page.locator("[data-slot='mention-popup']");
  await expect(popup.getByRole("option")).toHaveCount(2);
  await owner.page.screenshot({ path: info.outputPath("mention-popup.png") });
  await popup.getByRole("option", { name: new RegExp(MEMBER_NAME) }).click();
  await expect(field(owner.page).locator("[data-slot='mention-chip']")).toHaveText(`@${MEMBER_NAME}`);
  await owner.page.keyboard.type("veja os arquivos");

  await owner.page.locator("[data-slot='composer-file-input']").setInputFiles([
    { name: "relatorio.pdf", mimeType: "application/pdf", buffer: Buffer.from("%PDF-1.4 relatório") },
    { name: "planilha.csv", mimeType: "text/csv", buffer: Buffer.from("a,b\n1,2\n") },
  ]);
  await expect(composer(owner.page).locator("[data-slot='composer-attachment']")).toHaveCount(2);
  await owner.page.screenshot({ path: info.outputPath("composer-ready.png") });
  await owner.page.getByRole("button", { name: "Enviar mensagem" }).click();
  await expect(field(owner.page)).toHaveText("");
  await expect(composer(owner.page).locator("[data-slot='composer-attachment']")).toHaveCount(0);

  // The member's sidebar counts it at once, and opening the chat shows the mention and both files.
  await expect(badge).toHaveText("3");
  await member.page.screenshot({ path: info.outputPath("member-unread.png") });
  await generalRow.click();
  await expect(member.page).toHaveURL(new RegExp(`/chat/${memberChats["Geral"]}/messages`));
  const sent = member.page.locator("[data-message-id]").filter({ hasText: "veja os arquivos" });
  await expect(sent).toBeVisible();
  await expect(sent.locator("[data-slot='mention-chip']")).toHaveText(`@${MEMBER_NAME}`);
  await expect(sent.getByText("relatorio.pdf")).toBeVisible();
  await expect(sent.getByText("planilha.csv")).toBeVisible();
  await member.page.screenshot({ path: info.outputPath("member-sees-message.png") });

  // The service stored the mention of the member.
  const messages = await callAs(owner.session, "GET", `/chats/${general}/messages`, { headers: { "X-Enterprise-Id": COMPANY } });
  const stored = (messages.body.data.paginate.data as { content: { text: string }; mentions: { user_id: number }[] }[]).find((message) => message.content.text.includes("veja os arquivos"));
  baseExpect(stored?.mentions).toEqual([{ user_id: member.session.user.id }]);

  await owner.context.close();
  await member.context.close();
});

test("a draft survives switching chats and a reload", async ({ browser }, info) => {
  const owner = await openAs(browser, OWNER);
  const chats = await chatsOf(owner.session);
  await openChat(owner.page, chats["Geral"]!);
  await field(owner.page).click();
  await owner.page.keyboard.type("rascunho para depois");

  await owner.page.locator("[data-slot='sidebar-layout']").getByRole("link", { name: /Liderança/ }).first().click();
  await expect(field(owner.page)).toHaveText("");
  await owner.page.locator("[data-slot='sidebar-layout']").getByRole("link", { name: /Geral/ }).first().click();
  await expect(field(owner.page)).toHaveText("rascunho para depois");
  await owner.page.screenshot({ path: info.outputPath("draft-restored.png") });

  await owner.page.reload();
  await companyPageShown(owner.page);
  await expect(field(owner.page)).toHaveText("rascunho para depois");
  await owner.context.close();
});

test("of twelve dropped files ten are kept, and a 60 MB file is refused by name", async ({ browser }, info) => {
  const owner = await openAs(browser, OWNER);
  const chats = await chatsOf(owner.session);
  await openChat(owner.page, chats["Geral"]!);

  await dropFiles(owner.page, Array.from({ length: 12 }, (_, i) => ({ name: `nota-${i + 1}.txt`, size: 20 })));
  await expect(composer(owner.page).locator("[data-slot='composer-attachment']")).toHaveCount(10);
  await expect(owner.page.getByText("O limite máximo é de 10 arquivos por mensagem.")).toBeVisible();
  await expect(composer(owner.page).locator("[data-slot='composer-attachment'][data-name='nota-11.txt']")).toHaveCount(0);
  await owner.page.screenshot({ path: info.outputPath("ten-files.png") });

  // Emptied again, a file over 50 MiB is refused and nothing is attached.
  for (let left = 10; left > 0; left -= 1) await composer(owner.page).getByRole("button", { name: "Remover" }).first().click();
  await expect(composer(owner.page).locator("[data-slot='composer-attachment']")).toHaveCount(0);
  await dropFiles(owner.page, [{ name: "video-grande.mp4", size: 60_000_000, type: "video/mp4" }]);
  await expect(owner.page.getByText("video-grande.mp4 excede o limite de 50MB")).toBeVisible();
  await expect(composer(owner.page).locator("[data-slot='composer-attachment']")).toHaveCount(0);
  await owner.page.screenshot({ path: info.outputPath("too-large.png") });
  await owner.context.close();
});
