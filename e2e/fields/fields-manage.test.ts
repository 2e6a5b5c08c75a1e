// Managing custom fields in Chromium against the stand-in: "Adicionar campo"
// with its checks, and the four places of a field in the settings' "Campos".
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { COMPANY, PRODUCT, call, environmentOf, openBoard, resetStandIn, signIn, signInTab, type Session } from "../board/board-kit";
import { demoCards, fieldRow, openCard } from "./fields-kit";

test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 20_000 });

let session: Session;
test.beforeEach(async () => {
  await resetStandIn();
  session = await signIn();
});

async function openFieldsTab(page: Page) {
  await page.getByRole("button", { name: "Personalizar" }).click();
  const dialog = page.locator('[data-slot="environment-settings"]');
  await expect(dialog).toBeVisible();
  await dialog.getByRole("tab", { name: "Campos" }).click();
  return dialog;
}

const fieldsOfBoard = async () => {
  const board = await environmentOf(session.token, PRODUCT);
  return (await call("GET", `/api/inputs/${board.id}`, session.token)).inputs as { name: string; type: string; option_selects: { content: string }[]; relation_environment_id: number | null; hide: number; view_option: string }[];
};

const TYPES = ["Texto", "Número", "Data", "Data e Hora", "Select", "Arquivo", "Relação", "Link", "Moeda"];
const WIRE = ["text", "number", "date", "datetime-local", "select", "file", "relation", "link", "currency"];

test("Adicionar campo makes a field of each of the nine types, after its three checks", async ({ page }) => {
  await signInTab(page, session);
  await openBoard(page, PRODUCT);
  const tab = await openFieldsTab(page);
  const add = page.locator('[data-slot="add-field-dialog"]');

  await tab.getByRole("button", { name: "Adicionar campo" }).click();
  await add.getByRole("button", { name: "Salvar" }).click();
  await expect(page.getByText("Selecione um tipo para o campo!")).toBeVisible();
  await add.getByRole("combobox", { name: "Tipo do campo" }).click();
  await page.getByRole("option", { name: "Relação" }).click();
  await add.getByRole("button", { name: "Salvar" }).click();
  await expect(page.getByText("Selecione um ambiente", { exact: true }).last()).toBeVisible();
  await add.getByRole("combobox", { name: "Tipo do campo" }).click();
  await page.getByRole("option", { name: "Select" }).click();
  await add.getByRole("button", { name: "Salvar" }).click();
  await expect(page.getByText("Todas as opções precisam ter valores!")).toBeVisible();
  await add.getByRole("button", { name: "Cancelar" }).click();
  expect((await fieldsOfBoard()).length).toBe(9);

  for (const [index, label] of TYPES.entries()) {
    await tab.getByRole("button", { name: "Adicionar campo" }).click();
    await add.getByLabel("Nome do campo").fill(`Novo ${label}`);
    await add.getByRole("combobox", { name: "Tipo do campo" }).click();
    await page.getByRole("option", { name: label, exact: true }).click();
    if (label === "Select") {
      await add.getByPlaceholder("Opção 1").fill("Primeira");
      await add.getByRole("button", { name: "Adicionar Opção" }).click();
      await add.getByPlaceholder("Opção 2").fill("Segunda");
    }
    if (label === "Relação") {
      await add.getByRole("combobox", { name: "Selecione um ambiente" }).click();
      await page.getByRole("option", { name: "Marketing" }).click();
    }
    if (index === 0) await add.screenshot({ path: test.info().outputPath("add-field.png") });
    await add.getByRole("button", { name: "Salvar" }).click();
    await expect(add).toBeHidden();
    await expect(tab.locator('[data-slot="settings-custom-field"]').filter({ hasText: `Novo ${label}` })).toHaveCount(1);
  }
  const made = (await fieldsOfBoard()).filter((f) => f.name.startsWith("Novo "));
  expect(made.map((f) => f.type)).toEqual(WIRE);
  expect(made.find((f) => f.type === "select")!.option_selects.map((o) => o.content)).toEqual(["Primeira", "Segunda"]);
  expect(made.find((f) => f.type === "relation")!.relation_environment_id).not.toBeNull();
  await tab.screenshot({ path: test.info().outputPath("fields-tab.png") });
});

test("the four places of a field in Campos change the tiles and the details", async ({ page }) => {
  await signInTab(page, session);
  const [first] = await demoCards(session);
  await openBoard(page, PRODUCT);
  const tileValue = page.locator('[data-slot="card-tile"]').filter({ hasText: "Loja Aurora" });
  await expect(tileValue).toHaveCount(1);
  const tab = await openFieldsTab(page);
  const row = tab.locator('[data-slot="settings-custom-field"][data-field="Cliente"]');
  const choose = async (label: string) => {
    await row.getByRole("button", { name: "Ocultar Cliente" }).click();
    await page.getByRole("menuitem", { name: label }).click();
  };
  const places: [string, string, 0 | 1, string, boolean, boolean][] = [
    ["Ocultar campo", "hidden", 1, "BOTH", false, false],
    ["Exibir apenas no card", "card", 0, "ONLY_CARD", true, false],
    ["Exibir apenas detalhes", "details", 0, "ONLY_DETAIL", false, true],
    ["Exibir ambos os campos", "both", 0, "BOTH", true, true],
  ];
  for (const [label, state, hide, viewOption, onTile] of places) {
    await choose(label);
    await expect(row).toHaveAttribute("data-state", state);
    await expect.poll(async () => (await fieldsOfBoard()).find((f) => f.name === "Cliente")).toMatchObject({ hide, view_option: viewOption });
    await expect(tileValue).toHaveCount(onTile ? 1 : 0);
  }
  await page.keyboard.press("Escape");
  // the details follow the field's own place as the settings wrote it
  for (const [label, , , , , inDetails] of places) {
    await openBoard(page, PRODUCT);
    const settings = await openFieldsTab(page);
    await settings.locator('[data-slot="settings-custom-field"][data-field="Cliente"]').getByRole("button", { name: "Ocultar Cliente" }).click();
    await page.getByRole("menuitem", { name: label }).click();
    await page.keyboard.press("Escape");
    await openCard(page, first!);
    await expect(fieldRow(page, "Cliente")).toHaveCount(inDetails ? 1 : 0);
  }
});

test("on the list page the single-place states of a field are disabled", async ({ page }) => {
  await signInTab(page, session);
  await page.goto(`/c/${COMPANY}/e/${PRODUCT}/list`);
  const tab = await openFieldsTab(page);
  await tab.locator('[data-slot="settings-custom-field"][data-field="Cliente"]').getByRole("button", { name: "Ocultar Cliente" }).click();
  for (const [label, disabled] of [
    ["Ocultar campo", false],
    ["Exibir apenas no card", true],
    ["Exibir apenas detalhes", true],
    ["Exibir ambos os campos", false],
  ] as const) {
    const item = page.getByRole("menuitem", { name: label });
    if (disabled) await expect(item).toHaveAttribute("data-disabled", "");
    else await expect(item).not.toHaveAttribute("data-disabled");
  }
});
