// The partner side of the chat directories: what the company connections
// bring into them for the owner of "Demo", connected to "Parceira".
import { expect as baseExpect, test } from "@playwright/test";
import { callStandInOk, useDemoSession } from "../support/demo-session.js";
import { companyPageShown } from "../support/page-shown.js";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const expect = baseExpect.configure({ timeout: 20_000 });

test.setTimeout(120_000);
test.beforeEach(async () => {
  await callStandInOk("POST", "/api/__test/reset");
});

test("the connections directory lists the pending invite and the partner's people; the people directory heads them and shows a person's card", async ({ browser }, info) => {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  await useDemoSession(context, "owner@demo.vorn.test");
  const page = await context.newPage();
  await page.goto(`/c/${COMPANY}/chat/directories/connections`);
  await companyPageShown(page);

  const list = page.locator('[data-slot="directory-list"][data-variant="connections"]');
  await expect(list.locator('[data-slot="pending-invites"]')).toHaveText("1 convite pendente");
  const partners = list.locator('[data-slot="partner-people"]');
  await expect(partners.locator('[data-slot="partner-person-row"]')).toHaveText([/Paula Parceira.*Parceira/, /Pedro Parceiro.*Parceira/]);
  // the company's own shared owner is not a partner
  await expect(partners.getByText("Olívia Dono")).toHaveCount(0);
  await expect(list.getByText("Você ainda não tem conexões externas.")).toHaveCount(0);
  await page.screenshot({ path: info.outputPath("connections.png") });

  await page.getByRole("button", { name: "Novo" }).click();
  await expect(page.getByRole("dialog", { name: "Convidar empresa" })).toBeVisible();
  await page.keyboard.press("Escape");
  await expect(page.getByRole("dialog")).toHaveCount(0);

  await page.getByRole("tab", { name: "Pessoas" }).click();
  const people = page.locator('[data-slot="directory-list"][data-variant="people"]');
  await expect(people.getByText("Sua empresa", { exact: true })).toBeVisible();
  await expect(people.getByText("Pessoas de empresas parceiras")).toBeVisible();
  // the seed's chat with Paula is a chat row of the partner group; Pedro, not talked to yet, a person row
  const partnerGroup = people.locator('[data-slot="partner-people"]');
  await expect(partnerGroup.locator('[data-slot="directory-row"]')).toHaveText([/Paula Parceira.*Parceira/]);
  await expect(partnerGroup.locator('[data-slot="partner-person-row"]')).toHaveText([/Pedro Parceiro/]);
  await page.screenshot({ path: info.outputPath("people.png") });

  // a person's card comes on hovering their row and offers the message and the favourite
  const marcos = people.locator('[data-slot="directory-row"]', { hasText: "Marcos Gerente" });
  await marcos.hover();
  const card = page.locator('[data-slot="user-hover-card"]');
  await expect(card).toContainText("Marcos Gerente");
  await expect(card.getByRole("button", { name: "Mensagem" })).toBeVisible();
  await card.evaluate((element) => Promise.all(element.getAnimations().map((animation) => animation.finished)));
  await page.screenshot({ path: info.outputPath("user-card.png") });
  await card.getByRole("button", { name: "Favoritar" }).click();
  await expect(card.getByRole("button", { name: "Desfavoritar" })).toBeVisible();
  await expect(marcos.getByLabel("Favorito")).toBeVisible();
  await page.mouse.move(1200, 800);
  await expect(card).toHaveCount(0);
  await context.close();
});

test("choosing a partner's person opens a direct chat, which the partner sees under their own company", async ({ browser }) => {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  await useDemoSession(context, "owner@demo.vorn.test");
  const page = await context.newPage();
  await page.goto(`/c/${COMPANY}/chat/directories/people`);
  await companyPageShown(page);
  await page.locator('[data-slot="partner-people"] [data-slot="partner-person-row"]', { hasText: "Pedro Parceiro" }).click();
  await expect(page).toHaveURL(/\/chat\/\d+\/messages/);
  const chatId = /\/chat\/(\d+)\//.exec(page.url())![1];
  await expect(page.locator('[data-slot="page-header"] h1')).toContainText("Pedro Parceiro");

  const pedro = await callStandInOk("POST", "/api/auth", { body: { email: "equipe@parceira.vorn.test", password: "Demo1234" } });
  const theirs = await callStandInOk("GET", "/api/chats/directories", { token: pedro.token, headers: { "X-Enterprise-Id": "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a7d" } });
  const chat = [...theirs.data.directs, ...(Array.isArray(theirs.data.favorites) ? theirs.data.favorites : [])].find((c: { id: number }) => String(c.id) === chatId);
  baseExpect(chat).toMatchObject({ name: "Olívia Dono", is_external: true, origin_enterprise: { name: "Demo" } });
  await context.close();
});
