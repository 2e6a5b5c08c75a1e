// Webhooks made from the page in Chromium against the stand-in: a WhatsApp
// webhook created on the company's webhooks page takes posts as lead cards in
// its column, and a channel's own tab creates and renews its address; every
// wrong or outdated address is refused.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { environmentOf, PRODUCT, serviceColumns } from "../board/board-kit.js";
import { callAs, callStandIn, callStandInOk, signInDemo, useDemoSession } from "../support/demo-session.js";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const scope = { "X-Enterprise-Id": DEMO };

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

test.beforeEach(async () => callStandInOk("POST", "/api/__test/reset", { body: {} }));

const postTo = (url: string, body: unknown) => callStandIn("POST", new URL(url).pathname, { body });
/** The same address with its token's last character changed. */
const withWrongToken = (url: string) => url.replace(/.$/, (last) => (last === "A" ? "B" : "A"));

async function pick(page: Page, label: string, option: string) {
  await page.getByRole("combobox", { name: label }).click();
  await page.getByRole("option", { name: option }).click();
}

test("a WhatsApp webhook created on the page takes a post as a lead card in its column and refuses a wrong token", async ({ page, context }) => {
  await useDemoSession(context, "owner@demo.vorn.test");
  await page.goto(`/c/${DEMO}/settings/webhooks`);
  await page.getByRole("button", { name: "Criar webhook" }).first().click();
  const dialog = page.getByRole("dialog");
  await dialog.getByRole("button", { name: "WhatsApp" }).click();
  await dialog.getByLabel("Nome do Webhook").fill("Formulário do site");
  await pick(page, "Número do WhatsApp", "Atendimento");
  await pick(page, "Ambiente", "Produto");
  await pick(page, "Coluna", "Backlog");
  await page.screenshot({ path: test.info().outputPath("create-whatsapp-webhook.png") });
  await dialog.getByRole("button", { name: "Criar", exact: true }).click();
  await expect(page.getByText("Webhook criado")).toBeVisible();

  const row = page.locator("li[data-webhook-id]").filter({ hasText: "Formulário do site" });
  await expect(row).toContainText("Produto · Backlog");
  const url = (await row.getByTestId("webhook-url").textContent())!;
  baseExpect(url).toMatch(/\/api\/hooks\/\d+\/[A-Za-z0-9_-]{22,}$/);
  await page.screenshot({ path: test.info().outputPath("whatsapp-webhook-row.png") });

  const posted = await postTo(url, { title: "Novo lead do site", message: "Ana quer uma demonstração." });
  baseExpect(posted.status).toBe(202);
  const owner = await signInDemo("owner@demo.vorn.test");
  const backlog = (await serviceColumns(owner.token, (await environmentOf(owner.token, PRODUCT)).id)).find((column) => column.name === "Backlog")!;
  const card = (await callAs(owner, "GET", `/card/get-with-relatition/${posted.body.data.card_id}`, { headers: scope })).body.card;
  baseExpect(card).toMatchObject({ title: "Novo lead do site", description: "Ana quer uma demonstração.", pipeline_id: backlog.id });

  baseExpect((await postTo(withWrongToken(url), { message: "intruso" })).status).toBe(404);
  baseExpect((await postTo(url.replace(/\/\d+\//, "/999999/"), { message: "intruso" })).status).toBe(404);
});

test("a channel's tab creates its webhook and renews it: the new address posts, the old one and a wrong token are refused", async ({ page, context }) => {
  const owner = await signInDemo("owner@demo.vorn.test");
  const companyId = (await callStandInOk("GET", `/api/enterprise/${DEMO}/uuid`, { token: owner.token })).enterprise.id as number;
  const listed = (await callAs(owner, "GET", `/enterprise/${companyId}/webhooks`, { headers: scope })).body.data as any[];
  const channel = listed.find((webhook) => webhook.type === "chat").chat as { id: number; title: string };
  await callAs(owner, "DELETE", `/chats/${channel.id}/webhook`, { headers: scope });

  await useDemoSession(context, "owner@demo.vorn.test");
  await page.goto(`/c/${DEMO}/chat/${channel.id}/messages`);
  await expect(page.locator('[data-slot="page-header"] h1')).toContainText(channel.title);
  await page.getByRole("button", { name: "Mais opções" }).click();
  await page.getByRole("menuitem", { name: "Configurações" }).click();
  await page.getByRole("tab", { name: "Webhook" }).click();
  await expect(page.getByText("Nenhum webhook configurado")).toBeVisible();
  await page.getByRole("button", { name: "Criar webhook" }).click();
  await expect(page.getByText("Webhook criado")).toBeVisible();
  const field = page.getByTestId("channel-webhook-url");
  await expect(field).toHaveValue(/\/api\/hooks\/\d+\//);
  const first = await field.inputValue();
  await page.keyboard.press("Escape");
  baseExpect((await postTo(first, { message: "Primeiro aviso" })).status).toBe(202);
  await expect(page.getByText("Primeiro aviso")).toBeVisible();

  await page.getByRole("button", { name: "Mais opções" }).click();
  await page.getByRole("menuitem", { name: "Configurações" }).click();
  await page.getByRole("tab", { name: "Webhook" }).click();
  await expect(field).toHaveValue(first);
  await page.getByRole("button", { name: "Gerar novo webhook" }).click();
  const confirm = page.getByRole("alertdialog");
  await expect(confirm).toContainText("Gerar novo webhook?");
  await page.screenshot({ path: test.info().outputPath("renew-confirm.png") });
  await confirm.getByRole("button", { name: "Gerar novo webhook" }).click();
  await expect(page.getByText("Webhook regenerado")).toBeVisible();
  await expect(field).not.toHaveValue(first);
  const renewed = await field.inputValue();
  await page.screenshot({ path: test.info().outputPath("renewed.png") });

  baseExpect((await postTo(first, { message: "endereço antigo" })).status).toBe(404);
  baseExpect((await postTo(withWrongToken(renewed), { message: "token errado" })).status).toBe(404);
  baseExpect((await postTo(renewed, { message: "Segundo aviso", status: "success", source: "CI" })).status).toBe(202);
  await page.keyboard.press("Escape");
  await expect(page.getByText("Segundo aviso")).toBeVisible();
  await page.screenshot({ path: test.info().outputPath("posts-in-channel.png") });
});
