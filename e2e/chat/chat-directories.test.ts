// Directories, channel creation and a channel's settings and members, with
// the owner and a member each in their own browser.
import { expect as baseExpect, test, type Browser, type Page } from "@playwright/test";
import { callAs, callStandInOk, signInDemo, useDemoSession } from "../support/demo-session.js";
import { companyPageShown } from "../support/page-shown.js";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const scope = { "X-Enterprise-Id": COMPANY };
const expect = baseExpect.configure({ timeout: 20_000 });

test.setTimeout(120_000);
test.beforeEach(async () => {
  await callStandInOk("POST", "/api/__test/reset");
});

async function open(browser: Browser, email: string, path: string): Promise<Page> {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  await useDemoSession(context, email);
  const page = await context.newPage();
  await page.goto(path);
  await companyPageShown(page);
  return page;
}

const sidebarRow = (page: Page, chatId: string | number) => page.locator(`[data-slot="chat-sidebar-list"] [data-slot="chat-row"][data-chat-id="${chatId}"]`);

test("a hidden channel chosen in the directory is shown with one request and opens", async ({ browser }, info) => {
  const owner = await signInDemo("owner@demo.vorn.test");
  const lists = (await callAs(owner, "GET", "/chats/directories", { headers: scope })).body.data;
  const leadership = lists.channel.find((chat: { name: string }) => chat.name === "Liderança");
  await callAs(owner, "POST", `/chats/${leadership.id}/toggle-list`, { headers: scope, body: { hidden: true } });

  const page = await open(browser, "owner@demo.vorn.test", `/c/${COMPANY}/chat/directories/channels`);
  const toggles: string[] = [];
  page.on("request", (request) => {
    if (request.url().includes("/toggle-list")) toggles.push(request.postData() ?? "");
  });
  await expect(sidebarRow(page, leadership.id)).toHaveCount(0);
  await expect(page.locator(`[data-slot="directory-row"][data-chat-id="${leadership.id}"]`)).toBeVisible();
  await page.screenshot({ path: info.outputPath("directory.png") });
  await page.locator(`[data-slot="directory-row"][data-chat-id="${leadership.id}"]`).click();
  await expect(page).toHaveURL(new RegExp(`/chat/${leadership.id}/messages$`));
  await expect(sidebarRow(page, leadership.id)).toBeVisible();
  baseExpect(toggles).toEqual([JSON.stringify({ hidden: false })]);
  await page.context().close();
});

test("a channel named with 31 characters is created public with 30, without members, and opens", async ({ browser }, info) => {
  const page = await open(browser, "owner@demo.vorn.test", `/c/${COMPANY}/chat`);
  await page.locator('[data-section="channel"]').getByRole("button", { name: "Criar canal" }).first().click();
  const dialog = page.locator('[data-slot="create-channel-dialog"]');
  const typed = "Canal de lançamentos do produto!"; // 32 characters
  await dialog.getByLabel("Nome do canal").fill(typed.slice(0, 31));
  await expect(dialog.getByLabel("Nome do canal")).toHaveValue(typed.slice(0, 30));
  await dialog.getByRole("radio", { name: "Privado" }).click();
  await dialog.getByRole("button", { name: /Selecionar / }).first().click();
  await dialog.getByRole("radio", { name: "Público" }).click();
  await page.screenshot({ path: info.outputPath("create-channel.png") });
  const sent = page.waitForRequest((request) => request.url().endsWith("/api/chats/channels") && request.method() === "POST");
  await dialog.getByRole("button", { name: "Criar canal" }).click();
  const body = (await sent).postData() ?? "";
  baseExpect(body).toContain(typed.slice(0, 30));
  baseExpect(body).not.toContain("members[]");
  await expect(page.getByText("Canal criado")).toBeVisible();
  await expect(page).toHaveURL(/\/chat\/\d+\/messages$/);
  await expect(page.locator('[data-slot="page-header"] h1')).toContainText(typed.slice(0, 30));
  await page.context().close();
});

test("the owner manages a channel's visibility and members while the member follows", async ({ browser }, info) => {
  const owner = await signInDemo("owner@demo.vorn.test");
  const member = await signInDemo("member@demo.vorn.test");
  const created = await callAs(owner, "POST", "/chats/channels", { headers: scope, body: { name: "Projeto Aurora", visibility: "public", color: "#7c3aed" } });
  const chatId = created.body.data.id;
  // a member without full access may not change the settings
  baseExpect((await callAs(member, "PATCH", `/chats/${chatId}/settings`, { headers: scope, body: { visibility: "private" } })).status).toBe(403);

  const page = await open(browser, "owner@demo.vorn.test", `/c/${COMPANY}/chat/${chatId}/messages`);
  // renamed in place from the title, with the name alone
  await page.locator('[data-slot="page-header"] h1').getByRole("button", { name: "Projeto Aurora" }).click();
  const renamed = page.waitForRequest((request) => request.url().endsWith(`/api/chats/${chatId}`) && request.method() === "PATCH");
  await page.locator('[data-slot="chat-title-field"]').fill("  Projeto Boreal ");
  await page.locator('[data-slot="chat-title-field"]').press("Enter");
  baseExpect((await renamed).postDataJSON()).toEqual({ name: "Projeto Boreal" });
  await expect(page.getByText("Nome atualizado")).toBeVisible();
  await expect(page.locator('[data-slot="page-header"] h1')).toContainText("Projeto Boreal");

  await page.getByRole("button", { name: "Mais opções" }).click();
  await page.getByRole("menuitem", { name: "Configurações" }).click();
  const dialog = page.locator('[data-slot="chat-settings"]');
  await expect(dialog).toBeVisible();

  // a refused change goes back with its toast
  await page.route("**/api/chats/*/settings", (route) => route.fulfill({ status: 500, contentType: "application/json", body: JSON.stringify({ message: "" }) }));
  await dialog.getByRole("radio", { name: "Privado" }).click();
  await expect(page.getByText("Erro ao alterar visibilidade")).toBeVisible();
  await expect(dialog.getByRole("radio", { name: "Público" })).toBeChecked();
  await page.unroute("**/api/chats/*/settings");
  const saved = page.waitForResponse((response) => response.url().endsWith(`/chats/${chatId}/settings`) && response.status() === 200);
  await dialog.getByRole("radio", { name: "Privado" }).click();
  await saved;
  await expect(dialog.getByRole("radio", { name: "Privado" })).toBeChecked();

  // two people at once
  await dialog.getByRole("tab", { name: "Membros" }).click();
  await dialog.locator('[data-slot="add-members"]').click();
  await page.getByRole("button", { name: "Selecionar Mariana Membro" }).click();
  await page.getByRole("button", { name: /^Selecionar Marcos/ }).click();
  await page.getByRole("button", { name: "Adicionar (2)" }).click();
  await expect(page.getByText("2 membros adicionados")).toBeVisible();
  await expect(dialog.locator('[data-slot="member-row"]')).toHaveCount(3);
  await page.screenshot({ path: info.outputPath("members.png") });

  const memberPage = await open(browser, "member@demo.vorn.test", `/c/${COMPANY}/chat`);
  await expect(sidebarRow(memberPage, chatId)).toBeVisible();

  // the member removed loses the chat at once
  await dialog.getByRole("button", { name: "Ações de Mariana Membro" }).click();
  await page.getByRole("menuitem", { name: "Remover do canal" }).click();
  await page.locator('[data-slot="remove-member"]').getByRole("button", { name: "Remover" }).click();
  await expect(page.getByText("Mariana Membro removido do canal")).toBeVisible();
  await expect(sidebarRow(memberPage, chatId)).toHaveCount(0);

  // lowering one's own access is asked first
  const rolePatches: string[] = [];
  page.on("request", (request) => {
    if (request.url().includes("/role")) rolePatches.push(request.url());
  });
  await dialog.getByRole("button", { name: /^Ações de Olívia/ }).click();
  await page.getByRole("menuitem", { name: "Tirar acesso completo" }).click();
  await expect(page.locator('[data-slot="demote-self"]')).toBeVisible();
  baseExpect(rolePatches).toEqual([]);
  await page.locator('[data-slot="demote-self"]').getByRole("button", { name: "Cancelar" }).click();
  await memberPage.context().close();
  await page.context().close();
});

test("leaving a channel as its last person deletes it and lands on the company home", async ({ browser }) => {
  const owner = await signInDemo("owner@demo.vorn.test");
  const created = await callAs(owner, "POST", "/chats/channels", { headers: scope, body: { name: "Sozinho", visibility: "private", color: "#7c3aed" } });
  const chatId = created.body.data.id;
  const page = await open(browser, "owner@demo.vorn.test", `/c/${COMPANY}/chat/${chatId}/messages`);
  await page.getByRole("button", { name: "Mais opções" }).click();
  await page.getByRole("menuitem", { name: "Configurações" }).click();
  const dialog = page.locator('[data-slot="chat-settings"]');
  await dialog.getByRole("tab", { name: "Membros" }).click();
  await dialog.getByRole("button", { name: /^Ações de Olívia/ }).click();
  await page.getByRole("menuitem", { name: "Sair do canal" }).click();
  await page.locator('[data-slot="leave-environment"]').getByRole("button", { name: "Sair e apagar" }).click();
  await expect(page).toHaveURL(new RegExp(`/c/${COMPANY}$`));
  baseExpect((await callAs(owner, "GET", `/chats/${chatId}`, { headers: scope })).status).toBe(404);
  await page.context().close();
});
