// The WhatsApp inbox in Chromium against the stand-in: card links open their
// contact, a failed send is retried in place, a video over the provider's limit
// is turned away, a members-only board shows a member only her own leads, and
// an environment's lead settings are saved, and a board with a number of its own
// has the "WhatsApp" view tab.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callAs, callStandInOk, signInDemo, useDemoSession, type DemoSession } from "../support/demo-session.js";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const scope = { "X-Enterprise-Id": DEMO };

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const control = (path: string, body: unknown) => callStandInOk("POST", `/api/__test${path}`, { body });

async function contacts(session: DemoSession): Promise<any[]> {
  return (await callAs(session, "GET", "/wp/contacts?status=all", { headers: scope })).body.data;
}

const row = (page: Page, name: string) => page.getByRole("navigation", { name: "Conversas" }).getByRole("button", { name: new RegExp(name) });
const thread = (page: Page) => page.getByTestId("wp-thread");
const bubble = (page: Page, text: string) => thread(page).locator("li[data-message-id]", { hasText: text });

test.beforeEach(async () => control("/reset", {}));

test("a card link opens its contact's conversation", async ({ page, context }) => {
  const session = await useDemoSession(context, "member@demo.vorn.test");
  const carla = (await contacts(session)).find((contact) => contact.name === "Carla Mendes");

  await page.goto(`/c/${DEMO}/whatsapp/${carla.card_id}`);
  await expect(page).toHaveURL(new RegExp(`/whatsapp/${carla.id}$`));
  await expect(page.getByRole("region", { name: "Conversa com Carla Mendes" })).toBeVisible();
  await expect(page.getByTestId("wp-thread-phone")).toHaveText("+55 (11) 91234-5678");
  await expect(bubble(page, "E vocês fazem implantação?")).toBeVisible();
  await expect(thread(page).getByTestId("wp-day").first()).toBeVisible();

  // The search ranks a name that starts with the text first; accents do not matter.
  await page.getByRole("searchbox", { name: "Buscar conversa ou ambiente" }).fill("RAFAÉL");
  await expect(page.getByRole("navigation", { name: "Conversas" }).getByRole("button").first()).toContainText("Rafael Costa");

  // The profile shows the formatted phone.
  await page.getByRole("button", { name: "Abrir perfil" }).click();
  const profile = page.getByRole("complementary", { name: "Perfil" });
  await expect(profile.getByRole("link", { name: "+55 (11) 91234-5678" })).toHaveAttribute("href", "tel:+5511912345678");
  await page.screenshot({ path: test.info().outputPath("profile.png") });
  await profile.getByRole("button", { name: "Fechar perfil" }).click();
  await expect(profile).toHaveCount(0);

  // A card with no conversation goes back to the list.
  await page.goto(`/c/${DEMO}/whatsapp/999999`);
  await expect(page.getByText("Conversa indisponível")).toBeVisible();
  await expect(page).toHaveURL(new RegExp(`/c/${DEMO}/whatsapp$`));
});

test("a send the gateway refuses shows Reenviar, and the retry keeps the message in its place", async ({ page, context }) => {
  await useDemoSession(context, "member@demo.vorn.test");
  await page.goto(`/c/${DEMO}/whatsapp`);
  await row(page, "Rafael Costa").click();
  await expect(bubble(page, "Vou verificar com a transportadora")).toBeVisible();

  await control("/wp/fail-next", { count: 1, message: "Sem conexão com o WhatsApp." });
  await page.getByRole("textbox", { name: "Mensagem" }).fill("Seu pedido sai amanhã.");
  await page.getByRole("button", { name: "Enviar" }).click();
  const failed = bubble(page, "Seu pedido sai amanhã.");
  await expect(failed.getByRole("button", { name: "Reenviar" })).toBeVisible();
  await expect(page.getByText("Sem conexão com o WhatsApp.").first()).toBeVisible();
  const id = await failed.getAttribute("data-message-id");
  await expect(thread(page).locator("li[data-message-id]").last()).toHaveAttribute("data-message-id", id!);
  await page.screenshot({ path: test.info().outputPath("failed.png") });

  await failed.getByRole("button", { name: "Reenviar" }).click();
  await expect(failed.locator("[data-status]")).toHaveAttribute("data-status", "sent");
  await expect(bubble(page, "Seu pedido sai amanhã.")).toHaveCount(1);
  await expect(thread(page).locator("li[data-message-id]").last()).toContainText("Seu pedido sai amanhã.");
});

test("a video over 16 MB shows the provider's limit and leaves the thread", async ({ page, context }) => {
  await useDemoSession(context, "member@demo.vorn.test");
  await page.goto(`/c/${DEMO}/whatsapp`);
  await row(page, "Juliana Prado").click();
  await expect(bubble(page, "Vocês atendem em Belo Horizonte?")).toBeVisible();
  const before = await thread(page).locator("li[data-message-id]").count();

  // The composer turns it away as it arrives, before anything is sent.
  await page.getByLabel("Anexar arquivos").setInputFiles({ name: "apresentacao.mp4", mimeType: "video/mp4", buffer: Buffer.alloc(17 * 1024 * 1024) });
  await expect(page.getByText("apresentacao.mp4: vídeo acima de 16 MB não é suportado pelo WhatsApp.")).toBeVisible();
  await expect(page.getByRole("list", { name: "Arquivos anexados" })).toHaveCount(0);
  await page.screenshot({ path: test.info().outputPath("video-refused.png") });
  await expect(thread(page).locator("li[data-message-id]")).toHaveCount(before);

  // A small document goes through and shows under its name.
  await page.getByLabel("Anexar arquivos").setInputFiles({ name: "proposta.pdf", mimeType: "application/pdf", buffer: Buffer.from("%PDF-1.4 demo") });
  // The toast still covers the send button; Enter in the message field sends too.
  await page.getByRole("textbox", { name: "Mensagem" }).press("Enter");
  await expect(bubble(page, "proposta.pdf").locator("[data-status]")).toHaveAttribute("data-status", "sent");
});

test("a member of a members-only board sees only her own leads, and the stand-in refuses the others", async ({ page, context }) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  await page.goto(`/c/${DEMO}/whatsapp`);
  await row(page, "Carla Mendes").waitFor();
  await page.getByRole("button", { name: "Filtrar conversas" }).click();
  await page.getByRole("menuitemcheckbox", { name: "Todos" }).click();
  await expect(row(page, "Bruno Lima")).toBeVisible();
  await expect(row(page, "Fernanda Rocha")).toHaveCount(0);
  await page.screenshot({ path: test.info().outputPath("members-only.png") });

  const manager = await signInDemo("manager@demo.vorn.test");
  const fernanda = (await contacts(manager)).find((contact) => contact.name === "Fernanda Rocha");
  baseExpect(fernanda).toBeTruthy();
  const environmentId = fernanda.pipeline?.environment?.id ?? fernanda.environment.id;
  const refused = await callAs(member, "GET", `/environment/${environmentId}/wp/contact/${fernanda.id}/messages`, { headers: scope });
  baseExpect(refused.status).toBe(403);
  const byCard = await callAs(member, "GET", `/cards/${fernanda.card_id}/wp-messages`, { headers: scope });
  baseExpect(byCard.status).toBe(403);

  // Opened by its address, the refused thread goes back to the list.
  await page.goto(`/c/${DEMO}/whatsapp/${fernanda.id}`);
  await expect(page.getByText("Conversa indisponível")).toBeVisible();
  await expect(page).toHaveURL(new RegExp(`/c/${DEMO}/whatsapp$`));
});

test("the environment's WhatsApp settings save the distribution and the notification mode", async ({ page, context }) => {
  await useDemoSession(context, "owner@demo.vorn.test");
  await page.goto(`/c/${DEMO}/e/${PRODUCT}/whatsapp`);
  await expect(row(page, "Carla Mendes")).toBeVisible();
  // The environment's inbox lists only its own number's leads.
  await expect(row(page, "Bruno Lima")).toHaveCount(0);
  await page.getByRole("link", { name: "Configurações do WhatsApp" }).click();

  const distribution = page.getByRole("region", { name: "Distribuição automática de atendimentos" });
  await expect(distribution.getByTestId("wp-setting-value")).toHaveText("Nenhuma");
  await distribution.getByRole("button", { name: "Editar" }).click();
  const dialog = page.getByRole("dialog", { name: "Distribuição automática de atendimentos" });
  await dialog.getByText("Escolher pessoas", { exact: true }).click();
  await dialog.getByRole("textbox", { name: "Adicionar responsáveis" }).fill("mariana");
  await dialog.getByRole("option", { name: /Mariana Membro/ }).click();
  await expect(dialog.getByRole("list", { name: "Pessoas escolhidas" })).toContainText("Mariana Membro");
  await page.screenshot({ path: test.info().outputPath("distribution.png") });
  await dialog.getByRole("button", { name: "Salvar" }).click();
  await expect(page.getByText("Distribuição de atendimento atualizada.")).toBeVisible();
  await expect(distribution.getByTestId("wp-setting-value")).toHaveText("Escolher pessoas");

  const notification = page.getByRole("region", { name: "Notificação de mensagens do WhatsApp" });
  await expect(notification.getByTestId("wp-setting-value")).toHaveText("Só os responsáveis");
  await notification.getByRole("button", { name: "Editar" }).click();
  const modes = page.getByRole("dialog", { name: "Notificação de mensagens do WhatsApp" });
  await modes.getByText("Desligado", { exact: true }).click();
  await modes.getByRole("button", { name: "Salvar" }).click();
  await expect(page.getByText("Notificação de leads atualizada.")).toBeVisible();

  await page.reload();
  await expect(distribution.getByTestId("wp-setting-value")).toHaveText("Escolher pessoas");
  await expect(notification.getByTestId("wp-setting-value")).toHaveText("Desligado");
  await page.screenshot({ path: test.info().outputPath("settings.png") });
});

test("a board with a WhatsApp number has the WhatsApp tab, which opens the board's conversations with the tabs still there", async ({ page, context }) => {
  await useDemoSession(context, "owner@demo.vorn.test");
  await page.goto(`/c/${DEMO}/e/${PRODUCT}/k`);
  const tabs = page.locator('[data-slot="environment-view-tabs"]');
  await tabs.getByRole("tab", { name: "WhatsApp" }).click();
  await expect(page).toHaveURL(new RegExp(`/e/${PRODUCT}/whatsapp`));
  await expect(row(page, "Carla Mendes")).toBeVisible();
  await expect(tabs.getByRole("tab", { name: "WhatsApp" })).toHaveAttribute("aria-selected", "true");
  await page.screenshot({ path: test.info().outputPath("whatsapp-tab.png") });
  await tabs.getByRole("tab", { name: "Oportunidades" }).click();
  await expect(page).toHaveURL(new RegExp(`/e/${PRODUCT}/k`));
});
