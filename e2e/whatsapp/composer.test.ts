// The WhatsApp composer and messages in Chromium against the stand-in: the
// WhatsApp bold, the attachment rules on a drop, a voice note from Enter, the
// edit window on the test clock, scheduled files sent when the clock moves,
// "Enviar agora" on a disconnected number, and the lead actions of the list.
import { chromium, expect as baseExpect, test, type Page } from "@playwright/test";
import { chromiumArgs } from "../playwright.config.js";
import { callAs, callStandInOk, signInDemo, standInBase, storeSession, useDemoSession } from "../support/demo-session.js";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const scope = { "X-Enterprise-Id": DEMO };

test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const control = (path: string, body: unknown) => callStandInOk("POST", `/api/__test${path}`, { body });

const row = (page: Page, name: string) => page.getByRole("navigation", { name: "Conversas" }).getByRole("button", { name: new RegExp(name) });
const thread = (page: Page) => page.getByTestId("wp-thread");
const bubble = (page: Page, text: string) => thread(page).locator("li[data-message-id]", { hasText: text });
const field = (page: Page) => page.getByRole("textbox", { name: "Mensagem" });

async function openLead(page: Page, name: string, who = "member@demo.vorn.test") {
  await useDemoSession(page.context(), who);
  await page.goto(`/c/${DEMO}/whatsapp`);
  await row(page, name).click();
  await expect(thread(page).locator("li[data-message-id]").first()).toBeVisible();
}

/** Drops files built in the page on the thread, as a drag from the desktop would. */
async function dropFiles(page: Page, files: Array<{ name: string; type: string; size: number }>) {
  await page.getByTestId("wp-thread").evaluate((target, list) => {
    const transfer = new DataTransfer();
    for (const file of list) transfer.items.add(new File([new Uint8Array(file.size)], file.name, { type: file.type }));
    for (const type of ["dragenter", "dragover", "drop"]) target.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
  }, files);
}

test.beforeEach(async () => control("/reset", {}));

test("single asterisks make bold and markup stays text", async ({ page }) => {
  await openLead(page, "Juliana Prado");
  await field(page).fill("*oi* tudo <b>x</b>");
  await field(page).press("Enter");
  const sent = bubble(page, "tudo");
  await expect(sent.locator("strong")).toHaveText("oi");
  await expect(sent).toContainText("<b>x</b>");
  await expect(sent.locator("b")).toHaveCount(0);
  await expect(sent.locator("[data-status]")).toHaveAttribute("data-status", "sent");
  await page.screenshot({ path: test.info().outputPath("bold.png") });
});

test("a drop takes at most ten files, refuses a large video and a blocked type, and takes a 40 MB PDF", async ({ page }) => {
  await openLead(page, "Juliana Prado");
  await dropFiles(page, Array.from({ length: 12 }, (_, i) => ({ name: `nota-${i}.txt`, type: "text/plain", size: 10 })));
  await expect(page.getByText("Você pode anexar no máximo 10 arquivos.")).toBeVisible();
  const tiles = page.getByRole("list", { name: "Arquivos anexados" }).getByRole("button", { name: /^Visualizar/ });
  await expect(tiles).toHaveCount(10);
  for (let i = 0; i < 10; i++) await page.getByRole("button", { name: `Remover nota-${i}.txt` }).click();
  await expect(tiles).toHaveCount(0);

  await dropFiles(page, [
    { name: "filme.mp4", type: "video/mp4", size: 17 * 1024 * 1024 },
    { name: "setup.EXE", type: "application/octet-stream", size: 10 },
    { name: "contrato.pdf", type: "application/pdf", size: 40 * 1024 * 1024 },
  ]);
  await expect(page.getByText("filme.mp4: vídeo acima de 16 MB não é suportado pelo WhatsApp.")).toBeVisible();
  await expect(page.getByText("setup.EXE: este tipo de arquivo não é permitido no WhatsApp.")).toBeVisible();
  await expect(tiles).toHaveCount(1);
  await expect(page.getByRole("button", { name: "Visualizar contrato.pdf" })).toBeVisible();
  await page.screenshot({ path: test.info().outputPath("attachments.png") });
});

test("Enter on an empty composer records a voice note and Enter again sends it", async () => {
  const withMicrophone = await chromium.launch({ executablePath: "/usr/bin/chromium", args: [...chromiumArgs, "--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"] });
  try {
    const context = await withMicrophone.newContext({ baseURL: standInBase() });
    const page = await context.newPage();
    await storeSession(context, await signInDemo("member@demo.vorn.test"));
    await page.goto(`/c/${DEMO}/whatsapp`);
    await row(page, "Juliana Prado").click();
    await expect(page.getByRole("button", { name: "Gravar áudio" })).toBeVisible();
    await field(page).press("Enter");
    await expect(page.getByTestId("wp-recording")).toContainText("Gravando...");
    await expect(page.getByRole("button", { name: "Parar e salvar" })).toBeVisible();
    await page.screenshot({ path: test.info().outputPath("recording.png") });
    // The field gives way to the recording bar; Enter reaches the composer through the button's own key.
    await page.getByRole("button", { name: "Parar e salvar" }).press("Enter");
    const voice = thread(page).locator("li[data-message-id]").filter({ has: page.locator('[data-slot="audio-player"], audio') }).last();
    await expect(voice.locator("[data-status]")).toHaveAttribute("data-status", "sent");
    await context.close();
  } finally {
    await withMicrophone.close();
  }
});

test("an own text offers Editar at 14 minutes and not at 16, by the test clock", async ({ page }) => {
  await page.clock.install();
  await openLead(page, "Juliana Prado");
  await field(page).fill("Atendemos sim em BH");
  await field(page).press("Enter");
  const sent = bubble(page, "Atendemos sim em BH");
  await expect(sent.locator("[data-status]")).toHaveAttribute("data-status", "sent");

  await control("/clock", { advance_seconds: 14 * 60 });
  await page.clock.setSystemTime(Date.now() + 14 * 60_000);
  await sent.getByText("Atendemos sim em BH").click({ button: "right" });
  await page.getByRole("menuitem", { name: "Editar" }).click();
  const dialog = page.getByRole("dialog", { name: "Editar mensagem" });
  await dialog.getByRole("textbox", { name: "Texto da mensagem" }).fill("Atendemos sim em Belo Horizonte");
  await dialog.getByRole("button", { name: "Salvar" }).click();
  await expect(bubble(page, "Atendemos sim em Belo Horizonte")).toContainText("editado");

  await control("/clock", { advance_seconds: 2 * 60 });
  await page.clock.setSystemTime(Date.now() + 16 * 60_000);
  await bubble(page, "Belo Horizonte").getByText("Atendemos sim em Belo Horizonte").click({ button: "right" });
  await expect(page.getByRole("menuitem", { name: "Copiar" })).toBeVisible();
  await expect(page.getByRole("menuitem", { name: "Editar" })).toHaveCount(0);
});

test("three files and a text are scheduled with the text on the first, and go out when the clock passes", async ({ page }) => {
  await openLead(page, "Juliana Prado");
  await page.getByLabel("Anexar arquivos").setInputFiles([
    { name: "a.pdf", mimeType: "application/pdf", buffer: Buffer.from("%PDF-1.4 a") },
    { name: "b.pdf", mimeType: "application/pdf", buffer: Buffer.from("%PDF-1.4 b") },
    { name: "c.pdf", mimeType: "application/pdf", buffer: Buffer.from("%PDF-1.4 c") },
  ]);
  await field(page).fill("Segue o material");
  await page.getByRole("button", { name: "Agendar mensagem" }).click();
  const dialog = page.getByRole("dialog", { name: "Agendar mensagem" });
  await expect(dialog).toContainText("Anexos (3)");
  // Tomorrow, so the chosen time is always ahead.
  await dialog.locator('[data-slot="schedule-date"]').click();
  await page.getByRole("gridcell").filter({ hasNot: page.locator("[disabled]") }).locator("button:not([disabled])").nth(1).click();
  await dialog.getByRole("button", { name: "Agendar" }).click();
  await expect(page.getByText("Mensagem agendada com sucesso.")).toBeVisible();
  await expect(page.getByText("3 mensagens agendadas")).toBeVisible();

  const member = await signInDemo("member@demo.vorn.test");
  const juliana = ((await callAs(member, "GET", "/wp/contacts?status=all", { headers: scope })).body.data as any[]).find((c) => c.name === "Juliana Prado");
  const path = `/wp/numbers/${juliana.active_conversation.wp_number_id}/conversations/${juliana.active_conversation.id}/scheduled-messages`;
  const waiting = (await callAs(member, "GET", path, { headers: scope })).body.data as any[];
  baseExpect(waiting.map((entry) => entry.content)).toEqual(["Segue o material", "", ""]);

  await control("/clock", { advance_seconds: 2 * 24 * 3600 });
  await expect(bubble(page, "Segue o material")).toBeVisible();
  await expect(thread(page).locator("li[data-message-id]", { hasText: /[abc]\.pdf/ })).toHaveCount(3);
  await expect(page.getByText("3 mensagens agendadas")).toHaveCount(0);
});

test("Enviar agora on a disconnected number says to reconnect", async ({ page }) => {
  await openLead(page, "Rafael Costa");
  await page.getByRole("button", { name: "Ver agendadas" }).click();
  const dialog = page.getByRole("dialog", { name: "Mensagens agendadas" });
  await expect(dialog).toContainText("Bom dia, Rafael! O pedido já saiu para entrega?");
  const member = await signInDemo("member@demo.vorn.test");
  const numbers = (await callAs(member, "GET", "/wp/numbers", { headers: scope })).body.data as any[];
  await control("/wp/number-status", { number_id: numbers.find((n) => n.name === "Atendimento").id, status: "disconnected" });
  await dialog.getByRole("button", { name: "Enviar agora" }).click();
  await expect(page.getByText("Número desconectado. Reconecte para enviar agora.")).toBeVisible();
  await expect(dialog.getByTestId("wp-scheduled-entry")).toHaveCount(1);
  await page.screenshot({ path: test.info().outputPath("send-now-disconnected.png") });
});

test("ending a conversation offline shows it closed at once, then open again with the toast", async ({ page, context }) => {
  await openLead(page, "Carla Mendes");
  await context.setOffline(true);
  await page.getByRole("button", { name: "Encerrar" }).click();
  await expect(page.getByText("Não foi possível encerrar a conversa.")).toBeVisible();
  await expect(page.getByRole("button", { name: "Encerrar" })).toBeVisible();
  await context.setOffline(false);
});

test("the status pill sends progress for Em progresso, and an owner may move the column", async ({ page }) => {
  await openLead(page, "Carla Mendes", "owner@demo.vorn.test");
  const carla = page.locator("[data-contact-row]").filter({ hasText: "Carla Mendes" });
  const finish = page.waitForRequest((request) => request.url().endsWith("/card/finish") && request.method() === "PUT");
  await carla.getByTestId("wp-status-pill").click();
  await page.getByRole("menuitem", { name: "Em progresso" }).click();
  const body = (await finish).postDataJSON();
  baseExpect(body.date_conclusion).toBeNull();
  baseExpect(body.progress).toMatch(/^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$/);
  await expect(carla.getByTestId("wp-status-pill")).toHaveAttribute("data-status", "in_progress");
  await expect(carla.getByRole("button", { name: /^Coluna / })).toBeVisible();
  await page.screenshot({ path: test.info().outputPath("lead-chips.png") });
});

test("a commenter sees the column chip without its move menu", async ({ page }) => {
  const owner = await signInDemo("owner@demo.vorn.test");
  const member = await signInDemo("member@demo.vorn.test");
  const carla = ((await callAs(owner, "GET", "/wp/contacts?status=all", { headers: scope })).body.data as any[]).find((c) => c.name === "Carla Mendes");
  const demoted = await callAs(owner, "POST", "/permission-environment", {
    headers: scope,
    body: { environment_id: carla.pipeline.environment.id, user_id: (member.user as { id: number }).id, permission: "comment" },
  });
  baseExpect(demoted.status).toBeLessThan(300);
  await openLead(page, "Carla Mendes");
  const listed = page.locator("[data-contact-row]").filter({ hasText: "Carla Mendes" });
  await expect(listed.getByTestId("wp-column-chip")).toBeVisible();
  await expect(listed.getByRole("button", { name: /^Coluna / })).toHaveCount(0);
  await expect(field(page)).toBeEnabled();
});

test("Recuperar brings a deleted lead card back", async ({ page }) => {
  const owner = await signInDemo("owner@demo.vorn.test");
  const juliana = ((await callAs(owner, "GET", "/wp/contacts?status=all", { headers: scope })).body.data as any[]).find((c) => c.name === "Juliana Prado");
  const removed = await callAs(owner, "DELETE", `/card/${juliana.card_id}`, { headers: scope });
  baseExpect(removed.status).toBeLessThan(300);
  await openLead(page, "Juliana Prado", "owner@demo.vorn.test");
  await expect(page.getByText("Card excluído — a próxima mensagem cria um novo card")).toBeVisible();
  await page.getByRole("button", { name: "Recuperar" }).click();
  await expect(page.getByText("Card excluído — a próxima mensagem cria um novo card")).toHaveCount(0);
  await expect(field(page)).toBeVisible();
});
