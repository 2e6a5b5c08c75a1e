// What a file tile shows of a file: its extension, the badge colours of that
// extension and its size in words. Chat, card attachments, the grid's file
// cells and WhatsApp all draw files with these.
import { avatarPalette } from "../core/components/avatar-palette";

/** The extension of a name: "tar.gz" whole, else after the last dot; none for ".env", "notas" or "a.". */
export function fileExtension(name: string): string {
  const lower = name.toLowerCase();
  if (lower.endsWith(".tar.gz") && lower.length > ".tar.gz".length) return "tar.gz";
  const dot = lower.lastIndexOf(".");
  if (dot <= 0 || dot === lower.length - 1) return "";
  return lower.slice(dot + 1);
}

function lastSegment(url: string): string {
  const path = url.split(/[?#]/, 1)[0] ?? "";
  const segment = path.slice(path.lastIndexOf("/") + 1);
  try {
    return decodeURIComponent(segment);
  } catch {
    return segment;
  }
}

/** A tile's extension: of its name, else of its address's last segment, else "pdf" by type. */
export function tileExtension(name: string | undefined, url: string | undefined, mime: string | undefined): string {
  return fileExtension(name ?? "") || fileExtension(lastSegment(url ?? "")) || (mime?.toLowerCase().startsWith("application/pdf") ? "pdf" : "");
}

export const DEFAULT_FILE_COLOR_SLUG = "slate";

export const FILE_EXT_COLOR_SLUGS: Readonly<Record<string, string>> = Object.fromEntries(
  (
    [
      ["vermelho", "pdf"],
      ["azul", "doc docx odt rtf epub"],
      ["verde", "xls xlsx csv ods"],
      ["laranja", "ppt pptx"],
      ["ambar", "zip rar 7z tar.gz tar gz"],
      ["slate", "txt md"],
      ["indigo", "json yaml yml xml dockerfile"],
      ["cau", "tsx ts jsx css scss html"],
      ["verde-agua", "py sql sh bas"],
      ["violeta", "fig psd ai svg"],
      ["lima", "apk deb dmg exe"],
      ["roxo", "pem pub crt key"],
      ["rosa", "ttf otf woff woff2"],
    ] as const
  ).flatMap(([slug, list]) => list.split(" ").map((extension) => [extension, slug])),
);

export const fileColorSlug = (extension: string): string =>
  Object.hasOwn(FILE_EXT_COLOR_SLUGS, extension) ? FILE_EXT_COLOR_SLUGS[extension]! : DEFAULT_FILE_COLOR_SLUG;

/** The badge's colours: the slug's light accent behind its light background colour as text. */
export function fileBadgeColors(extension: string): { background: string; color: string } {
  const slug = fileColorSlug(extension);
  const entry = avatarPalette.find((candidate) => candidate.name === slug) ?? avatarPalette.find((candidate) => candidate.name === DEFAULT_FILE_COLOR_SLUG)!;
  return { background: entry.light.accent, color: entry.light.bg };
}

/** The badge's text: the extension in capitals, "FILE" without one, at most four characters. */
export const fileBadgeText = (extension: string): string => (extension ? extension.toUpperCase() : "FILE").slice(0, 4);

const UNITS = [" KB", " MB", " GB"] as const;

/** Bytes in words, 1,024 to the step; nothing for a value that is not a size. */
export function formatFileSize(bytes: unknown): string {
  if (typeof bytes !== "number" || !Number.isFinite(bytes) || bytes < 0) return "";
  if (bytes < 1024) return `${bytes} B`;
  let value = bytes / 1024;
  for (let unit = 0; unit < UNITS.length - 1; unit += 1) {
    if (bytes < 1024 ** (unit + 2)) return `${value.toFixed(1)}${UNITS[unit]}`;
    value /= 1024;
  }
  return `${value.toFixed(1)}${UNITS[UNITS.length - 1]}`;
}

/** A long name in a narrow tile: its first 14 and last 7 characters. */
export const shortFileName = (name: string): string => (name.length > 24 ? `${name.slice(0, 14)}…${name.slice(-7)}` : name);

/** Whether a document is a PDF: by the flag, else by its address or name. */
export const isPdfDocument = (url: string, name?: string, flag?: boolean): boolean =>
  flag ?? (/\.pdf(?:[?#]|$)/i.test(url) || /\.pdf$/i.test(name ?? ""));
