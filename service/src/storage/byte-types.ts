// The type of a stored file as its first bytes tell it, never as the upload
// claims: a file that is none of the known kinds is served as plain bytes.
const KINDS: { mime: string; matches: (b: Buffer) => boolean }[] = [
  { mime: "application/pdf", matches: (b) => b.subarray(0, 5).toString("latin1") === "%PDF-" },
  { mime: "image/png", matches: (b) => b.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])) },
  { mime: "image/jpeg", matches: (b) => b.length > 3 && b[0] === 0xff && b[1] === 0xd8 && b[2] === 0xff },
  { mime: "image/gif", matches: (b) => ["GIF87a", "GIF89a"].includes(b.subarray(0, 6).toString("latin1")) },
  { mime: "image/webp", matches: (b) => b.subarray(0, 4).toString("latin1") === "RIFF" && b.subarray(8, 12).toString("latin1") === "WEBP" },
  { mime: "video/mp4", matches: (b) => b.subarray(4, 8).toString("latin1") === "ftyp" },
  { mime: "application/rtf", matches: (b) => b.subarray(0, 5).toString("latin1") === "{\\rtf" },
  { mime: "application/zip", matches: (b) => b.subarray(0, 4).equals(Buffer.from([0x50, 0x4b, 0x03, 0x04])) },
];

/** How many leading bytes `typeOfBytes` reads. */
export const HEAD_BYTES = 512;

/** The file's type from its head; UTF-8 text without NUL is plain text. */
export function typeOfBytes(head: Buffer): string {
  const known = KINDS.find((k) => k.matches(head));
  if (known) return known.mime;
  if (head.length > 0 && !head.includes(0) && isUtf8(head)) return "text/plain";
  return "application/octet-stream";
}

function isUtf8(bytes: Buffer): boolean {
  try {
    // a sequence cut at the end of the head is still text
    new TextDecoder("utf-8", { fatal: true }).decode(bytes.subarray(0, Math.max(0, bytes.length - 3)));
    return true;
  } catch {
    return false;
  }
}
