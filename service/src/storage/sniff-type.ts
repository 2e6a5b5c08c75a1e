import { pictureType } from "../images.js";

// First bytes of the media kinds the editor shows inline; anything else is a plain file.
const SIGNATURES: { mime: string; matches: (b: Buffer) => boolean }[] = [
  { mime: "application/pdf", matches: (b) => b.subarray(0, 5).toString("latin1") === "%PDF-" },
  { mime: "video/mp4", matches: (b) => b.subarray(4, 8).toString("latin1") === "ftyp" && !b.subarray(8, 12).toString("latin1").startsWith("M4A") },
  { mime: "audio/mp4", matches: (b) => b.subarray(4, 8).toString("latin1") === "ftyp" && b.subarray(8, 12).toString("latin1").startsWith("M4A") },
  { mime: "video/webm", matches: (b) => b.subarray(0, 4).equals(Buffer.from([0x1a, 0x45, 0xdf, 0xa3])) },
  { mime: "audio/mpeg", matches: (b) => b.subarray(0, 3).toString("latin1") === "ID3" || (b[0] === 0xff && ((b[1] ?? 0) & 0xe0) === 0xe0) },
  { mime: "audio/wav", matches: (b) => b.subarray(0, 4).toString("latin1") === "RIFF" && b.subarray(8, 12).toString("latin1") === "WAVE" },
  { mime: "audio/ogg", matches: (b) => b.subarray(0, 4).toString("latin1") === "OggS" },
];

/** A file's type as its bytes show it, never what the upload claims; "application/octet-stream" when unknown. */
export function sniffType(head: Buffer): string {
  return pictureType(head) ?? SIGNATURES.find((s) => s.matches(head))?.mime ?? "application/octet-stream";
}

/** Whether a type is shown inline by the editor (picture, video, audio). */
export const isInlineMedia = (mime: string) => /^(image|video|audio)\//.test(mime);
