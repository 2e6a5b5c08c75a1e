// Custom fields from a card in Chromium against the stand-in: the subtask
// table's field columns, the header's "Campos visíveis", "Adicionar campo"
// from the card, and a related card the reader may not see.
import { randomUUID } from "node:crypto";
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { COMPANY, PRODUCT, call, environmentOf, resetStandIn, signIn, signInTab, tiles, column, type Session } from "../board/board-kit";
import { demoCards, fieldRow, openCard, serviceValues } from "./fields-kit";

test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const MARKETING = "2b3c4d5e-0002-4b00-9b00-000000000002";

let session: Session;
test.beforeEach(async () => {
  await resetStandIn();
  session = await signIn();
});

const fieldsOf = async (environmentUuid: string) => {
  const board = await environmentOf(session.token, environmentUuid);
  return (await call("GET", `/api/inputs/${board.id}`, session.token)).inputs as { id: number; name: string; type: string; relation_environment_id: number | null }[];
};
const details = (page: Page) => page.locator('[data-slot="task-details"]');

test("the subtask table shows the chosen fields as columns, and its cells save only changes", async ({ page }) => {
  const [first] = await demoCards(session);
  const product = await environmentOf(session.token, PRODUCT);
  await call("POST", "/api/card", session.token, { uuid: randomUUID(), title: "Etapa A", parent_card_id: first!.id, environment_id: product.id });
  const fields = await fieldsOf(PRODUCT);
  const client = fields.find((f) => f.name === "Cliente")!;
  await signInTab(page, session);
  await page.goto(`/c/${COMPANY}/e/${PRODUCT}/k?task_id=${first!.uuid}&tab=subtasks`);
  const tab = details(page).locator('[data-slot="subtasks-tab"]');
  const header = tab.locator('[data-slot="subtask-field-header"]');
  // the demo board shows the phase and the delivery day
  await expect(header).toHaveText(/Entrega.*Fase/);

  await tab.getByRole("button", { name: "Colunas de campos" }).click();
  const chooser = page.locator('[data-slot="subtask-field-chooser"]');
  await expect(chooser.getByRole("menuitemcheckbox")).toHaveText(["Cliente", "Estimativa", "Entrega", "Reunião", "Fase", "Campanha", "Site", "Orçamento"]);
  await chooser.getByRole("menuitemcheckbox", { name: "Cliente" }).click();
  // picking one keeps the menu open for the next
  await expect(chooser.getByRole("menuitemcheckbox", { name: "Cliente" })).toHaveAttribute("aria-checked", "true");
  await chooser.screenshot({ path: test.info().outputPath("subtask-chooser.png") });
  await page.keyboard.press("Escape");
  await expect(header).toHaveText(/Cliente.*Entrega.*Fase/);
  await expect
    .poll(async () => ((await call("GET", `/api/show-input-task?environment_id=${product.id}`, session.token)).showInputSubtask as { input_card_id: number }[]).map((r) => r.input_card_id))
    .toContain(client.id);

  const row = tab.locator('[data-slot="subtask-row"]').filter({ has: page.locator('input[value="Etapa A"]') });
  const cell = row.locator('[data-slot="subtask-field-cell"][data-field="Cliente"]').getByRole("textbox");
  await cell.fill("Fornecedor");
  await cell.blur();
  await expect(page.getByText("Campo atualizado com sucesso")).toBeVisible();
  const etapa = async () => {
    const rows = (await call("GET", `/api/card/${first!.id}/subtask?step=pending`, session.token)) as { subtasks: { data: { id: number; title: string }[] } };
    const id = rows.subtasks.data.find((c) => c.title === "Etapa A")!.id;
    return (await serviceValues(session, id)).content as { input_card_id: number; content: string; option_select?: { content: string } | null }[];
  };
  await expect.poll(async () => (await etapa()).find((c) => c.input_card_id === client.id)?.content).toBe("Fornecedor");

  await row.locator('[data-slot="subtask-field-cell"][data-field="Fase"]').getByRole("button", { name: "Fase" }).click();
  await page.getByRole("menuitem", { name: "Descoberta" }).click();
  await expect(row.locator('[data-slot="subtask-field-cell"][data-field="Fase"] [data-slot="custom-field-chip"]')).toHaveText("Descoberta");
  await expect.poll(async () => (await etapa()).find((c) => c.input_card_id === fields.find((f) => f.name === "Fase")!.id)?.option_select?.content).toBe("Descoberta");
  await tab.screenshot({ path: test.info().outputPath("subtask-fields.png") });

  // a moment is written as the service writes it once the popover closes; a relation keeps the content "null"
  await tab.getByRole("button", { name: "Colunas de campos" }).click();
  await chooser.getByRole("menuitemcheckbox", { name: "Reunião" }).click();
  await chooser.getByRole("menuitemcheckbox", { name: "Campanha" }).click();
  await page.keyboard.press("Escape");
  const byName = (name: string) => fields.find((f) => f.name === name)!.id;
  await row.locator('[data-slot="subtask-field-cell"][data-field="Reunião"]').getByRole("button", { name: "Reunião" }).click();
  await page.getByRole("gridcell").filter({ hasText: /^15$/ }).first().click();
  await page.getByLabel("Hora").fill("09:45");
  expect((await etapa()).find((c) => c.input_card_id === byName("Reunião"))).toBeUndefined();
  await page.keyboard.press("Escape");
  await expect.poll(async () => (await etapa()).find((c) => c.input_card_id === byName("Reunião"))?.content).toMatch(/^\d{4}-\d{2}-15 09:45:00$/);

  await row.locator('[data-slot="subtask-field-cell"][data-field="Campanha"]').getByRole("button", { name: "Campanha" }).click();
  const results = page.locator('[data-slot="inline-relation-result"]');
  await expect(results.first()).toBeVisible();
  const picked = (await results.first().locator("span").first().innerText()).trim();
  await results.first().click();
  await expect.poll(async () => (await etapa()).find((c) => c.input_card_id === byName("Campanha"))).toMatchObject({ content: "null", relation_card: { title: picked } });
});

test("Campos visíveis switches a custom field off in the details, and Adicionar campo there adds to the card's environment", async ({ page }) => {
  await signInTab(page, session);
  const [first] = await demoCards(session);
  await openCard(page, first!);
  await details(page).getByRole("button", { name: "Visualização de campos" }).click();
  const menu = page.locator('[data-slot="field-visibility-menu"]');
  const clientSwitch = menu.getByRole("switch", { name: "Cliente" });
  await expect(clientSwitch).toBeChecked();
  await expect(menu.getByRole("switch", { name: "Orçamento" })).toBeChecked();
  await menu.screenshot({ path: test.info().outputPath("fields-visible.png") });
  await clientSwitch.click();
  await expect(clientSwitch).not.toBeChecked();
  await expect(fieldRow(page, "Cliente")).toHaveCount(0);
  await expect(fieldRow(page, "Orçamento")).toHaveCount(1);

  await menu.getByRole("button", { name: "Adicionar campo" }).click();
  const add = page.locator('[data-slot="add-field-dialog"]');
  await add.getByLabel("Nome do campo").fill("Prioridade interna");
  await add.getByRole("combobox", { name: "Tipo do campo" }).click();
  await page.getByRole("option", { name: "Texto", exact: true }).click();
  await add.getByRole("button", { name: "Salvar" }).click();
  await expect(add).toBeHidden();
  await expect.poll(async () => (await fieldsOf(PRODUCT)).map((f) => f.name)).toContain("Prioridade interna");
  await expect(fieldRow(page, "Prioridade interna")).toHaveCount(1);
});

test("a relation field made from a card shown on another board belongs to the card's board", async ({ page }) => {
  await signInTab(page, session);
  const [first] = await demoCards(session);
  // the card of "Produto" opened while "Marketing" is the environment on screen
  await page.goto(`/c/${COMPANY}/e/${MARKETING}/k?task_id=${first!.uuid}`);
  const rows = details(page).locator('[data-slot="custom-field-rows"]');
  await expect(rows).toBeVisible();
  await rows.getByRole("button", { name: "Adicionar campo" }).click();
  const add = page.locator('[data-slot="add-field-dialog"]');
  await add.getByLabel("Nome do campo").fill("Peça ligada");
  await add.getByRole("combobox", { name: "Tipo do campo" }).click();
  await page.getByRole("option", { name: "Relação", exact: true }).click();
  await add.getByRole("combobox", { name: "Selecione um ambiente" }).click();
  await page.getByRole("option", { name: "Marketing" }).click();
  await add.getByRole("button", { name: "Salvar" }).click();
  await expect(add).toBeHidden();
  await expect.poll(async () => (await fieldsOf(PRODUCT)).find((f) => f.name === "Peça ligada")?.type).toBe("relation");
  expect((await fieldsOf(MARKETING)).some((f) => f.name === "Peça ligada")).toBe(false);
});

test("a related card on a board the reader cannot see shows no title, on the tile and in the details", async ({ page }) => {
  const [first] = await demoCards(session);
  const relation = (await fieldsOf(PRODUCT)).find((f) => f.type === "relation")!;
  const finance = await environmentOf(session.token, "2b3c4d5e-0003-4b00-9b00-000000000003");
  const financeBoard = (await call("GET", `/api/environment/${finance.id}/board`, session.token)).pipelines as { cards: { data: { card: { id: number; title: string } }[] } }[];
  const hidden = financeBoard.flatMap((p) => p.cards.data)[0]!.card;
  const values = await serviceValues(session, first!.id);
  const content = values.content.find((c) => c.input_card_id === relation.id)?.id ?? 0;
  await call("PUT", "/api/inputs/add-content", session.token, { content: "null", input_card_id: relation.id, card_id: first!.id, content_id: content, relation_card_id: hidden.id });

  const manager = await signIn("manager@demo.vorn.test");
  await signInTab(page, manager);
  await openCard(page, first!);
  const row = fieldRow(page, "Campanha");
  await expect(row.locator('[data-slot="relation-no-access"]')).toHaveText("Card sem acesso");
  await expect(row).not.toContainText(hidden.title);
  await row.screenshot({ path: test.info().outputPath("relation-no-access.png") });
  await page.keyboard.press("Escape");
  const tile = tiles(column(page, first!.column)).filter({ hasText: first!.title }).first();
  await expect(tile).toContainText("Card sem acesso");
  await expect(tile).not.toContainText(hidden.title);
});
