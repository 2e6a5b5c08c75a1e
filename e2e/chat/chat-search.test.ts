// The header's message search, the results page and the environment's chat panel.
import { expect as baseExpect, test, type Browser, type Page } from "@playwright/test";
import { callAs, callStandInOk, signInDemo, standInBase, useDemoSession, type DemoSession } from "../support/demo-session.js";
import { companyPageShown } from "../support/page-shown.js";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const scope = { "X-Enterprise-Id": COMPANY };
const expect = baseExpect.configure({ timeout: 20_000 });

test.setTimeout(120_000);
test.beforeEach(async () => {
  await callStandInOk("POST", "/api/__test/reset");
});

async function open(browser: Browser, path: string): Promise<Page> {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  await useDemoSession(context, "owner@demo.vorn.test");
  const page = await context.newPage();
  await page.goto(path);
  await companyPageShown(page);
  return page;
}

async function post(session: DemoSession, chatId: number, text: string) {
  const form = new FormData();
  form.append("content[text]", text);
  const sent = await fetch(`${standInBase()}/api/chats/${chatId}/messages`, { method: "POST", headers: { Authorization: `Bearer ${session.token}`, ...scope }, body: form });
  baseExpect(sent.status).toBe(201);
}

test("the header box searches once after typing, names chats after @, and Enter pages every chat's hits", async ({ browser }, info) => {
  const owner = await signInDemo("owner@demo.vorn.test");
  const lists = (await callAs(owner, "GET", "/chats", { headers: scope })).body.data;
  const general = lists.favorites.find((chat: { name: string }) => chat.name === "Geral");
  const leadership = lists.channel.find((chat: { name: string }) => chat.name === "Liderança");
  for (let i = 0; i < 30; i++) await post(owner, general.id, `nota (+ab geral ${i}`);
  for (let i = 0; i < 15; i++) await post(owner, leadership.id, `nota (+ab liderança ${i}`);

  const page = await open(browser, `/c/${COMPANY}/chat/${general.id}/messages`);
  const searches: string[] = [];
  page.on("request", (request) => {
    if (request.url().includes("/api/chats/search")) searches.push(new URL(request.url()).searchParams.get("search") ?? "");
  });
  await expect(page.locator('[data-slot="chat-message"]').first()).toBeVisible();
  await page.keyboard.press("Control+f");
  const field = page.getByLabel("Buscar mensagens");
  await expect(field).toBeFocused();
  // the scope chip of the open chat goes with Backspace in the empty field
  await expect(page.locator('[data-slot="search-scope"]')).toContainText("Geral");
  await field.press("Backspace");
  await expect(page.locator('[data-slot="search-scope"]')).toHaveCount(0);

  const answered = page.waitForResponse((response) => response.url().includes("/api/chats/search"));
  // typed back to back: the search waits 400 ms after the last key, and a loaded machine can stretch a pause
  // between keys past that
  await field.pressSequentially("ab");
  await answered;
  await expect(page.locator('[data-slot="search-group"]')).toHaveCount(2);
  baseExpect(searches).toEqual(["ab"]);

  await field.fill("@mar");
  await expect(page.locator('[data-slot="chat-search-results"]')).toContainText("Mariana Membro");
  await expect(page.locator('[data-slot="chat-search-results"]')).toContainText("Marketing");
  baseExpect(searches).toEqual(["ab"]);

  await field.fill("(+ab");
  await field.press("Enter");
  await expect(page).toHaveURL(/\/search\?q=\(%2Bab&global=true$/);
  const results = page.locator('[data-slot="search-result"]');
  await expect(page.locator('[data-slot="search-status"]')).toHaveText("45 resultados");
  await expect(results).toHaveCount(20);
  await expect(page.locator('[data-slot="search-excerpt"] mark').first()).toHaveText("(+ab");
  await page.screenshot({ path: info.outputPath("results.png") });
  const pages = page.locator('[data-slot="search-pages"]');
  await pages.getByRole("button", { name: "2", exact: true }).click();
  await expect(page).toHaveURL(/page=2/);
  await expect(results).toHaveCount(20);
  await pages.getByRole("button", { name: "3", exact: true }).click();
  await expect(results).toHaveCount(5);

  // the newest hit opens its chat, centred and highlighted
  await pages.getByRole("button", { name: "1", exact: true }).click();
  await expect(page).not.toHaveURL(/page=/);
  const newest = results.first();
  // page 1 is drawn again before its first row is read
  await expect(newest).toContainText("nota (+ab liderança 14");
  const hitId = await newest.getAttribute("data-message-hit");
  await newest.click();
  await expect(page).toHaveURL(new RegExp(`/chat/${leadership.id}/messages`));
  await expect(page.locator(`[data-message-id="${hitId}"]`)).toHaveAttribute("data-highlighted", "");
  await page.context().close();
});

test("the board's chat button opens the environment's chat beside it, and says when there is none", async ({ browser }, info) => {
  const page = await open(browser, `/c/${COMPANY}/e/${PRODUCT}/k`);
  const panel = page.locator('[data-slot="environment-chat-panel"]');
  const chatButton = page.locator('[data-slot="environment-header-right"]').getByRole("button", { name: "Conversas", exact: true });
  await chatButton.click();
  await expect(panel.getByRole("heading", { name: "Conversas do ambiente" })).toBeVisible();
  await expect(panel.locator('[data-slot="chat-message"]').first()).toBeVisible();
  await expect.poll(async () => (await panel.boundingBox())?.width).toBe(350);
  await page.screenshot({ path: info.outputPath("panel.png") });
  await panel.getByRole("button", { name: "Fechar painel de chat" }).click();
  await expect(chatButton).toHaveAttribute("aria-pressed", "false");

  await page.route("**/api/environment/*/chat", (route) => route.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify({ data: null }) }));
  await page.goto(`/c/${COMPANY}/e/${PRODUCT}/calendar`);
  await companyPageShown(page);
  await chatButton.click();
  await expect(panel.getByText("Este ambiente ainda não possui um canal de chat associado.")).toBeVisible();
  await expect(panel.getByText("Nenhuma conversa encontrada")).toBeVisible();
  await expect(panel.getByRole("textbox")).toHaveCount(0);
  await page.context().close();
});
