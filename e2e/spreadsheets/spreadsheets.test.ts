// Spreadsheet imports and exports of "Demo" in Chromium against the stand-in:
// seven CSV files dropped on the imports page, the first mapped and imported
// into a new environment while its row follows the job live and another tab
// hears of it; and a filtered board exported from its header, the exports
// page following the job, the file holding only the visible cards as text.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import ExcelJS from "exceljs";
import { environmentOf, serviceColumns } from "../board/board-kit";
import { callStandInOk, companyApiAs, companyCall, signInDemo, standInBase as base, useDemoSession } from "../support/demo-session";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const shots = "test-results/spreadsheets";
const ROWS = 10_000;
const STATUSES = ["Lead", "Cliente", "Perdido"];
const FORMULA = '=HYPERLINK("http://x","y")';

test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 30_000 });

const toast = (page: Page, text: string) => page.locator("[data-sonner-toast]", { hasText: text });
const hold = (on: boolean) => callStandInOk("POST", "/api/__test/spreadsheet-jobs/hold", { body: { hold: on } });
/** Lets the held job on by one step once it waits there. */
async function step() {
  await baseExpect.poll(async () => (await callStandInOk("GET", "/api/__test/spreadsheet-jobs/waiting")).waiting, { timeout: 30_000 }).toBeGreaterThan(0);
  await callStandInOk("POST", "/api/__test/spreadsheet-jobs/step");
}

function clientsCsv(): string {
  const lines = ["Clientes 2024;;", "Título;Status;Valor"];
  for (let i = 1; i <= ROWS; i += 1) lines.push(`Cliente ${i};${STATUSES[i % 3]};R$ ${i},00`);
  return lines.join("\r\n");
}

/** Drops files on the drop area as a drag from the desktop would. */
async function dropFiles(page: Page, files: { name: string; text: string }[]) {
  const transfer = await page.evaluateHandle((list) => {
    const data = new DataTransfer();
    for (const f of list) data.items.add(new File([f.text], f.name, { type: "text/csv" }));
    return data;
  }, files);
  await page.dispatchEvent('[data-slot="file-upload-dropzone"]', "drop", { dataTransfer: transfer });
}

const environmentsOf = async (token: string) => (await companyCall("GET", "/api/environment/pipeline", token)).environment as { id: number; uuid: string; name: string }[];

test.beforeEach(async () => {
  baseExpect((await fetch(`${base()}/api/__test/reset`, { method: "POST" })).ok).toBe(true);
});
test.afterEach(async () => {
  await hold(false);
});

test("seven CSV files dropped: five listed, the first imported into a new environment, followed live and announced in another tab", async ({ context, page }) => {
  await page.setViewportSize({ width: 1440, height: 900 });
  const session = await useDemoSession(context, "owner@demo.vorn.test");
  const other = await context.newPage();
  await other.goto(`/c/${DEMO}/e/${PRODUCT}/k`);
  await page.goto(`/c/${DEMO}/settings/imports`);
  await expect(page.getByText("Traga seus dados de outras ferramentas")).toBeVisible();
  await page.screenshot({ path: `${shots}/imports-page.png` });

  const extra = Array.from({ length: 6 }, (_, i) => ({ name: `planilha_${i + 2}.csv`, text: "Título\nx\n" }));
  await dropFiles(page, [{ name: "clientes.2024.csv", text: clientsCsv() }, ...extra]);
  await expect(page.locator('[data-slot="file-upload-item"]')).toHaveCount(5);
  await expect(toast(page, "Maximum 5 files allowed")).toHaveCount(2);

  const dialog = page.getByRole("dialog");
  await expect(dialog.getByText("Importe sua planilha")).toBeVisible();
  await expect(dialog.getByText("Primeira linha parece ser um título")).toBeVisible();
  // a new preview, without the title line: the real headers on top
  const skipped = page.waitForRequest((request) => request.url().includes("/spreadsheet/preview"));
  await dialog.getByRole("button", { name: "Ignorar 1ª linha" }).click();
  await skipped;
  await expect(dialog.getByTestId("spreadsheet-preview-table").locator("th").first()).toHaveText("Título");
  await expect(dialog.getByRole("button", { name: "Ignorando ✓" })).toBeVisible();

  await dialog.getByRole("radio", { name: "Novo ambiente" }).click();
  await expect(dialog.getByRole("textbox", { name: "Digite o nome do ambiente" })).toHaveValue("clientes.2024");
  await dialog.getByRole("button", { name: "Próximo" }).click();

  await dialog.getByRole("combobox", { name: "Título" }).click();
  await page.getByRole("option", { name: "Título" }).click();
  await dialog.getByRole("combobox", { name: "Coluna de Pipeline" }).click();
  await page.getByRole("option", { name: "Status" }).click();
  await expect(dialog.getByTestId("money-line-2")).toContainText("Moeda detectada: BRL");
  await page.screenshot({ path: `${shots}/import-mapping.png` });

  await hold(true);
  await dialog.getByRole("button", { name: "Importar" }).click();
  await expect(dialog).toBeHidden();
  const row = page.getByTestId("import-job-row").filter({ hasText: "clientes.2024.csv" });
  await expect(row).toContainText("Pendente");
  await step();
  // held again after its first batch, 2,000 rows
  await expect(row).toContainText(`Processando2000 de ${ROWS}`);
  await row.scrollIntoViewIfNeeded();
  await page.screenshot({ path: `${shots}/import-processing.png` });
  await step();
  await expect(row).toContainText("Concluído");
  await expect(toast(other, 'Importação "clientes.2024.csv" concluída')).toBeVisible();
  await expect(other.getByText("clientes.2024", { exact: true })).toBeVisible();

  // the new board: the Status values as its columns, in the order they first appear, holding every card, money in BRL
  const created = (await environmentsOf(session.token)).find((e) => e.name === "clientes.2024")!;
  const columns = await serviceColumns(session.token, created.id);
  baseExpect(columns.map((c) => c.name)).toEqual(["Cliente", "Perdido", "Lead"]);
  const board = await companyCall("GET", `/api/environment/${created.id}/board?per_page=1`, session.token);
  baseExpect((board.pipelines as any[]).reduce((sum, p) => sum + (p.cards?.total ?? 0), 0)).toBe(ROWS);
  const firstCard = (await companyCall("GET", `/api/card/${(board.pipelines as any[])[0].cards.data[0].card.uuid}`, session.token)).card;
  baseExpect(JSON.stringify(firstCard)).toMatch(/"currency_code":"BRL"/);
  await other.goto(`/c/${DEMO}/e/${created.uuid}/k`);
  for (const status of STATUSES) await expect(other.locator(`[data-slot="board-column"][aria-label="${status}"]`)).toBeVisible();
});

test("a filtered board exported from its header: the exports page follows the job, the file holds only the visible cards as text", async ({ context, page }) => {
  await page.setViewportSize({ width: 1440, height: 900 });
  const session = await useDemoSession(context, "owner@demo.vorn.test");
  const member = await signInDemo("member@demo.vorn.test");
  const product = await environmentOf(session.token, PRODUCT);
  const labels = (await companyCall("GET", `/api/labels-card/${product.id}`, session.token)).tags as { id: number; name: string }[];
  const bug = labels.find((l) => l.name === "Bug")!;
  const ownerId = session.user.id as number;
  // the board's own filter answers which cards are visible; the first of them is titled like a formula
  const filtered = async () => {
    const answer = await companyCall("GET", `/api/environment/${product.id}/board?per_page=100&filters[responsible][]=${ownerId}&filters[tags][]=${bug.id}`, session.token);
    return (answer.pipelines as any[]).flatMap((p) => ((p.cards?.data ?? []) as any[]).map((e) => ({ id: e.card_id as number, title: e.card.title as string })));
  };
  const [first] = await filtered();
  baseExpect(first).toBeTruthy();
  await companyCall("PUT", `/api/card/${first!.id}`, session.token, { title: FORMULA });
  const visible = (await filtered()).map((c) => c.title);
  const hidden = (await serviceColumns(session.token, product.id)).flatMap((c) => c.titles).filter((title) => !visible.includes(title));
  baseExpect(hidden.length).toBeGreaterThan(0);

  await page.goto(`/c/${DEMO}/e/${PRODUCT}/k?board_responsible=${ownerId}&board_tags=${bug.id}`);
  await expect(page.locator('[data-slot="tile-title"]', { hasText: FORMULA })).toBeVisible();
  await hold(true);
  await page.locator('[data-slot="environment-header-right"]').getByRole("button", { name: "Opções" }).click();
  await page.getByRole("menuitem", { name: "Exportar ambiente" }).click();
  const dialog = page.getByRole("dialog");
  await expect(dialog.getByTestId("export-summary")).toContainText("Produto");
  await dialog.getByRole("radio", { name: /Apenas os itens visíveis/ }).click();
  await expect(dialog.getByTestId("export-summary")).toContainText("Com filtros");
  await page.screenshot({ path: `${shots}/export-dialog.png` });
  const sent = page.waitForRequest((request) => request.url().includes("/spreadsheet/export"));
  await dialog.getByRole("button", { name: "Exportar", exact: true }).click();
  baseExpect((await sent).postDataJSON()).toEqual({ environment_uuid: PRODUCT, export_type: "visible", format: "csv", filters: { responsible: [ownerId], tags: [bug.id] } });
  await toast(page, "Exportação iniciada").getByRole("button", { name: "Ir para página de exportações" }).click();
  await expect(page).toHaveURL(new RegExp(`/c/${DEMO}/settings/exports$`));
  const row = page.getByTestId("export-job-row").first();
  await expect(row).toContainText("Pendente");
  await step();
  await expect(row).toContainText("Concluído");
  await expect(row.getByRole("button", { name: "Download" })).toBeEnabled();
  await page.screenshot({ path: `${shots}/exports-page.png` });

  const jobs = (await companyCall("GET", `/api/spreadsheet/jobs?enterprise_id=${product.enterprise_id}&type=export`, session.token)).data as { status: string; download_url: string | null }[];
  const csv = await (await fetch(jobs[0]!.download_url!)).text();
  baseExpect(csv).toContain(`"'=HYPERLINK(""http://x"",""y"")"`);
  for (const title of visible.filter((t) => t !== FORMULA)) baseExpect(csv).toContain(title);
  for (const title of hidden) baseExpect(csv).not.toContain(title);

  // the same board as XLSX: every cell a string, the formula one too
  await hold(false);
  const started = await companyCall("POST", "/api/spreadsheet/export", session.token, { environment_uuid: PRODUCT, export_type: "basic", format: "xlsx" });
  const uuid = started.data.uuid as string;
  let url: string | null = null;
  await baseExpect
    .poll(async () => {
      const list = (await companyCall("GET", `/api/spreadsheet/jobs?enterprise_id=${product.enterprise_id}&type=export`, session.token)).data as { uuid: string; download_url: string | null }[];
      url = list.find((j) => j.uuid === uuid)?.download_url ?? null;
      return url !== null;
    })
    .toBe(true);
  const workbook = new ExcelJS.Workbook();
  await workbook.xlsx.load(await (await fetch(url!)).arrayBuffer());
  const cells: ExcelJS.Cell[] = [];
  workbook.worksheets[0]!.eachRow((r) => r.eachCell((cell) => void cells.push(cell)));
  baseExpect(new Set(cells.map((cell) => cell.type))).toEqual(new Set([ExcelJS.ValueType.String]));
  baseExpect(cells.some((cell) => cell.value === FORMULA)).toBe(true);

  // a plain member may not export
  const refused = await companyApiAs(member, "POST", "/spreadsheet/export", { environment_uuid: PRODUCT, export_type: "basic", format: "csv" });
  baseExpect(refused.status).toBe(403);
});
