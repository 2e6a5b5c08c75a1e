// The card's WhatsApp tab in Chromium against the stand-in: a card without a
// phone, a phone without an account, a first message that becomes the thread
// with its no-reply warning until the contact answers, and the phone field
// locked while the conversation runs.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { environmentOf, PRODUCT, serviceColumns } from "../board/board-kit.js";
import { callAs, callStandInOk, signInDemo, useDemoSession, type DemoSession } from "../support/demo-session.js";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const scope = { "X-Enterprise-Id": DEMO };

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const control = (path: string, body: unknown) => callStandInOk("POST", `/api/__test${path}`, { body });

test.beforeEach(async () => control("/reset", {}));

/** A card of the product board without a WhatsApp lead, with the phone given. */
async function cardWithPhone(owner: DemoSession, phone: string): Promise<{ id: number; uuid: string }> {
  const board = await environmentOf(owner.token, PRODUCT);
  const leads = new Set(((await callAs(owner, "GET", "/wp/contacts?status=all", { headers: scope })).body.data as any[]).map((row) => row.card_id));
  const link = (await serviceColumns(owner.token, board.id)).flatMap((column) => column.links).find((entry) => !leads.has(entry.card_id))!;
  const saved = await callAs(owner, "PUT", `/card/${link.card_id}`, { headers: scope, body: { phone } });
  baseExpect(saved.status).toBe(200);
  return { id: link.card_id, uuid: saved.body.card.uuid };
}

const openTab = (page: Page, uuid: string) => page.goto(`/c/${DEMO}/e/${PRODUCT}/t/${uuid}/card?tab=whatsapp`);
const tab = (page: Page) => page.locator('[data-slot="task-details-tab"][data-tab="whatsapp"]');

test("a card without a phone, and a phone without an account, explain why there is no conversation", async ({ page, context }) => {
  const owner = await signInDemo("owner@demo.vorn.test");
  const card = await cardWithPhone(owner, "");
  await useDemoSession(context, "owner@demo.vorn.test");
  await openTab(page, card.uuid);
  await expect(tab(page)).toContainText("Nenhum número cadastrado");
  await expect(tab(page)).toContainText("Adicione um telefone ao card para conversar via WhatsApp.");

  await control("/wp/phone-without-account", { phone: "5521991110000" });
  await callAs(owner, "PUT", `/card/${card.id}`, { headers: scope, body: { phone: "5521991110000" } });
  await expect(tab(page)).toContainText("Número sem WhatsApp");
  await expect(tab(page)).toContainText("O número 5521991110000 não possui uma conta WhatsApp ativa.");
  await page.screenshot({ path: test.info().outputPath("no-account.png") });
});

test("a first message becomes the thread; the no-reply warning goes when the contact answers; the phone locks", async ({ page, context }) => {
  const owner = await signInDemo("owner@demo.vorn.test");
  const card = await cardWithPhone(owner, "5521991112222");
  await useDemoSession(context, "owner@demo.vorn.test");
  await openTab(page, card.uuid);
  await expect(tab(page)).toContainText("Primeiro contato com esse número.");
  await expect(tab(page)).toContainText("Inicie a conversa");
  await page.screenshot({ path: test.info().outputPath("first-message.png") });
  const first = tab(page).getByRole("textbox", { name: "Digite a primeira mensagem" });
  await first.fill("Olá! Aqui é do time Vorn.");
  await first.press("Enter");

  const thread = tab(page).getByTestId("wp-thread");
  await expect(thread.locator("li[data-message-id]", { hasText: "Olá! Aqui é do time Vorn." })).toBeVisible();
  await expect(tab(page).getByTestId("wp-no-reply-warning")).toBeVisible();
  await expect(tab(page).getByRole("textbox", { name: "Mensagem" })).toBeVisible();
  await page.screenshot({ path: test.info().outputPath("no-reply.png") });

  const page1 = (await callAs(owner, "GET", `/cards/${card.id}/wp-messages`, { headers: scope })).body.data;
  await control("/wp/inbound", { conversation_id: page1.conversation_id, content: "Oi! Pode falar." });
  await expect(thread.locator("li[data-message-id]", { hasText: "Oi! Pode falar." })).toBeVisible();
  await expect(tab(page).getByTestId("wp-no-reply-warning")).toHaveCount(0);

  // While the conversation runs, the phone of the card cannot change.
  await page.getByRole("tab", { name: "Visão geral" }).click();
  await expect(page.locator('[data-slot="card-body"] input[type="tel"]')).toBeDisabled();
});
