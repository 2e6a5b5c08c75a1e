// A note as a Word document: a minimal WordprocessingML package written as
// strings and packed once.
import type { Note } from "../api/note-records";
import { fetchImage, type FetchedImage, type ImageFormat } from "./fetch-image";
import { bodyBlocks, headingLevel, imageAddresses, listMarkers, runsOf, xmlText, type ExportNode, type ListMarker, type Run } from "./note-document";

export const DOCX_TYPE = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
/** One CSS pixel in English Metric Units. */
export const EMU_PER_PX = 9_525;
/** Six inches: the widest picture on the page. */
export const MAX_WIDTH_EMU = 5_486_400;

const NS = {
  w: "http://schemas.openxmlformats.org/wordprocessingml/2006/main",
  r: "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
  wp: "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing",
  a: "http://schemas.openxmlformats.org/drawingml/2006/main",
  pic: "http://schemas.openxmlformats.org/drawingml/2006/picture",
};
const REL = {
  document: "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument",
  image: "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image",
};
const MIME: Record<ImageFormat, string> = { png: "image/png", gif: "image/gif", jpg: "image/jpeg" };
const DECLARATION = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>';

/** A picture's drawn size in EMU: its pixels, narrowed to the page's width keeping its shape. */
export function emuSize(width: number, height: number): { cx: number; cy: number } {
  let cx = width * EMU_PER_PX;
  let cy = height * EMU_PER_PX;
  if (cx > MAX_WIDTH_EMU) {
    cy = Math.round(cy * (MAX_WIDTH_EMU / cx));
    cx = MAX_WIDTH_EMU;
  }
  return { cx: Math.round(cx), cy: Math.round(cy) };
}

interface Embedded {
  n: number;
  format: ImageFormat;
  bytes: Uint8Array;
  cx: number;
  cy: number;
}

function run(r: Run & { size?: number }): string {
  // properties in the order the schema sets: fonts, bold, italic, size, underline
  const props = [
    '<w:rFonts w:ascii="Arial" w:hAnsi="Arial" w:cs="Arial"/>',
    r.bold ? "<w:b/>" : "",
    r.italic ? "<w:i/>" : "",
    r.size ? `<w:sz w:val="${r.size}"/><w:szCs w:val="${r.size}"/>` : "",
    r.underline ? '<w:u w:val="single"/>' : "",
  ].join("");
  return `<w:r><w:rPr>${props}</w:rPr><w:t xml:space="preserve">${xmlText(r.text)}</w:t></w:r>`;
}

const plain = (text: string): Run => ({ text, bold: false, italic: false, underline: false });
const SPACER = "<w:p/>";

function paragraph(runs: Run[], options: { size?: number; prefix?: string; indent?: number } = {}): string {
  let kept = runs.filter((r) => r.text !== "").map((r) => (options.size ? { ...r, bold: true, size: options.size } : r));
  if (options.prefix) kept = [plain(options.prefix), ...kept];
  const props = options.indent ? `<w:pPr><w:ind w:left="${options.indent * 360}"/></w:pPr>` : "";
  const body = kept.length ? kept.map(run).join("") : '<w:r><w:t xml:space="preserve"></w:t></w:r>';
  return `<w:p>${props}${body}</w:p>`;
}

const markerText = (marker: ListMarker) => (marker.kind === "bullet" ? "•  " : marker.kind === "number" ? `${marker.n}.  ` : marker.checked ? "☑  " : "☐  ");

/** Writes the document's paragraphs; each picture drawn gets its own running id. */
function bodyXml(title: string, blocks: ExportNode[], images: Map<string, Embedded>): string {
  let drawing = 0;
  const picture = (address: unknown): string => {
    const image = typeof address === "string" ? images.get(address) : undefined;
    if (!image) return "";
    drawing += 1;
    const { n, cx, cy } = image;
    return (
      `<w:p><w:r><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="${cx}" cy="${cy}"/>` +
      `<wp:docPr id="${drawing}" name="image${n}"/><a:graphic><a:graphicData uri="${NS.pic}"><pic:pic>` +
      `<pic:nvPicPr><pic:cNvPr id="${drawing}" name="image${n}"/><pic:cNvPicPr/></pic:nvPicPr>` +
      `<pic:blipFill><a:blip r:embed="rIdImg${n}"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>` +
      `<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="${cx}" cy="${cy}"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr>` +
      `</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>`
    );
  };
  const out: string[] = [];
  if (title) out.push(paragraph([plain(title)], { size: 44 }), SPACER);
  const markers = listMarkers(blocks);
  blocks.forEach((block, index) => {
    const level = headingLevel(block);
    const item = markers[index];
    if (block.type === "img") out.push(picture(block.url));
    else if (block.type === "link-preview") {
      out.push(SPACER, picture(block.image));
      if (block.title) out.push(paragraph([{ ...plain(String(block.title)), bold: true }]));
      if (block.description) out.push(paragraph([plain(String(block.description))]));
      if (block.url) out.push(paragraph([{ ...plain(String(block.url)), underline: true }]));
      out.push(SPACER);
    } else if (level !== null) out.push(paragraph(runsOf(block), { size: 40 - 4 * level }));
    else if (block.type === "ul" || block.type === "ol") for (const child of block.children ?? []) out.push(paragraph(runsOf(child), { prefix: "•  " }));
    else if (item) out.push(paragraph(runsOf(block), { prefix: markerText(item.marker), indent: item.indent }));
    else out.push(paragraph(runsOf(block)));
  });
  return out.join("") || SPACER;
}

/** The pictures that could be fetched, numbered 1, 2, 3 … in the order the document first uses them. */
async function embed(addresses: string[]): Promise<Map<string, Embedded>> {
  const fetched = await Promise.all(addresses.map(fetchImage));
  const images = new Map<string, Embedded>();
  fetched.forEach((image: FetchedImage | null, i) => {
    if (!image) return;
    images.set(addresses[i]!, { n: images.size + 1, format: image.format, bytes: image.bytes, ...emuSize(image.width, image.height) });
  });
  return images;
}

/** The note as a .docx file. */
export async function exportNoteDocx(note: Pick<Note, "title" | "description">): Promise<Blob> {
  const blocks = bodyBlocks(note.description);
  const [{ default: JSZip }, images] = await Promise.all([import("jszip"), embed(imageAddresses(blocks))]);
  const used = [...new Set([...images.values()].map((i) => i.format))];
  const zip = new JSZip();
  zip.file(
    "[Content_Types].xml",
    `${DECLARATION}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">` +
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>' +
      used.map((ext) => `<Default Extension="${ext}" ContentType="${MIME[ext]}"/>`).join("") +
      '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>',
  );
  zip.file("_rels/.rels", `${DECLARATION}<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="${REL.document}" Target="word/document.xml"/></Relationships>`);
  zip.file(
    "word/document.xml",
    `${DECLARATION}<w:document xmlns:w="${NS.w}" xmlns:r="${NS.r}" xmlns:wp="${NS.wp}" xmlns:a="${NS.a}" xmlns:pic="${NS.pic}"><w:body>${bodyXml((note.title ?? "").trim(), blocks, images)}<w:sectPr/></w:body></w:document>`,
  );
  if (images.size > 0) {
    const rels = [...images.values()].map((i) => `<Relationship Id="rIdImg${i.n}" Type="${REL.image}" Target="media/image${i.n}.${i.format}"/>`).join("");
    zip.file("word/_rels/document.xml.rels", `${DECLARATION}<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">${rels}</Relationships>`);
  }
  for (const image of images.values()) zip.file(`word/media/image${image.n}.${image.format}`, image.bytes);
  return zip.generateAsync({ type: "blob", mimeType: DOCX_TYPE });
}
