// The list view on the data grid, in Chromium against the stand-in: a title
// saved as typing pauses, custom-field cells writing "null" and option ids,
// a column summary kept over a reload, Shift+Enter making a card row, and one
// shortcuts dialog for the page's many grids.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { call, serviceColumns, type Session } from "../board/board-kit";
import { serviceValues } from "../fields/fields-kit";
import { cellOf, freshSession, openList, productList, rowTitled, rows, section, showColumn } from "./list-kit";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

let session: Session;
test.beforeEach(async () => {
  session = await freshSession();
});

const product = (page: Page) => productList(page, session);

const cardTitle = async (id: number) => ((await call("GET", `/api/card/get-with-relatition/${id}`, session.token)).card as { title: string }).title;

test("a title typed inline is on the stand-in once typing pauses, before the box closes", async ({ page }) => {
  const { environment, columns } = await product(page);
  const target = columns[0]!.links[0]!;
  await openList(page, environment.uuid);
  // by its card: the row's title changes under the test
  const row = section(page, columns[0]!.name).locator(`[data-slot="grid-row"][data-card-id="${target.card_id}"]`);
  await cellOf(row, "title").hover();
  await cellOf(row, "title").getByRole("button", { name: "Editar título" }).click();
  const box = cellOf(row, "title").locator('[data-slot="cell-editor"]');
  await box.fill("Título salvo na pausa");
  // the box is still open: only the pause has saved it
  await expect.poll(() => cardTitle(target.card_id)).toBe("Título salvo na pausa");
  await expect(box).toBeVisible();
  await box.press("Enter");
  await expect(page.getByText("Título atualizado com sucesso!")).toBeVisible();
  await expect(rowTitled(section(page, columns[0]!.name), "Título salvo na pausa")).toHaveCount(1);
});

test("custom-field cells save a text and a select option by its id, and empty to \"null\"", async ({ page }, info) => {
  const { environment, columns, fields } = await product(page);
  const client = fields.find((f) => f.name === "Cliente")!;
  const phase = fields.find((f) => f.name === "Fase")!;
  const option = phase.option_selects[0]!;
  const target = columns[0]!.links[0]!;
  await openList(page, environment.uuid);
  const row = rowTitled(section(page, columns[0]!.name), target.title);
  await expect(section(page, columns[0]!.name).locator('[data-slot="grid-header"]')).toContainText("Cliente");

  await showColumn(section(page, columns[0]!.name), `input_${client.id}`);
  const text = cellOf(row, `input_${client.id}`);
  await text.hover();
  await text.getByRole("textbox").fill("Fornecedor do sul");
  await text.getByRole("textbox").blur();
  await expect(page.getByText("Campo atualizado com sucesso").first()).toBeVisible();
  const valueOf = async (fieldId: number) => ((await serviceValues(session, target.card_id)).content as { input_card_id: number; content: string; option_select_id: number | null }[]).find((c) => c.input_card_id === fieldId);
  await expect.poll(async () => (await valueOf(client.id))?.content).toBe("Fornecedor do sul");

  await showColumn(section(page, columns[0]!.name), `input_${phase.id}`);
  const select = cellOf(row, `input_${phase.id}`);
  await select.hover();
  await select.getByRole("button", { name: "Fase" }).click();
  await page.getByRole("menuitem", { name: option.content }).click();
  await expect(select.locator('[data-slot="custom-field-chip"]')).toHaveText(option.content);
  // the option goes by its id, the content stays "null"
  await expect.poll(async () => (await valueOf(phase.id))?.option_select_id).toBe(option.id);
  expect((await valueOf(phase.id))?.content).toBe("null");
  await page.screenshot({ path: info.outputPath("list-field-cells.png") });

  // emptied text is written as "null"
  await showColumn(section(page, columns[0]!.name), `input_${client.id}`);
  await text.hover();
  await text.getByRole("textbox").fill("");
  await text.getByRole("textbox").blur();
  await expect.poll(async () => (await valueOf(client.id))?.content).toBe("null");
});

test("a column summary chosen in a table's footer is still there after a reload", async ({ page }) => {
  const { environment, columns } = await product(page);
  await openList(page, environment.uuid);
  const backlog = section(page, columns[0]!.name);
  const footer = backlog.locator('[data-slot="grid-summary-cell"][data-column-id="title"]');
  await footer.hover();
  await footer.getByRole("button").click();
  await page.getByRole("menuitem", { name: "Contagem" }).hover();
  await page.getByRole("menuitem", { name: "Contar tudo" }).click();
  await expect(footer).toContainText(/Contagem\s*\d+/);
  await page.reload();
  await expect(section(page, columns[0]!.name).locator('[data-slot="grid-summary-cell"][data-column-id="title"]')).toContainText(/Contagem\s*\d+/);
});

test("Shift+Enter on a focused cell opens a new row whose title becomes a card", async ({ page }) => {
  const { environment, columns } = await product(page);
  await openList(page, environment.uuid);
  const backlog = section(page, columns[0]!.name);
  const before = columns[0]!.titles.length;
  const first = rows(backlog).first();
  await cellOf(first, "createdAt").click();
  await expect(cellOf(first, "createdAt")).toHaveAttribute("data-focused", "true");
  await page.keyboard.press("Shift+Enter");
  const input = backlog.locator('[data-slot="list-new-row-title"]');
  await expect(input).toBeFocused();
  await input.fill("Feita pelo teclado");
  await input.press("Enter");
  await expect(rowTitled(backlog, "Feita pelo teclado")).toHaveCount(1);
  await expect
    .poll(async () => (await serviceColumns(session.token, environment.id))[0]!.titles)
    .toContain("Feita pelo teclado");
  expect((await serviceColumns(session.token, environment.id))[0]!.titles.length).toBe(before + 1);
});

test("with a grid per column, Ctrl+/ opens one shortcuts dialog", async ({ page }, info) => {
  const { environment } = await product(page);
  await openList(page, environment.uuid);
  await expect.poll(() => page.locator('[role="grid"][aria-label="Data grid"]').count()).toBeGreaterThan(1);
  await page.keyboard.press("Control+/");
  await expect(page.getByRole("dialog")).toHaveCount(1);
  await page.screenshot({ path: info.outputPath("list-shortcuts.png") });
});
