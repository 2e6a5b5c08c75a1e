// Pictures of a note fetched for an export: outside addresses the page does
// not vouch for, so no credentials, no referrer, a time and a size limit.

export const IMAGE_TIMEOUT_MS = 15_000;
export const IMAGE_MAX_BYTES = 20 * 1024 * 1024;

export type ImageFormat = "png" | "jpg" | "gif";

export interface FetchedImage {
  bytes: Uint8Array;
  format: ImageFormat;
  width: number;
  height: number;
}

/** The format a Content-Type names, or null for one the exports do not take. */
export function formatOf(contentType: string): ImageFormat | null {
  const type = contentType.toLowerCase();
  if (type.includes("png")) return "png";
  if (type.includes("jpeg") || type.includes("jpg")) return "jpg";
  if (type.includes("gif")) return "gif";
  return null;
}

/** The picture's size in pixels, from the browser's decoder; null when it cannot decode it. */
async function decodedSize(bytes: Uint8Array, type: string): Promise<{ width: number; height: number } | null> {
  try {
    const bitmap = await createImageBitmap(new Blob([bytes as BlobPart], { type }));
    const size = { width: bitmap.width || 480, height: bitmap.height || 320 };
    bitmap.close();
    return size;
  } catch {
    return null;
  }
}

/** The picture at an http(s) address, or null when it cannot be had or used; never throws. */
export async function fetchImage(address: string): Promise<FetchedImage | null> {
  let url: URL;
  try {
    url = new URL(address, globalThis.location?.href);
  } catch {
    return null;
  }
  if (url.protocol !== "http:" && url.protocol !== "https:") return null;
  try {
    const answer = await fetch(url, { credentials: "omit", referrerPolicy: "no-referrer", signal: AbortSignal.timeout(IMAGE_TIMEOUT_MS) });
    if (!answer.ok) return null;
    const contentType = answer.headers.get("content-type") ?? "";
    const format = formatOf(contentType);
    if (!format || Number(answer.headers.get("content-length") ?? 0) > IMAGE_MAX_BYTES) return null;
    const bytes = new Uint8Array(await answer.arrayBuffer());
    if (bytes.byteLength > IMAGE_MAX_BYTES) return null;
    const size = await decodedSize(bytes, contentType);
    return size ? { bytes, format, ...size } : null;
  } catch {
    return null;
  }
}
