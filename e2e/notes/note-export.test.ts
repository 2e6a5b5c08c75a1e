// A note exported from its menu and read back by other programs: the Word
// file by mammoth (headings, marks, bullets, the picture) with every part a
// well-formed XML document, the PDF by pdf.js (accents, the euro and the dash
// kept; a long paragraph breaking onto the second page at its 42nd line).
import { readFile } from "node:fs/promises";
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { DOMParser } from "@xmldom/xmldom";
import JSZip from "jszip";
import mammoth from "mammoth";
import { companyApiAsOk as apiOk, standInBase as base, useDemoSession, type DemoSession } from "../support/demo-session";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
// same origin as the page, whose policy lets it fetch only there
const picture = () => `${base()}/e2e-picture/quadrado.png`;
// a 16 × 16 red square
const RED_PNG = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAFklEQVR4nGO4YGBAEmIY1TCqYfhqAAA+XjAQexaBIwAAAABJRU5ErkJggg==", "base64");

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const p = (children: unknown[], extra = {}) => ({ type: "p", ...extra, children });

async function noteWith(session: DemoSession, title: string, body: unknown[]): Promise<string> {
  const created = await apiOk(session, "POST", "/note", { title: null, info: "", description: null });
  const note = created.data?.note ?? created.note ?? created;
  await apiOk(session, "PATCH", `/note/${note.id}/title`, { title });
  await apiOk(session, "PATCH", `/note/${note.id}/description`, { description: JSON.stringify(body) });
  return note.uuid;
}

async function exportAs(page: Page, uuid: string, kind: "DOCX" | "PDF"): Promise<Buffer> {
  await page.goto(`/c/${COMPANY}/notes?note=${uuid}`);
  await page.locator('[data-slot="note-pane-menu"]').click();
  await page.getByRole("menuitem", { name: "Exportar" }).click();
  const download = page.waitForEvent("download");
  await page.locator('[data-slot="note-export-menu"]').getByRole("menuitem", { name: kind }).click();
  const file = await download;
  await expect(page.locator("[data-sonner-toast]", { hasText: `${file.suggestedFilename()} baixado` })).toBeVisible();
  return readFile((await file.path())!);
}

test.beforeEach(async ({ page }) => {
  await fetch(`${base()}/api/__test/reset`, { method: "POST" });
  await page.route(picture(), (route) => route.fulfill({ status: 200, contentType: "image/png", body: RED_PNG }));
});

test("the DOCX keeps headings, marks, bullets and the picture, and each of its parts parses", async ({ page, context }) => {
  const session = await useDemoSession(context, "owner@demo.vorn.test");
  const uuid = await noteWith(session, "Relatório de ação", [
    { type: "h2", children: [{ text: "Resumo & metas" }] },
    p([{ text: "Texto " }, { text: "forte", bold: true }, { text: " e " }, { text: "inclinado", italic: true }, { text: " e " }, { text: "sublinhado", underline: true }]),
    p([{ text: "Primeiro ponto" }], { listStyleType: "disc", indent: 1 }),
    p([{ text: "Segundo ponto" }], { listStyleType: "disc", indent: 1 }),
    { type: "img", url: picture(), children: [{ text: "" }] },
    { type: "img", url: picture(), children: [{ text: "" }] },
  ]);
  const bytes = await exportAs(page, uuid, "DOCX");

  const zip = await JSZip.loadAsync(bytes);
  const xmlParts = Object.keys(zip.files).filter((name) => /\.(xml|rels)$/.test(name));
  baseExpect(xmlParts.sort()).toEqual(["[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels", "word/document.xml"]);
  for (const name of xmlParts) {
    const errors: string[] = [];
    new DOMParser({ onError: (level, message) => errors.push(`${level}: ${message}`) }).parseFromString(await zip.file(name)!.async("string"), "application/xml");
    baseExpect(errors, name).toEqual([]);
  }
  // the picture used twice is stored once and drawn twice under distinct drawing ids
  const documentXml = await zip.file("word/document.xml")!.async("string");
  baseExpect(Object.keys(zip.files).filter((n) => n.startsWith("word/media/") && !zip.files[n]!.dir)).toEqual(["word/media/image1.png"]);
  baseExpect([...documentXml.matchAll(/<wp:docPr id="(\d+)"/g)].map((m) => m[1])).toEqual(["1", "2"]);

  const { value: html } = await mammoth.convertToHtml({ buffer: bytes }, { styleMap: ["u => u"] });
  baseExpect(html).toContain("<strong>Relatório de ação</strong>");
  baseExpect(html).toContain("<strong>Resumo &amp; metas</strong>");
  baseExpect(html).toContain("<strong>forte</strong>");
  baseExpect(html).toContain("<em>inclinado</em>");
  baseExpect(html).toContain("<u>sublinhado</u>");
  baseExpect(html).toContain("•  Primeiro ponto");
  baseExpect(html).toContain("•  Segundo ponto");
  baseExpect(html.match(/<img src="data:image\/png;base64,/g)).toHaveLength(2);
});

test("the PDF keeps Latin text, the euro and the dash, and the 42nd line of a long paragraph starts page two", async ({ page, context }) => {
  const session = await useDemoSession(context, "owner@demo.vorn.test");
  const long = Array.from({ length: 700 }, (_, i) => `palavra${i}`).join(" ");
  const uuid = await noteWith(session, "Orçamento — 2027", [p([{ text: "Ação custa 30 € — já aprovada." }]), p([{ text: long }])]);
  const bytes = await exportAs(page, uuid, "PDF");

  const pdfjs = await import("pdfjs-dist/legacy/build/pdf.mjs");
  const standardFontDataUrl = `${new URL("../../node_modules/pdfjs-dist/standard_fonts/", import.meta.url).pathname}`;
  const pdf = await pdfjs.getDocument({ data: new Uint8Array(bytes), standardFontDataUrl }).promise;
  const linesOf = async (n: number) => {
    const items = (await (await pdf.getPage(n)).getTextContent()).items as Array<{ str: string; transform: number[] }>;
    const byLine = new Map<number, string[]>();
    for (const item of items) byLine.set(Math.round(item.transform[5]!), [...(byLine.get(Math.round(item.transform[5]!)) ?? []), item.str]);
    return [...byLine.entries()].sort((a, b) => b[0] - a[0]).map(([, parts]) => parts.join(""));
  };
  const first = await linesOf(1);
  baseExpect(first[0]).toBe("Orçamento — 2027");
  baseExpect(first[1]).toBe("Ação custa 30 € — já aprovada.");
  // the title and the short paragraph take their lines and gaps; the long paragraph's lines follow
  const second = await linesOf(2);
  baseExpect(pdf.numPages).toBeGreaterThanOrEqual(2);
  const longLinesOnFirst = first.slice(2).length;
  baseExpect(second[0]!.startsWith(`palavra`)).toBe(true);
  baseExpect(longLinesOnFirst).toBeLessThan(41);

  // an untitled note of one long paragraph: exactly 41 lines fit the first page
  const plain = await noteWith(session, "", [p([{ text: long }])]);
  const bare = await exportAs(page, plain, "PDF");
  const doc = await pdfjs.getDocument({ data: new Uint8Array(bare), standardFontDataUrl }).promise;
  const bareFirst = (await (await doc.getPage(1)).getTextContent()).items as Array<{ transform: number[] }>;
  baseExpect(new Set(bareFirst.map((i) => Math.round(i.transform[5]!))).size).toBe(41);
});
