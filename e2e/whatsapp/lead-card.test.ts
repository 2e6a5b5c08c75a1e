// A lead's card from the inbox in Chromium against the stand-in: "Criar card"
// for a contact without one ties the new card to it, and a title saved in the
// contact's details renames the lead in the list at once, on the board's inbox
// and on the company's, where the card's own board gives the rights.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callAs, callStandInOk, signInDemo, useDemoSession } from "../support/demo-session.js";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const scope = { "X-Enterprise-Id": DEMO };

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

test.beforeEach(async () => callStandInOk("POST", "/api/__test/reset", { body: {} }));

const list = (page: Page) => page.getByRole("navigation", { name: "Conversas" });
const row = (page: Page, name: string) => list(page).locator("[data-contact-row]").filter({ hasText: name });

async function openLead(page: Page, name: string, who = "member@demo.vorn.test", at = `/c/${DEMO}/whatsapp`) {
  await useDemoSession(page.context(), who);
  await page.goto(at);
  await row(page, name).getByRole("button").first().click();
  await expect(page.getByTestId("wp-thread").locator("li[data-message-id]").first()).toBeVisible();
}

test("Criar card makes the contact's card with its name and phone, and the lead shows its column", async ({ page }) => {
  await openLead(page, "Marcos Vieira");
  await expect(page.getByText("Não existe card para esse contato")).toBeVisible();
  await page.getByRole("button", { name: "Criar card" }).click();
  const dialog = page.getByRole("dialog");
  await expect(dialog.getByRole("textbox").first()).toHaveValue("Marcos Vieira");
  await page.screenshot({ path: test.info().outputPath("create-card.png") });
  await dialog.getByRole("button", { name: "Criar", exact: true }).click();

  // The new card is the contact's lead: the bar goes, and the row shows its column.
  await expect(page.getByText("Não existe card para esse contato")).toHaveCount(0);
  await expect(row(page, "Marcos Vieira").getByTestId("wp-column-chip")).toBeVisible();
  await expect(page.getByRole("button", { name: "Encerrar" })).toBeVisible();
  await page.screenshot({ path: test.info().outputPath("card-created.png") });
  const member = await signInDemo("member@demo.vorn.test");
  const marcos = ((await callAs(member, "GET", "/wp/contacts?status=all", { headers: scope })).body.data as any[]).find((c) => c.name === "Marcos Vieira");
  const card = (await callAs(member, "GET", `/card/get-with-relatition/${marcos.card_id}`, { headers: scope })).body;
  baseExpect(JSON.stringify(card)).toContain("5511976543210");
});

test("a title saved in the contact's details renames the lead in the list without a reload", async ({ page }) => {
  // On the board's own inbox, where the card's details know the caller's role on the board.
  await openLead(page, "Carla Mendes", "owner@demo.vorn.test", `/c/${DEMO}/e/${PRODUCT}/whatsapp`);
  await page.getByRole("button", { name: "Detalhes" }).click();
  const details = page.getByRole("complementary", { name: "Detalhes do contato" });
  const name = details.getByRole("textbox", { name: "Nome" });
  await name.fill("Carla Mendes — plano anual");
  await name.blur();
  await expect(row(page, "Carla Mendes — plano anual")).toBeVisible();
  await expect(page.getByRole("region", { name: "Conversa com Carla Mendes — plano anual" })).toBeVisible();
  await page.screenshot({ path: test.info().outputPath("renamed.png") });
});

test("on the company inbox the card's own board decides: its owner renames the card from the details, a viewer cannot", async ({ page, browser }) => {
  await openLead(page, "Carla Mendes", "owner@demo.vorn.test");
  await page.getByRole("button", { name: "Detalhes" }).click();
  const details = page.getByRole("complementary", { name: "Detalhes do contato" });
  const name = details.getByRole("textbox", { name: "Nome" });
  await expect(name).toBeEnabled();
  await name.fill("Carla Mendes — renovação");
  await name.blur();
  await expect(row(page, "Carla Mendes — renovação")).toBeVisible();
  await page.screenshot({ path: test.info().outputPath("company-owner-details.png") });

  const owner = await signInDemo("owner@demo.vorn.test");
  const member = await signInDemo("member@demo.vorn.test");
  const carla = ((await callAs(owner, "GET", "/wp/contacts?status=all", { headers: scope })).body.data as any[]).find((c) => c.name.startsWith("Carla Mendes"));
  const demoted = await callAs(owner, "POST", "/permission-environment", {
    headers: scope,
    body: { environment_id: carla.pipeline.environment.id, user_id: (member.user as { id: number }).id, permission: "view" },
  });
  baseExpect(demoted.status).toBeLessThan(300);
  // The viewer in a browser of her own: a tab keeps the account it signed in with.
  const viewerContext = await browser.newContext();
  try {
    const viewer = await viewerContext.newPage();
    await openLead(viewer, "Carla Mendes");
    await viewer.getByRole("button", { name: "Detalhes" }).click();
    const seen = viewer.getByRole("complementary", { name: "Detalhes do contato" }).getByRole("textbox", { name: "Nome" });
    await expect(seen).toHaveValue("Carla Mendes — renovação");
    await expect(seen).toBeDisabled();
    await viewer.screenshot({ path: test.info().outputPath("company-viewer-details.png") });
  } finally {
    await viewerContext.close();
  }
});
