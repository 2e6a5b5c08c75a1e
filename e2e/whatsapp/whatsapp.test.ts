// WhatsApp in Chromium against the stand-in: an agent opens a lead's
// conversation, a reply shows at once, the provider's receipts arrive out of
// order and the tick only moves forward, and incoming messages appear live.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callStandInOk, companyApiAs, DEMO_PASSWORD, demoCompanyHeader, type DemoSession } from "../support/demo-session";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PASSWORD = DEMO_PASSWORD;

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

type Session = DemoSession;

const post = (path: string, body: unknown, session?: Session) => callStandInOk("POST", `/api${path}`, { token: session?.token, body, headers: demoCompanyHeader });

async function conversationsOf(session: Session): Promise<Record<string, number>> {
  const rows = (await companyApiAs(session, "GET", "/wp/contacts?status=all")).body.data as any[];
  return Object.fromEntries(rows.map((row) => [row.name, Number(row.active_conversation.id)]));
}

const receipt = (messageId: string, status: string) => post("/__test/wp/receipt", { message_id: messageId, status });
const inbound = (conversationId: number, content: string) => post("/__test/wp/inbound", { conversation_id: conversationId, content });

const row = (page: Page, name: string) => page.getByRole("navigation", { name: "Conversas" }).getByRole("button", { name: new RegExp(name) });
const thread = (page: Page) => page.getByTestId("wp-thread");
const bubble = (page: Page, text: string) => thread(page).locator("li", { hasText: text });
const mark = (page: Page, text: string) => bubble(page, text).locator("[data-status]");

test("an agent answers a lead; receipts only move the tick forward and incoming messages arrive live", async ({ page, context }) => {
  await post("/__test/reset", {});
  const session = (await post("/auth", { email: "member@demo.vorn.test", password: PASSWORD })) as Session;
  const conversations = await conversationsOf(session);
  await context.addInitScript((stored) => {
    if (!sessionStorage.getItem("e2e:signed-in")) {
      sessionStorage.setItem("e2e:signed-in", "1");
      localStorage.setItem("token", stored.token);
      localStorage.setItem("user", JSON.stringify(stored.user));
    }
  }, session);

  await page.goto(`/c/${DEMO}/whatsapp`);
  await expect(row(page, "Carla Mendes")).toBeVisible();
  await expect(row(page, "Carla Mendes").getByTestId("wp-unread")).toHaveText("2");
  await page.screenshot({ path: test.info().outputPath("inbox.png") });

  await row(page, "Carla Mendes").click();
  await expect(bubble(page, "E vocês fazem implantação?")).toBeVisible();
  // Opening the conversation marks it read.
  await expect(row(page, "Carla Mendes").getByTestId("wp-unread")).toHaveCount(0);

  await page.getByRole("textbox", { name: "Mensagem" }).fill("Fazemos sim, em até uma semana!");
  await page.getByRole("button", { name: "Enviar" }).click();
  // Shown at once with the clock while the contact sees the agent typing.
  await expect(mark(page, "Fazemos sim")).toHaveAttribute("data-status", "pending");
  await expect(mark(page, "Fazemos sim")).toHaveAttribute("data-status", "sent");
  await page.screenshot({ path: test.info().outputPath("sent.png") });

  const messageId = (await bubble(page, "Fazemos sim").getAttribute("data-message-id"))!;
  await receipt(messageId, "delivered");
  await expect(mark(page, "Fazemos sim")).toHaveAttribute("data-status", "delivered");
  await receipt(messageId, "read");
  await expect(mark(page, "Fazemos sim")).toHaveAttribute("data-status", "read");

  // A late "delivered" and "sent" after "read"; the incoming message after them shows they were handled.
  await receipt(messageId, "delivered");
  await receipt(messageId, "sent");
  await inbound(conversations["Carla Mendes"]!, "Perfeito, obrigada!");
  await expect(bubble(page, "Perfeito, obrigada!")).toBeVisible();
  await expect(mark(page, "Fazemos sim")).toHaveAttribute("data-status", "read");
  await page.screenshot({ path: test.info().outputPath("read.png") });

  // Another lead writes in: the list row counts it without a reload.
  await expect(row(page, "Juliana Prado").getByTestId("wp-unread")).toHaveText("1");
  await inbound(conversations["Juliana Prado"]!, "Vocês têm loja física?");
  await expect(row(page, "Juliana Prado").getByTestId("wp-unread")).toHaveText("2");
  await expect(row(page, "Juliana Prado")).toContainText("Vocês têm loja física?");
});
