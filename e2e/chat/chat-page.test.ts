// The chat page in Chromium against the stand-in, with the demo owner and the
// demo member in two browsers: a reaction and an edit reach the other side,
// dragging a chat onto the favourites zone keeps it a favourite after a reload,
// the notification level of a channel is saved, and a channel shows its
// system lines and webhook cards; a message forwarded to two chats reaches the
// member, and a task made from a message is linked under it and opens.
import { expect as baseExpect, test, type Browser, type Page } from "@playwright/test";
import { callAs, signInDemo, standInBase, useDemoSession, type DemoSession } from "../support/demo-session.js";
import { companyPageShown } from "../support/page-shown.js";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const OWNER = "owner@demo.vorn.test";
const MEMBER = "member@demo.vorn.test";
const scope = { "X-Enterprise-Id": COMPANY };

test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 20_000 });

async function reset() {
  baseExpect((await fetch(`${standInBase()}/api/__test/reset`, { method: "POST" })).ok).toBe(true);
}

/** The seeded chats of a person, with hidden ones, by name. */
async function chatsOf(session: DemoSession): Promise<Record<string, any>> {
  const { body } = await callAs(session, "GET", "/chats", { headers: scope });
  const all = [...body.data.favorites, ...body.data.channel, ...body.data.environments, ...body.data.directs, ...body.data.connections];
  return Object.fromEntries(all.map((chat: any) => [chat.name, chat]));
}

async function sendText(session: DemoSession, chatId: string | number, text: string) {
  const form = new FormData();
  form.append("content[text]", text);
  const answer = await fetch(`${standInBase()}/api/chats/${chatId}/messages`, { method: "POST", headers: { Authorization: `Bearer ${session.token}`, ...scope }, body: form });
  baseExpect(answer.status).toBe(201);
  return ((await answer.json()) as { data: { id: string | number } }).data;
}

async function openAs(browser: Browser, email: string, path: string): Promise<Page> {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  await useDemoSession(context, email);
  const page = await context.newPage();
  await page.goto(path);
  await companyPageShown(page);
  return page;
}

const messageRow = (page: Page, text: string) => page.locator('[data-slot="chat-message"]').filter({ hasText: text });

test("a reaction and an edit of the owner's fresh message reach the other browser", async ({ browser }, info) => {
  await reset();
  const owner = await signInDemo(OWNER);
  const member = await signInDemo(MEMBER);
  const direct = (await chatsOf(owner))["Mariana Membro"];
  const text = `Reunião às 15h ${Date.now()}`;
  await sendText(owner, direct.id, text);

  const chatPath = `/c/${COMPANY}/chat/${direct.id}/messages`;
  const ownerPage = await openAs(browser, OWNER, chatPath);
  const memberPage = await openAs(browser, MEMBER, chatPath);
  await expect(messageRow(ownerPage, text)).toBeVisible();
  await expect(memberPage.getByRole("heading", { name: "Olívia Dono" })).toBeVisible();

  // the member reacts from the hover bar
  const theirs = messageRow(memberPage, text);
  await theirs.hover();
  await theirs.getByRole("button", { name: "Reagir com 👍" }).click();
  await expect(theirs.getByRole("button", { name: "👍, 1" })).toHaveAttribute("aria-pressed", "true");
  const chip = messageRow(ownerPage, text).getByRole("button", { name: "👍, 1" });
  await expect(chip).toBeVisible();
  await expect(chip).toHaveAttribute("aria-pressed", "false");
  await expect(chip).toHaveText("👍1");
  await ownerPage.screenshot({ path: info.outputPath("owner-sees-reaction.png") });

  // the owner edits within five minutes
  const mine = messageRow(ownerPage, text);
  await mine.hover();
  await mine.getByRole("button", { name: "Mais ações" }).click();
  await ownerPage.getByRole("menuitem", { name: "Editar" }).click();
  const field = ownerPage.locator('[data-slot="edit-form"] [contenteditable="true"]');
  await expect(field).toBeFocused();
  await field.press("End");
  await field.pressSequentially(" (sala 2)");
  await ownerPage.screenshot({ path: info.outputPath("owner-editing.png") });
  await field.press("Enter");
  const edited = messageRow(memberPage, `${text} (sala 2)`);
  await expect(edited).toBeVisible();
  await expect(edited.getByText("(editado)")).toBeVisible();
  await memberPage.screenshot({ path: info.outputPath("member-sees-edit.png") });
  await ownerPage.context().close();
  await memberPage.context().close();
});

test("dragging a chat onto the favourites zone makes it a favourite that a reload keeps", async ({ browser }, info) => {
  await reset();
  const owner = await signInDemo(OWNER);
  const chats = await chatsOf(owner);
  // with no favourite at all the zone shows while dragging
  for (const chat of Object.values(chats)) if (chat.is_favorite) await callAs(owner, "POST", `/chats/${chat.id}/favorite`, { body: { favorite: false }, headers: scope });
  const leadership = chats["Liderança"];

  const page = await openAs(browser, OWNER, `/c/${COMPANY}/chat/${chats["Geral"].id}/messages`);
  const list = page.locator('[data-slot="chat-sidebar-list"]');
  await expect(list.locator('section[data-section="favorites"]')).toHaveCount(0);
  const row = list.locator(`[data-slot="chat-row"][data-chat-id="${leadership.id}"]`);
  await expect(row).toBeVisible();
  const from = (await row.boundingBox())!;
  await page.mouse.move(from.x + 40, from.y + from.height / 2);
  await page.mouse.down();
  await page.mouse.move(from.x + 40, from.y + from.height / 2 - 12, { steps: 4 });
  const zone = list.locator('[data-slot="favorites-drop-zone"]');
  await expect(zone).toHaveText("Arraste aqui para favoritar");
  const target = (await zone.boundingBox())!;
  await page.mouse.move(target.x + target.width / 2, target.y + target.height / 2, { steps: 12 });
  await expect(zone).toHaveText("Solte para favoritar");
  await page.screenshot({ path: info.outputPath("drag-onto-favourites.png") });
  await page.mouse.up();

  const favourites = list.locator('section[data-section="favorites"]');
  await expect(favourites.locator(`[data-chat-id="${leadership.id}"]`)).toBeVisible();
  await expect.poll(async () => (await chatsOf(owner))["Liderança"].is_favorite).toBe(true);
  await page.reload();
  await companyPageShown(page);
  await expect(favourites.locator(`[data-chat-id="${leadership.id}"]`)).toBeVisible();
  await expect(list.locator('section[data-section="channel"]').locator(`[data-chat-id="${leadership.id}"]`)).toHaveCount(0);
  await page.screenshot({ path: info.outputPath("favourite-after-reload.png") });
  await page.context().close();
});

test("the level bell set to mentions only is saved", async ({ browser }, info) => {
  await reset();
  const member = await signInDemo(MEMBER);
  const general = (await chatsOf(member))["Geral"];
  const page = await openAs(browser, MEMBER, `/c/${COMPANY}/chat/${general.id}/messages`);
  await page.getByRole("button", { name: "Notificações do canal" }).click();
  await page.getByRole("menuitem", { name: /Apenas menções/ }).click();
  await expect.poll(async () => (await chatsOf(member))["Geral"].notification_level).toBe("mentions");
  await page.reload();
  await companyPageShown(page);
  await page.getByRole("button", { name: "Notificações do canal" }).click();
  await expect(page.getByRole("menuitem", { name: /Apenas menções/ }).locator("svg").last()).toBeVisible();
  await page.screenshot({ path: info.outputPath("level-bell.png") });
  await page.keyboard.press("Escape");

  // further up the channel: a system line and the build's webhook card
  await page.locator('[data-slot="chat-scroll-area"]').evaluate((area) => (area.scrollTop = 0));
  await expect(page.getByText("Olívia Dono adicionou Mariana Membro ao canal")).toBeVisible();
  const card = page.locator('[data-slot="webhook-card"]');
  await expect(card.getByText("Deploy concluído")).toBeVisible();
  await expect(card.getByText("A versão 2.4 do portal está no ar.")).toBeVisible();
  await page.screenshot({ path: info.outputPath("system-line-and-webhook.png") });
  await page.context().close();
});

test("clicking another chat in the sidebar while a direct chat is open shows that chat", async ({ browser }) => {
  await reset();
  const owner = await signInDemo(OWNER);
  const chats = await chatsOf(owner);
  const direct = chats["Mariana Membro"];
  const general = chats["Geral"];
  const page = await openAs(browser, OWNER, `/c/${COMPANY}/chat/${direct.id}/messages`);
  await expect(page.getByRole("heading", { name: "Mariana Membro" })).toBeVisible();
  await page.locator(`[data-slot="chat-sidebar-list"] [data-slot="chat-row"][data-chat-id="${general.id}"]`).click();
  await expect(page).toHaveURL(new RegExp(`/chat/${general.id}/messages$`));
  await expect(page.getByRole("heading", { name: "Geral" })).toBeVisible();
  await page.context().close();
});

test("a message forwarded to two chats reaches the member with where it came from", async ({ browser }, info) => {
  await reset();
  const owner = await signInDemo(OWNER);
  const chats = await chatsOf(owner);
  const general = chats["Geral"];
  const text = `Pauta da semana ${Date.now()}`;
  await sendText(owner, general.id, text);

  const ownerPage = await openAs(browser, OWNER, `/c/${COMPANY}/chat/${general.id}/messages`);
  const mine = messageRow(ownerPage, text);
  await mine.hover();
  await mine.getByRole("button", { name: "Encaminhar" }).click();
  const dialog = ownerPage.locator('[data-slot="chat-forward-dialog"]');
  await expect(dialog.getByRole("heading", { name: "Encaminhar mensagem" })).toBeVisible();
  await expect(dialog.getByRole("region", { name: "Diretos" })).toBeVisible();
  await expect(dialog.getByRole("region", { name: "Canais" })).toBeVisible();
  await expect(dialog.getByRole("region", { name: "Ambientes" })).toBeVisible();
  await dialog.getByRole("checkbox", { name: "Mariana Membro" }).click();
  await dialog.getByPlaceholder("Buscar chat").fill("lider");
  await dialog.getByRole("checkbox", { name: "Liderança" }).click();
  await dialog.getByPlaceholder("Buscar chat").fill("");
  await dialog.getByPlaceholder("Adicionar comentário (opcional)").fill("Para vocês também");
  await expect(dialog.getByRole("button", { name: "Remover Liderança" })).toBeVisible();
  await expect(dialog.getByRole("button", { name: "Encaminhar (2)" })).toBeEnabled();
  await ownerPage.screenshot({ path: info.outputPath("forward-dialog.png") });
  await dialog.getByRole("button", { name: "Encaminhar (2)" }).click();
  await expect(ownerPage.getByText("Mensagem encaminhada para 2 chats")).toBeVisible();
  await expect(dialog).toHaveCount(0);
  // two chats: the owner stays where the message was
  await expect(ownerPage).toHaveURL(new RegExp(`/chat/${general.id}/messages$`));

  const memberPage = await openAs(browser, MEMBER, `/c/${COMPANY}/chat/${chats["Mariana Membro"].id}/messages`);
  const forwarded = messageRow(memberPage, "Para vocês também");
  await expect(forwarded.locator('[data-slot="forwarded-block"]')).toContainText("Encaminhada de Geral");
  await expect(forwarded.locator('[data-slot="forwarded-block"]')).toContainText(text);
  await memberPage.screenshot({ path: info.outputPath("member-sees-forward.png") });
  await ownerPage.context().close();
  await memberPage.context().close();
});

test("a task made from a message takes its text as title, shows under it and opens its details", async ({ browser }, info) => {
  await reset();
  const owner = await signInDemo(OWNER);
  const direct = (await chatsOf(owner))["Mariana Membro"];
  const text = `Revisar contrato ${Date.now()}`;
  const sent = await sendText(owner, direct.id, text);

  const page = await openAs(browser, OWNER, `/c/${COMPANY}/chat/${direct.id}/messages`);
  const mine = messageRow(page, text);
  await mine.hover();
  await mine.getByRole("button", { name: "Mais ações" }).click();
  await page.getByRole("menuitem", { name: "Criar tarefa" }).click();
  const dialog = page.locator('[data-slot="create-task-dialog"]');
  await expect(dialog.getByRole("textbox", { name: "Nome da tarefa" })).toHaveValue(text);
  await dialog.getByRole("combobox", { name: "Selecione para onde você quer mover" }).click();
  await page.getByRole("option", { name: "Produto" }).click();
  await expect(dialog.getByRole("combobox", { name: "Pipeline" })).toContainText("Backlog");
  await dialog.getByRole("button", { name: "Criar", exact: true }).click();
  await expect(page.getByText("Tarefa criada com sucesso!")).toBeVisible();

  const chip = mine.locator('[data-slot="linked-task"]');
  await expect(chip).toHaveText("Tarefa criada");
  await expect(chip).toHaveAttribute("title", text);
  const stored = (await callAs(owner, "GET", `/chats/${direct.id}/messages`, { headers: scope })).body.data.paginate.data.find((m: any) => m.id === sent.id);
  expect(stored.linked_cards).toEqual([expect.objectContaining({ title: text })]);
  await page.screenshot({ path: info.outputPath("linked-task.png") });

  await chip.click();
  const details = page.locator('[data-slot="task-details"]');
  await expect(details.locator('[data-slot="task-details-title"]')).toHaveText(text);
  await expect(page).toHaveURL(new RegExp(`task_id=${stored.linked_cards[0].uuid}`));
  await page.screenshot({ path: info.outputPath("linked-task-details.png") });
  await page.context().close();
});
