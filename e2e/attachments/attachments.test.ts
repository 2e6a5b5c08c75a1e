// Card attachments in Chromium against the stand-in: files attached in the
// tab show in the tab and in the strip, a PDF tile shows its first page, a
// PDF and a text file open in the preview, one file is deleted and the rest
// reordered by dragging; the service keeps what the page shows.
import { expect as baseExpect, test, type Locator, type Page } from "@playwright/test";
import { openTaskDetails } from "../support/task-details.js";
import { companyApi, useDemoSession } from "../support/demo-session";
import { animationsSettled } from "../support/animations.js";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const CARD = "3c4d5e6f-0002-4c00-8c00-000000000002";

test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const api = companyApi;
const signedIn = async (page: Page): Promise<string> => (await useDemoSession(page, "owner@demo.vorn.test", { everyLoad: true })).token;

/** A one-page PDF, 200 by 260 units: a dark title band with text over a light body. */
function onePagePdf(): Buffer {
  const content = "0.2 0.25 0.45 rg 0 200 200 60 re f 0.95 0.9 0.8 rg 0 0 200 200 re f 1 1 1 rg BT /F1 22 Tf 16 222 Td (Relatorio) Tj ET 0 0 0 rg BT /F1 12 Tf 16 170 Td (Primeira pagina) Tj ET\n";
  const objects = [
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 260] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
    `<< /Length ${content.length} >>\nstream\n${content}endstream`,
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  ];
  let out = "%PDF-1.4\n";
  const offsets: number[] = [];
  objects.forEach((object, i) => {
    offsets.push(out.length);
    out += `${i + 1} 0 obj\n${object}\nendobj\n`;
  });
  const xref = out.length;
  out += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n${offsets.map((o) => `${String(o).padStart(10, "0")} 00000 n \n`).join("")}`;
  out += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(out, "latin1");
}

const RED_PNG = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAFklEQVR4nGO4YGBAEmIY1TCqYfhqAAA+XjAQexaBIwAAAABJRU5ErkJggg==", "base64");
const NOTES = "Ata da reunião\n- revisar o orçamento\n- <b>isto é texto</b>, não marcação\n";

const details = openTaskDetails;
const tab = (page: Page) => page.locator('[data-slot="attachments-tab"]');
const strip = (page: Page) => page.locator('[data-slot="card-attachments-strip"]');
const tiles = (scope: Locator) => scope.locator('[data-slot="attachment-tile"]');

async function serviceNames(token: string): Promise<string[]> {
  return ((await api("GET", `/cards/${CARD}/annexes`, token)).body.data as { name: string }[]).map((a) => a.name);
}

/** Drags a tile onto another with the mouse: the grid starts a drag after 8 px. */
async function dragTile(page: Page, from: Locator, to: Locator) {
  const a = (await from.boundingBox())!;
  const b = (await to.boundingBox())!;
  await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2);
  await page.mouse.down();
  await page.mouse.move(a.x + a.width / 2 + 12, a.y + a.height / 2, { steps: 4 });
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2, { steps: 12 });
  await page.mouse.up();
}

test.beforeEach(async () => {
  await api("POST", "/__test/reset");
});

test("files attached in the tab show in the strip and preview, and delete and reorder reach the service", async ({ page }) => {
  const token = await signedIn(page);
  await page.goto(`/c/${COMPANY}/e/${PRODUCT}/k?task_id=${CARD}&tab=attachments`);
  await page.waitForLoadState("networkidle");
  await expect(tab(page).getByText("Adicione o primeiro anexo")).toBeVisible();
  await page.screenshot({ path: test.info().outputPath("attachments-empty.png") });

  await tab(page).locator('[data-slot="attachments-tab-input"]').setInputFiles([
    { name: "relatorio.pdf", mimeType: "application/pdf", buffer: onePagePdf() },
    { name: "ata.txt", mimeType: "text/plain", buffer: Buffer.from(NOTES, "utf8") },
    { name: "capa.png", mimeType: "image/png", buffer: RED_PNG },
  ]);
  await expect(page.getByText("Anexo enviado com sucesso")).toBeVisible();
  await expect(tiles(tab(page))).toHaveCount(3);
  await expect.poll(() => serviceNames(token)).toEqual(expect.arrayContaining(["relatorio.pdf", "ata.txt", "capa.png"]));

  // the PDF tile draws its first page, the text tile its first lines as text
  const pdfTile = tab(page).locator('[data-slot="attachment-tile"][aria-label="relatorio.pdf"]');
  await expect(pdfTile.locator('[data-preview="pdf"] img')).toHaveAttribute("src", /^data:image\/png;base64,/);
  const textTile = tab(page).locator('[data-slot="attachment-tile"][aria-label="ata.txt"]');
  await expect(textTile.locator('[data-preview="text"]')).toContainText("<b>isto é texto</b>");
  await expect(textTile.locator("b")).toHaveCount(0);
  await animationsSettled(page);
  await page.screenshot({ path: test.info().outputPath("attachments-tab.png") });

  // the PDF opens in the document preview, the text file as text
  await pdfTile.click();
  const preview = page.locator('[data-slot="annex-document-preview"]');
  // its pages drawn by pdf.js: the one page, at the preview's width
  await expect(preview.locator('[data-slot="pdf-page"]')).toHaveCount(1);
  await expect(preview.locator('[data-slot="pdf-page"]')).toHaveAttribute("width", "900");
  await page.screenshot({ path: test.info().outputPath("preview-pdf.png") });
  await page.keyboard.press("Escape");
  await expect(preview).toHaveCount(0);
  await expect(details(page)).toBeVisible();
  await textTile.click();
  await expect(preview.locator('[data-slot="annex-text-body"]')).toContainText("revisar o orçamento");
  await page.screenshot({ path: test.info().outputPath("preview-text.png") });
  await preview.getByRole("button", { name: "Fechar" }).click();
  await expect(preview).toHaveCount(0);

  // the overview's strip shows the same files
  await details(page).getByRole("tab", { name: /Visão geral/ }).click();
  await expect(tiles(strip(page))).toHaveCount(3);
  await expect(strip(page).locator('[data-slot="attachments-count"]')).toHaveText("3");
  await animationsSettled(page);
  await strip(page).scrollIntoViewIfNeeded();
  await page.screenshot({ path: test.info().outputPath("attachments-strip.png") });

  // delete the text file from the strip's menu
  await tiles(strip(page)).filter({ has: page.locator('[data-preview="text"]') }).hover();
  await strip(page).locator('[data-slot="attachment-tile"][aria-label="ata.txt"]').getByRole("button", { name: "Mais opções" }).click();
  await page.getByRole("menuitem", { name: "Excluir anexo" }).click();
  await page.getByRole("button", { name: "Excluir" }).click();
  await expect(page.getByText("Anexo excluído com sucesso")).toBeVisible();
  await expect(tiles(strip(page))).toHaveCount(2);
  await expect.poll(() => serviceNames(token)).toHaveLength(2);

  // drag the last tile first in the tab: the service keeps the new order
  await details(page).getByRole("tab", { name: /Anexos/ }).click();
  await expect(tiles(tab(page))).toHaveCount(2);
  const before = await tiles(tab(page)).evaluateAll((nodes) => nodes.map((n) => n.getAttribute("aria-label")));
  await dragTile(page, tiles(tab(page)).nth(1), tiles(tab(page)).nth(0));
  await expect.poll(() => tiles(tab(page)).evaluateAll((nodes) => nodes.map((n) => n.getAttribute("aria-label")))).toEqual([before[1], before[0]]);
  await expect.poll(() => serviceNames(token)).toEqual([before[1], before[0]]);
});

test("large files go to the background queue: six of them show four rows and +2 outros envios, and one is retried from the uploads page", async ({ page, context }) => {
  const token = await signedIn(page);
  await page.goto(`/c/${COMPANY}/e/${PRODUCT}/k?task_id=${CARD}&tab=attachments`);
  await expect(tab(page).getByText("Adicione o primeiro anexo")).toBeVisible();

  // without a connection every upload fails and stays in the queue, so all six are there to see
  const { writeFile } = await import("node:fs/promises");
  const paths: string[] = [];
  for (let n = 1; n <= 6; n++) {
    const path = test.info().outputPath(`video-${n}.mp4`);
    await writeFile(path, Buffer.alloc(20 * 1024 * 1024, n));
    paths.push(path);
  }
  await context.setOffline(true);
  await tab(page).locator('[data-slot="attachments-tab-input"]').setInputFiles(paths);
  await expect(page.getByText("6 arquivos estão sendo enviados em segundo plano.")).toBeVisible();
  await expect(tab(page).locator('[data-slot="upload-task-tile"]')).toHaveCount(6);
  await expect(tab(page).locator('[data-slot="upload-task-tile"][data-status="error"]')).toHaveCount(6);
  await expect(tab(page).locator('[data-slot="upload-task-tile"]').first().getByRole("button", { name: "Tentar de novo" })).toBeVisible();
  await page.screenshot({ path: test.info().outputPath("attachments-queue-tiles.png") });

  const panel = page.locator('[data-slot="upload-panel"]');
  await expect(panel).toContainText("Enviando (6)");
  await expect(panel.locator('[data-slot="upload-panel-row"]')).toHaveCount(4);
  await expect(panel.getByRole("link", { name: "+2 outros envios" })).toBeVisible();
  await page.keyboard.press("Escape");
  await panel.scrollIntoViewIfNeeded();
  await page.screenshot({ path: test.info().outputPath("sidebar-upload-panel.png") });

  // failed uploads wait for a retry: the connection coming back (the uploads page's code loads with it) sends nothing by itself
  await context.setOffline(false);
  await panel.getByRole("link", { name: "+2 outros envios" }).click();
  await expect(page).toHaveURL(new RegExp(`/c/${COMPANY}/uploads$`));
  const running = page.getByRole("region", { name: "Em andamento" });
  await expect(running).toContainText("Em andamento (6)");
  await page.screenshot({ path: test.info().outputPath("uploads-page.png") });

  // one of them is sent again from the page and lands on the card
  expect(await serviceNames(token)).toEqual([]);
  await running.getByRole("button", { name: "Enviar video-3.mp4 novamente" }).click();
  await expect(page.getByRole("region", { name: "Finalizados" })).toContainText("Concluído", { timeout: 60_000 });
  await expect.poll(() => serviceNames(token)).toEqual(["video-3.mp4"]);
  await expect(running).toContainText("Em andamento (5)");
  await page.screenshot({ path: test.info().outputPath("uploads-page-done.png") });
});

test("an HTML file previews in a frame whose script cannot read the page's storage", async ({ page }) => {
  await signedIn(page);
  await page.goto(`/c/${COMPANY}/e/${PRODUCT}/k?task_id=${CARD}&tab=attachments`);
  await expect(tab(page).getByText("Adicione o primeiro anexo")).toBeVisible();
  const html = `<p id="out">não rodou</p><script>
    const out = document.getElementById("out");
    try { out.textContent = "leu: " + localStorage.getItem("token"); } catch (error) { out.textContent = "bloqueado"; }
  </script>`;
  await tab(page).locator('[data-slot="attachments-tab-input"]').setInputFiles([{ name: "pagina.html", mimeType: "text/html", buffer: Buffer.from(html, "utf8") }]);
  const tile = tab(page).locator('[data-slot="attachment-tile"][aria-label="pagina.html"]');
  await expect(tile.locator('[data-preview="text"]')).toContainText("localStorage");
  await tile.click();
  const preview = page.locator('[data-slot="annex-document-preview"]');
  // the code first, as text
  await expect(preview.locator('[data-slot="annex-text-body"]')).toContainText('<p id="out">');
  await preview.getByRole("radio", { name: "Visualizar" }).click();
  // The frame draws the file but gets no origin of its own, and the page's
  // script policy, which the frame inherits, keeps the file's script from running.
  const frame = page.locator('[data-slot="annex-html-frame"]');
  await expect(frame).toHaveAttribute("sandbox", /allow-scripts/);
  await expect(frame).not.toHaveAttribute("sandbox", /allow-same-origin/);
  await expect(page.frameLocator('[data-slot="annex-html-frame"]').locator("#out")).toHaveText("não rodou");
  await page.screenshot({ path: test.info().outputPath("preview-html.png") });
});

test("of two files dropped at once the 25 MiB one goes through the queue, the 2 MiB one is sent at once, and a second tab sees both", async ({ page, context }) => {
  const token = await signedIn(page);
  const other = await context.newPage();
  await signedIn(other);
  await other.goto(`/c/${COMPANY}/e/${PRODUCT}/k?task_id=${CARD}&tab=attachments`);
  await expect(tab(other).getByText("Adicione o primeiro anexo")).toBeVisible();

  // each upload takes a moment, so the queue's tile can be seen on its way
  await page.route(/\/api\/(cards\/[^/]+\/annexes|storage\/object)/, async (route) => {
    if (route.request().method() !== "GET") await new Promise((resolve) => setTimeout(resolve, 1500));
    await route.continue();
  });
  await page.goto(`/c/${COMPANY}/e/${PRODUCT}/k?task_id=${CARD}&tab=attachments`);
  await expect(tab(page).getByText("Adicione o primeiro anexo")).toBeVisible();
  await tab(page).locator('[data-slot="attachments-tab-input"]').setInputFiles([
    { name: "apresentacao.mp4", mimeType: "video/mp4", buffer: Buffer.alloc(25 * 1024 * 1024, 7) },
    { name: "resumo.txt", mimeType: "text/plain", buffer: Buffer.alloc(2 * 1024 * 1024, 97) },
  ]);

  const queued = tab(page).locator('[data-slot="upload-task-tile"]');
  await expect(queued).toHaveCount(1);
  await expect(queued).toContainText("apresentacao.mp4");
  await expect.poll(() => serviceNames(token), { timeout: 60_000 }).toEqual(expect.arrayContaining(["resumo.txt", "apresentacao.mp4"]));
  // the other tab is told of the new files without reloading
  const named = (name: string) => tab(other).locator(`[data-slot="attachment-tile"][aria-label="${name}"]`);
  await expect(named("resumo.txt")).toHaveCount(1);
  await expect(named("apresentacao.mp4")).toHaveCount(1);
});
