// A PDF sent in chat opens in the media viewer drawn by pdf.js (a frame of
// the file stayed blank: the file's own sandboxing headers forbid the
// browser's viewer), and "Baixar" still saves the file.
import { readFileSync } from "node:fs";
import { expect as baseExpect, test } from "@playwright/test";
import { callAs, callStandInOk, signInDemo, standInBase, useDemoSession } from "../support/demo-session.js";
import { companyPageShown } from "../support/page-shown.js";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const scope = { "X-Enterprise-Id": COMPANY };
const expect = baseExpect.configure({ timeout: 20_000 });
const PDF = new URL("../../page/cards/previews/fixtures/red-over-blue.pdf", import.meta.url);

test.setTimeout(90_000);

test("a PDF in a message previews its pages and downloads", async ({ browser }, info) => {
  await callStandInOk("POST", "/api/__test/reset");
  const owner = await signInDemo("owner@demo.vorn.test");
  const member = await signInDemo("member@demo.vorn.test");
  const { body } = await callAs(owner, "GET", "/chats", { headers: scope });
  const direct = [...body.data.favorites, ...body.data.directs].find((chat: { name: string }) => chat.name === "Mariana Membro");
  const form = new FormData();
  form.append("content[text]", "o contrato");
  form.append("content[medias][]", new Blob([readFileSync(PDF)], { type: "application/pdf" }), "contrato.pdf");
  const sent = await fetch(`${standInBase()}/api/chats/${direct.id}/messages`, { method: "POST", headers: { Authorization: `Bearer ${member.token}`, ...scope }, body: form });
  baseExpect(sent.status).toBe(201);

  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, acceptDownloads: true });
  await useDemoSession(context, "owner@demo.vorn.test");
  const page = await context.newPage();
  await page.goto(`/c/${COMPANY}/chat/${direct.id}/messages`);
  await companyPageShown(page);
  const tile = page.locator('[data-slot="file-tile"][data-extension="pdf"]').filter({ hasText: "contrato.pdf" });
  await tile.getByRole("button", { name: "contrato.pdf", exact: true }).click();
  const canvas = page.getByRole("dialog").locator('[data-slot="media-viewer-document"] [data-slot="pdf-page"][data-page="1"]');
  await expect(canvas).toBeVisible();
  // the page is drawn: its middle is the document's red, not a blank frame
  await expect
    .poll(() =>
      canvas.evaluate((element: HTMLCanvasElement) => {
        const [r, g, b] = element.getContext("2d")!.getImageData(Math.floor(element.width / 2), Math.floor(element.height / 4), 1, 1).data;
        return r! > 150 && g! < 100 && b! < 100;
      }),
    )
    .toBe(true);
  await page.screenshot({ path: info.outputPath("pdf-preview.png") });
  await page.keyboard.press("Escape");
  await expect(page.getByRole("dialog")).toHaveCount(0);

  const download = page.waitForEvent("download");
  await tile.hover();
  await tile.getByRole("button", { name: "Baixar contrato.pdf" }).click();
  baseExpect((await download).suggestedFilename()).toBe("contrato.pdf");
  await context.close();
});
