import JSZip from "jszip";
import { describe, expect, it } from "vitest";
import { emuSize, exportNoteDocx } from "./docx-export";
import { listMarkers, pdfText, xmlText } from "./note-document";
import { layNote } from "./pdf-export";
import { PdfLayout, type PdfCanvas } from "./pdf-layout";

const p = (text: string, extra = {}) => ({ type: "p", ...extra, children: [{ text }] });

describe("text for the exports", () => {
  it.each([
    { name: "markup characters", input: 'a & b < c > d "e"', xml: 'a &amp; b &lt; c &gt; d "e"' },
    { name: "control characters dropped", input: "a\u0001b\u000bc\td", xml: "abc\td" },
    { name: "a lone surrogate dropped", input: "x\uD800y", xml: "xy" },
  ])("XML: $name", ({ input, xml }) => {
    expect(xmlText(input)).toBe(xml);
  });

  it.each([
    { name: "Latin text kept", input: "ação é ü", want: "ação é ü" },
    { name: "Windows-1252 extras kept", input: "€ — “x” •", want: "€ — “x” •" },
    { name: "tabs as four spaces", input: "a\tb", want: "a    b" },
    { name: "emoji, line breaks and other scripts dropped", input: "ok😀\nя中", want: "ok" },
  ])("PDF: $name", ({ input, want }) => {
    expect(pdfText(input)).toBe(want);
  });

  it.each([
    { px: [1200, 600], emu: { cx: 5_486_400, cy: 2_743_200 } },
    { px: [300, 200], emu: { cx: 2_857_500, cy: 1_905_000 } },
    { px: [577, 100], emu: { cx: 5_486_400, cy: 950_849 } },
  ])("EMU size of $px", ({ px, emu }) => {
    expect(emuSize(px[0]!, px[1]!)).toEqual(emu);
  });

  it("numbers list items per indent, a shallower item or a plain block ending the deeper lists", () => {
    const blocks = [
      p("a", { listStyleType: "decimal", indent: 1 }),
      p("b", { listStyleType: "decimal", indent: 1 }),
      p("b1", { listStyleType: "disc", indent: 2 }),
      p("c", { listStyleType: "decimal", indent: 1 }),
      p("t", { listStyleType: "todo", indent: 1, checked: true }),
      p("plain"),
      p("again", { listStyleType: "decimal", indent: 1 }),
    ];
    expect(listMarkers(blocks)).toEqual([
      { marker: { kind: "number", n: 1 }, indent: 1 },
      { marker: { kind: "number", n: 2 }, indent: 1 },
      { marker: { kind: "bullet" }, indent: 2 },
      { marker: { kind: "number", n: 3 }, indent: 1 },
      { marker: { kind: "todo", checked: true }, indent: 1 },
      null,
      { marker: { kind: "number", n: 1 }, indent: 1 },
    ]);
  });
});

async function documentXml(note: { title: string | null; description: string }) {
  const zip = await JSZip.loadAsync(await exportNoteDocx(note));
  return { zip, xml: await zip.file("word/document.xml")!.async("string") };
}

describe("DOCX", () => {
  it("an untitled empty note is a valid package whose body holds one empty paragraph", async () => {
    const { zip, xml } = await documentXml({ title: null, description: "" });
    expect(Object.keys(zip.files).sort()).toEqual(["[Content_Types].xml", "_rels/", "_rels/.rels", "word/", "word/document.xml"]);
    expect(xml).toContain("<w:body><w:p/><w:sectPr/></w:body>");
    expect(() => new DOMParser().parseFromString(xml, "application/xml").documentElement.tagName).not.toThrow();
  });

  it("writes headings bold at their size with the run properties in schema order, and bullets by indent", async () => {
    const body = [{ type: "h2", children: [{ text: "Metas & <prazos>", italic: true }] }, p("Item", { listStyleType: "disc", indent: 2 }), { type: "ol", children: [p("um"), p("dois"), p("três")] }];
    const { xml } = await documentXml({ title: "  Plano  ", description: JSON.stringify(body) });
    expect(xml).toContain('<w:rPr><w:rFonts w:ascii="Arial" w:hAnsi="Arial" w:cs="Arial"/><w:b/><w:sz w:val="44"/><w:szCs w:val="44"/></w:rPr><w:t xml:space="preserve">Plano</w:t>');
    expect(xml).toContain('<w:b/><w:i/><w:sz w:val="32"/><w:szCs w:val="32"/></w:rPr><w:t xml:space="preserve">Metas &amp; &lt;prazos&gt;</w:t>');
    expect(xml).toContain('<w:pPr><w:ind w:left="720"/></w:pPr>');
    expect(xml.match(/>• {2}</g)).toHaveLength(4);
    expect(new DOMParser().parseFromString(xml, "application/xml").getElementsByTagName("parsererror")).toHaveLength(0);
  });
});

/** Every character 6 units wide at size 12 (half the size), one call per drawn piece recorded. */
function fakeCanvas() {
  const drawn: Array<{ text: string; page: number; baseline: number }> = [];
  let page = 1;
  const canvas: PdfCanvas = {
    measure: (text, _face, size) => [...text].length * size * 0.5,
    addPage: () => void (page += 1),
    text: (text, _x, baseline) => drawn.push({ text, page, baseline }),
    line: () => undefined,
    image: () => undefined,
  };
  return { canvas, drawn };
}

describe("PDF layout", () => {
  it("starts the 42nd line of a long 12-point paragraph on the second page", async () => {
    const { canvas, drawn } = fakeCanvas();
    // 80 characters of 6 points fill a line of 483.28 points
    const words = Array.from({ length: 600 }, (_, i) => `w${String(i).padStart(5, "0")}`).join(" ");
    const layout = await layNote({ title: null, description: JSON.stringify([p(words)]) }, canvas);
    const lineStarts = drawn.filter((d, i) => i === 0 || drawn[i - 1]!.baseline !== d.baseline);
    expect(lineStarts[40]!.page).toBe(1);
    expect(lineStarts[41]!.page).toBe(2);
    expect(layout.pages).toBeGreaterThanOrEqual(2);
  });

  it.each([
    { name: "a word longer than the line is cut by characters", text: "x".repeat(200), lines: 3 },
    { name: "soft line breaks run together", text: "uma\nduas", lines: 1 },
    { name: "an emoji-only paragraph still takes a line", text: "😀😀", lines: 1 },
  ])("$name", ({ text, lines }) => {
    const { canvas } = fakeCanvas();
    expect(new PdfLayout(canvas).paragraph([{ text, bold: false, italic: false, underline: false }])).toBe(lines);
  });

  it("numbers the children of an ordered list", async () => {
    const { canvas, drawn } = fakeCanvas();
    await layNote({ title: null, description: JSON.stringify([{ type: "ol", children: [p("a"), p("b"), p("c")] }]) }, canvas);
    expect(drawn.map((d) => d.text)).toEqual(["1. a", "2. b", "3. c"]);
  });
});
