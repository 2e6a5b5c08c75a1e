// Custom fields in Chromium against the stand-in: the task details rows and
// their editors, the field dialog, the settings' places and live updates.
import { expect as baseExpect, test } from "@playwright/test";
import { PRODUCT, call, environmentOf, openBoard, resetStandIn, signIn, signInTab, type Session } from "../board/board-kit";
import { demoCards, fieldRow, openCard, serviceValues } from "./fields-kit";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

let session: Session;
test.beforeEach(async () => {
  await resetStandIn();
  session = await signIn();
});

const plain = (text: string | null) => (text ?? "").replace(/\u00a0/g, " ");
const valueOf = async (cardId: number, fieldName: string, fields: { id: number; name: string }[]) => {
  const field = fields.find((f) => f.name === fieldName)!;
  return (await serviceValues(session, cardId)).content.find((c) => c.input_card_id === field.id);
};

async function environmentFields(): Promise<{ id: number; name: string; type: string }[]> {
  const board = await environmentOf(session.token, PRODUCT);
  return (await call("GET", `/api/inputs/${board.id}`, session.token)).inputs;
}

test("a read-only value shows the lock and no menu, even to the owner; an editable row offers its menu", async ({ page }) => {
  await signInTab(page, session);
  const [first, second] = await demoCards(session);
  await openCard(page, second!);
  const locked = fieldRow(page, "Cliente");
  await expect(locked.locator('[data-slot="custom-field-lock"]')).toBeVisible();
  await expect(locked.getByRole("textbox")).toBeDisabled();
  await locked.click({ button: "right" });
  await expect(page.getByRole("menuitem", { name: "Editar campo" })).toHaveCount(0);
  await locked.screenshot({ path: test.info().outputPath("locked-row.png") });

  await page.keyboard.press("Escape");
  await openCard(page, first!);
  await fieldRow(page, "Site").click({ button: "right" });
  await expect(page.getByRole("menuitem")).toHaveText(["Ocultar campo", "Editar campo", "Deletar"]);
});

test("currency keys 1, 2, 3 show R$ 1,23, Portugal switches to euros, and the service keeps minor units", async ({ page }) => {
  await signInTab(page, session);
  const fields = await environmentFields();
  const [, , third] = await demoCards(session);
  await openCard(page, third!);
  const row = fieldRow(page, "Orçamento");
  const amount = row.locator('[data-slot="currency-amount"]');
  await amount.click();
  for (const key of ["1", "2", "3"]) await amount.press(key);
  await expect.poll(async () => plain(await amount.inputValue())).toBe("R$ 1,23");
  await amount.blur();
  await expect.poll(async () => (await valueOf(third!.id, "Orçamento", fields))?.content).toBe("123");
  await row.getByRole("button", { name: "Selecionar moeda" }).click();
  await page.getByPlaceholder("Buscar país ou moeda...").fill("Portugal");
  await page.getByRole("option", { name: /Portugal/ }).click();
  await expect.poll(async () => plain(await amount.inputValue())).toBe("€ 1,23");
  await expect.poll(async () => (await valueOf(third!.id, "Orçamento", fields))?.currency_code).toBe("EUR");
  expect((await valueOf(third!.id, "Orçamento", fields))?.country_code).toBe("pt");
  await row.screenshot({ path: test.info().outputPath("currency-row.png") });
});

test("a select chip is picked and removed; a date-time picked on another day keeps its time", async ({ page }) => {
  await signInTab(page, session);
  const fields = await environmentFields();
  const [, , third] = await demoCards(session);
  await openCard(page, third!);
  const phase = fieldRow(page, "Fase");
  await phase.getByRole("button", { name: "Fase" }).click();
  await page.getByRole("menuitem", { name: "Lançamento" }).click();
  await expect(phase.locator('[data-slot="custom-field-chip"]')).toHaveText("Lançamento");
  await expect.poll(async () => (await valueOf(third!.id, "Fase", fields))?.option_select?.content).toBe("Lançamento");

  const meeting = fieldRow(page, "Reunião");
  await meeting.getByRole("button", { name: "Reunião" }).click();
  const dialog = page.locator('[data-slot="popover-content"], [role="dialog"]').last();
  await dialog.getByRole("gridcell").filter({ hasText: /^10$/ }).first().click();
  await page.getByRole("listbox", { name: "Hora" }).getByRole("option", { name: "14" }).click();
  await page.getByRole("listbox", { name: "Minuto" }).getByRole("option", { name: "30" }).click();
  await expect.poll(async () => (await valueOf(third!.id, "Reunião", fields))?.content).toMatch(/^10\/\d{2}\/\d{4} 14:30:00$/);
  await page.getByRole("gridcell").filter({ hasText: /^12$/ }).first().click();
  await expect.poll(async () => (await valueOf(third!.id, "Reunião", fields))?.content).toMatch(/^12\/\d{2}\/\d{4} 14:30:00$/);
  await page.keyboard.press("Escape");
  await expect(meeting.getByRole("button", { name: "Reunião" })).toHaveText(/^12\/\d{2}\/\d{4} 14:30$/);
});

test("a file is uploaded, opened in the viewer and deleted", async ({ page }) => {
  await signInTab(page, session);
  const [first] = await demoCards(session);
  await openCard(page, first!);
  const row = fieldRow(page, "Contrato");
  await row.getByRole("button", { name: "Salvar" }).click();
  await expect(page.getByText("Selecione um arquivo!")).toBeVisible();
  const png = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==", "base64");
  await row.locator('[data-slot="custom-field-file-input"]').setInputFiles({ name: "contrato.png", mimeType: "image/png", buffer: png });
  await row.getByRole("button", { name: "Salvar" }).click();
  await expect(page.getByText("Arquivo salvo com sucesso!")).toBeVisible();
  const chip = row.locator('[data-slot="custom-field-file"]');
  await expect(chip).toHaveText(/contrato\.png/);
  await expect.poll(async () => (await serviceValues(session, first!.id)).files.map((f) => f.name)).toEqual(["contrato.png"]);
  await chip.getByRole("button", { name: "contrato.png", exact: true }).click();
  await expect(page.locator('[data-slot="media-viewer"], [role="dialog"]').getByRole("img").first()).toBeVisible();
  await page.screenshot({ path: test.info().outputPath("file-viewer.png") });
  await page.keyboard.press("Escape");
  await chip.getByRole("button", { name: "Remover arquivo contrato.png" }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Excluir" }).click();
  await expect(page.getByText("Arquivo deletado com sucesso")).toBeVisible();
  await expect.poll(async () => (await serviceValues(session, first!.id)).files).toEqual([]);
});

test("a value typed offline reaches the stand-in on reconnect, and a second browser shows it by push", async ({ page, context, browser }) => {
  await signInTab(page, session);
  const fields = await environmentFields();
  const [first] = await demoCards(session);
  const other = await browser.newContext();
  const watcher = await other.newPage();
  await signInTab(watcher, await signIn("manager@demo.vorn.test"));
  await openBoard(watcher, PRODUCT);

  await openCard(page, first!);
  await page.waitForLoadState("networkidle");
  await context.setOffline(true);
  const input = fieldRow(page, "Cliente").getByRole("textbox");
  await input.fill("Loja Horizonte");
  await input.blur();
  expect((await valueOf(first!.id, "Cliente", fields))?.content).toBe("Loja Aurora");
  await context.setOffline(false);
  await page.evaluate(() => window.dispatchEvent(new Event("online")));
  await expect.poll(async () => (await valueOf(first!.id, "Cliente", fields))?.content, { timeout: 60_000 }).toBe("Loja Horizonte");
  await expect(watcher.locator('[data-slot="card-tile"]').filter({ hasText: "Loja Horizonte" })).toHaveCount(1);
  await other.close();
});

test("the relation search pages its results and saves the picked card", async ({ page }) => {
  const marketing = await environmentOf(session.token, "2b3c4d5e-0002-4b00-9b00-000000000002");
  const columns = (await call("GET", `/api/environment/${marketing.id}/board?per_page=5`, session.token)).pipelines as { id: number }[];
  // more cards whose title holds the text than one page shows, and older cards that it leaves out
  for (let n = 1; n <= 25; n++) {
    await call("POST", "/api/card", session.token, { uuid: crypto.randomUUID(), title: `Peça ${String(n).padStart(2, "0")}`, pipeline_id: columns[0]!.id, environment_id: marketing.id });
  }
  await signInTab(page, session);
  const fields = await environmentFields();
  const [, , third] = await demoCards(session);
  await openCard(page, third!);
  const row = fieldRow(page, "Campanha");
  await row.getByRole("button", { name: "Campanha" }).click();
  const results = page.locator('[data-slot="relation-results"] [data-slot="relation-result"]');
  await expect(results).toHaveCount(20);
  const search = page.locator('[data-slot="relation-search"]');
  await expect(search).toHaveAttribute("placeholder", "Pesquise...");
  await search.fill("Peça");
  // the list of the typed text, once the search has settled and its first page is in
  const list = page.locator('[data-slot="relation-results"][data-search="Peça"]');
  await expect(list.locator('[data-slot="relation-result"]')).toHaveCount(20);
  await list.hover();
  await page.mouse.wheel(0, 3000);
  await expect(results).toHaveCount(25);
  await expect(results.filter({ hasNotText: "Peça" })).toHaveCount(0);
  await results.filter({ hasText: "Peça 01" }).click();
  await expect(row.locator('[data-slot="custom-field-chip"]')).toHaveText("Peça 01");
  await expect.poll(async () => (await valueOf(third!.id, "Campanha", fields))?.relation_card?.title).toBe("Peça 01");
});

test("the card's phone field takes the Brazil mask and saves the number's digits", async ({ page }) => {
  await signInTab(page, session);
  const [, , third] = await demoCards(session);
  await openCard(page, third!);
  const phone = page.locator('[data-slot="task-details"] [data-row="phone"]').getByRole("textbox");
  await phone.click();
  await phone.pressSequentially("11987654321");
  await expect(phone).toHaveValue("(11) 98765-4321");
  await phone.blur();
  await expect.poll(async () => (await call("GET", `/api/card/get-with-relatition/${third!.id}`, session.token)).card.phone).toBe("5511987654321");
});
