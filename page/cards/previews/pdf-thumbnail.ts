// The picture of a PDF's first page for its tile: drawn by pdf.js, whose
// parser runs in its own worker (bundled with the page's assets), at most
// 240 px wide and never above scale 2, once per file address.
import { UrlResults } from "./url-results";

export const PDF_THUMBNAIL_WIDTH = 240;
export const PDF_MAX_SCALE = 2;

interface Viewport {
  width: number;
  height: number;
}

/** The parts of a pdf.js page the picture needs. */
export interface PdfPageLike {
  getViewport(options: { scale: number }): Viewport;
  render(options: { canvas: never; canvasContext: never; viewport: never; background?: string }): { promise: Promise<unknown> };
  cleanup(): unknown;
}

/** The parts of a pdf.js document the picture needs. */
export interface PdfDocumentLike {
  numPages: number;
  getPage(number: number): Promise<PdfPageLike>;
  destroy(): Promise<unknown>;
}

/** A canvas of the browser or of a test's drawing library. */
export interface CanvasLike {
  width: number;
  height: number;
  getContext(kind: "2d"): unknown;
  toDataURL(type: "image/png"): string;
}

/** The scale that makes a page `width` px wide, never above 2. */
export const thumbnailScale = (pageWidth: number, width = PDF_THUMBNAIL_WIDTH) => Math.min(PDF_MAX_SCALE, width / pageWidth);

/** Draws page 1 of the document on white and gives it as a PNG data URL; the page and the document are released in every case. */
export async function drawFirstPage(
  document: PdfDocumentLike,
  makeCanvas: (width: number, height: number) => CanvasLike,
  width = PDF_THUMBNAIL_WIDTH,
): Promise<string> {
  let page: PdfPageLike | undefined;
  try {
    page = await document.getPage(1);
    const natural = page.getViewport({ scale: 1 });
    const viewport = page.getViewport({ scale: thumbnailScale(natural.width, width) });
    const canvas = makeCanvas(Math.ceil(viewport.width), Math.ceil(viewport.height));
    const context = canvas.getContext("2d") as CanvasRenderingContext2D | null;
    if (!context) throw new Error("no 2d context");
    context.fillStyle = "#ffffff";
    context.fillRect(0, 0, canvas.width, canvas.height);
    await page.render({ canvas: null as never, canvasContext: context as never, viewport: viewport as never, background: "#ffffff" }).promise;
    return canvas.toDataURL("image/png");
  } finally {
    try {
      page?.cleanup();
    } finally {
      await document.destroy().catch(() => undefined);
    }
  }
}

async function loadPdf(url: string): Promise<PdfDocumentLike> {
  const { openPdfDocument } = await import("./pdf-loader");
  return openPdfDocument(url);
}

function browserCanvas(width: number, height: number): CanvasLike {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  return canvas;
}

const pictures = new UrlResults<string>();

/** The finished picture for an address: undefined while none has finished, null when it failed. */
export const finishedPdfThumbnail = (url: string) => pictures.peek(url);

/** The first page of the PDF at the address as a PNG data URL, or null when it cannot be drawn. */
export function renderPdfThumbnail(url: string | null | undefined, width = PDF_THUMBNAIL_WIDTH): Promise<string | null> {
  if (!url) return Promise.resolve(null);
  return pictures.get(url, async () => drawFirstPage(await loadPdf(url), browserCanvas, width));
}
