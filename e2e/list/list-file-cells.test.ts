// A file field's cells in the list view, in Chromium against the stand-in:
// a file chosen in a cell is stored on the card and still there after a
// reload, a file over the size limit is turned away, and a removed file is
// gone from the card.
import { expect as baseExpect, test, type Locator, type Page } from "@playwright/test";
import { type Session } from "../board/board-kit";
import { serviceValues } from "../fields/fields-kit";
import { cellOf, freshSession, openList, productList, section, showColumn } from "./list-kit";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

let session: Session;
test.beforeEach(async () => {
  session = await freshSession();
});

const PDF = Buffer.from("%PDF-1.4\n%vorn\n1 0 obj <<>> endobj\ntrailer <<>>\n%%EOF\n");

async function contractCell(page: Page) {
  const { environment, columns, fields } = await productList(page, session);
  const contract = fields.find((f) => f.type === "file")!;
  const target = columns[0]!.links[0]!;
  const open = async () => {
    await openList(page, environment.uuid);
    const table = section(page, columns[0]!.name);
    await showColumn(table, `input_${contract.id}`);
    return cellOf(table.locator(`[data-slot="grid-row"][data-card-id="${target.card_id}"]`), `input_${contract.id}`);
  };
  const storedNames = async () => ((await serviceValues(session, target.card_id)).files as { input_card_id: number; name: string }[]).filter((f) => f.input_card_id === contract.id).map((f) => f.name);
  return { open, storedNames };
}

/** The cell's panel, opened by a double click: its drop zone, file list and file input. */
async function openPanel(page: Page, cell: Locator) {
  await cell.dblclick();
  const panel = page.locator("[data-grid-popover]");
  await expect(panel).toBeVisible();
  return panel;
}

test("a file chosen in a file field's cell is stored on the card, shown after a reload, and removed", async ({ page }, info) => {
  const { open, storedNames } = await contractCell(page);
  let cell = await open();
  let panel = await openPanel(page, cell);
  await expect(panel).toContainText("Max size: 10.0 MB");
  await panel.locator('input[type="file"]').setInputFiles({ name: "contrato-assinado.pdf", mimeType: "application/pdf", buffer: PDF });
  await expect(panel.getByRole("button", { name: "Remover contrato-assinado.pdf" })).toBeEnabled();
  await expect.poll(storedNames).toEqual(["contrato-assinado.pdf"]);
  await page.screenshot({ path: info.outputPath("list-file-cell.png") });
  await page.keyboard.press("Escape");
  await expect(cell).toContainText("contrato-assinado.pdf");

  await page.reload();
  cell = await open();
  await expect(cell).toContainText("contrato-assinado.pdf");

  panel = await openPanel(page, cell);
  await panel.getByRole("button", { name: "Remover contrato-assinado.pdf" }).click();
  await expect.poll(storedNames).toEqual([]);
  await expect(panel.getByRole("button", { name: "Remover contrato-assinado.pdf" })).toHaveCount(0);
  await page.keyboard.press("Escape");
  await expect(cell).not.toContainText("contrato-assinado.pdf");
});

test("a file over 10 MiB is turned away with the reason and nothing is stored", async ({ page }) => {
  const { open, storedNames } = await contractCell(page);
  const cell = await open();
  const panel = await openPanel(page, cell);
  await panel.locator('input[type="file"]').setInputFiles({ name: "grande.pdf", mimeType: "application/pdf", buffer: Buffer.alloc(10 * 1024 * 1024 + 1) });
  await expect(page.getByText('File size exceeds 10.0 MB: "grande.pdf" has been rejected')).toBeVisible();
  await expect(panel.getByRole("button", { name: "Remover grande.pdf" })).toHaveCount(0);
  expect(await storedNames()).toEqual([]);
});
