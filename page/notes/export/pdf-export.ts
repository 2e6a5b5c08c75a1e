// A note as an A4 PDF in the four Helvetica faces of the PDF standard fonts;
// the PDF library loads with the first export.
import type { Note } from "../api/note-records";
import { fetchImage } from "./fetch-image";
import { bodyBlocks, headingLevel, listMarkers, runsOf, type ListMarker, type Run } from "./note-document";
import { COLORS, PAGE_HEIGHT, PdfLayout, type Face, type PdfCanvas, type Rgb } from "./pdf-layout";

const plain = (text: string): Run => ({ text, bold: false, italic: false, underline: false });
const markerText = (marker: ListMarker) => (marker.kind === "bullet" ? "•  " : marker.kind === "number" ? `${marker.n}.  ` : marker.checked ? "[x]  " : "[  ]  ");
const to255 = (c: Rgb) => [Math.round(c[0] * 255), Math.round(c[1] * 255), Math.round(c[2] * 255)] as const;

/** Lays the note out on any canvas: the title, then each block in document order, each picture fetched when its block comes. */
export async function layNote(note: Pick<Note, "title" | "description">, canvas: PdfCanvas, loadImage = fetchImage): Promise<PdfLayout> {
  const layout = new PdfLayout(canvas);
  const place = async (address: unknown) => {
    if (typeof address !== "string" || address === "") return;
    const image = await loadImage(address);
    if (!image || image.format === "gif") return;
    layout.image(image.bytes, image.format === "png" ? "PNG" : "JPEG", image.width, image.height);
  };
  const title = (note.title ?? "").trim();
  if (title) layout.paragraph([plain(title)], { bold: true, size: 22, gap: 14 });
  const blocks = bodyBlocks(note.description);
  const markers = listMarkers(blocks);
  for (const [index, block] of blocks.entries()) {
    const level = headingLevel(block);
    const item = markers[index];
    if (block.type === "img") await place(block.url);
    else if (block.type === "link-preview") {
      await place(block.image);
      if (block.siteName) layout.paragraph([plain(String(block.siteName))], { size: 9, color: COLORS.muted, gap: 1 });
      if (block.title) layout.paragraph([plain(String(block.title))], { bold: true, size: 13, gap: 2 });
      if (block.description) layout.paragraph([plain(String(block.description))], { size: 11, color: COLORS.muted, gap: 2 });
      if (block.url) layout.paragraph([plain(String(block.url))], { size: 10, color: COLORS.link, gap: 10 });
    } else if (level !== null) layout.paragraph(runsOf(block), { bold: true, size: 24 - 2 * level, gap: 6 });
    else if (block.type === "ul" || block.type === "ol")
      (block.children ?? []).forEach((child, i) => layout.paragraph([plain(block.type === "ol" ? `${i + 1}.  ` : "•  "), ...runsOf(child)], { indent: 16, gap: 2 }));
    else if (item) layout.paragraph([plain(markerText(item.marker)), ...runsOf(block)], { indent: 16 * item.indent, gap: 2 });
    else layout.paragraph(runsOf(block));
  }
  return layout;
}

/** The note as a PDF file. */
export async function exportNotePdf(note: Pick<Note, "title" | "description">): Promise<Blob> {
  const { jsPDF } = await import("jspdf");
  const doc = new jsPDF({ unit: "pt", format: "a4", compress: true });
  // the writer's own origin is the top left: the layout's heights are turned over here
  // words come back again and again: each width is measured once
  const widths = new Map<string, number>();
  let font = "";
  const selectFont = (face: Face, size: number) => {
    if (font === `${face}/${size}`) return;
    font = `${face}/${size}`;
    doc.setFont("helvetica", face);
    doc.setFontSize(size);
  };
  const canvas: PdfCanvas = {
    measure: (text, face: Face, size) => {
      const key = `${face}/${size}/${text}`;
      let width = widths.get(key);
      if (width === undefined) {
        selectFont(face, size);
        width = doc.getTextWidth(text);
        widths.set(key, width);
      }
      return width;
    },
    addPage: () => void doc.addPage("a4"),
    text: (text, x, baseline, face, size, color) => {
      selectFont(face, size);
      doc.setTextColor(...to255(color));
      doc.text(text, x, PAGE_HEIGHT - baseline);
    },
    line: (x1, y, x2, width, color) => {
      doc.setDrawColor(...to255(color));
      doc.setLineWidth(width);
      doc.line(x1, PAGE_HEIGHT - y, x2, PAGE_HEIGHT - y);
    },
    image: (bytes, format, x, top, width, height) => doc.addImage(bytes, format, x, PAGE_HEIGHT - top, width, height),
  };
  await layNote(note, canvas);
  return doc.output("blob");
}
