// pdf.js loads with the first PDF the page shows. Its worker script is one of
// the page's own built assets, so nothing is fetched from elsewhere; the
// worker does the parsing, away from the page's thread.
import { GlobalWorkerOptions, getDocument } from "pdfjs-dist";
import workerUrl from "pdfjs-dist/build/pdf.worker.min.mjs?url";
import type { PdfDocumentLike } from "./pdf-thumbnail";

GlobalWorkerOptions.workerSrc = workerUrl;

export async function openPdfDocument(url: string): Promise<PdfDocumentLike> {
  // Files are other people's: no code generated from the file is ever evaluated.
  const task = getDocument({ url, isEvalSupported: false, enableXfa: false, withCredentials: false });
  return (await task.promise) as unknown as PdfDocumentLike;
}
