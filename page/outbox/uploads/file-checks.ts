// What may be uploaded at all: the blocked extensions and the size cap, the
// bound above which a file goes in parts, and the texts of a refusal.

export const MEBIBYTE = 1_048_576;
/** Above this a file never travels in one form post. */
export const LARGE_FILE_BYTES = 50 * MEBIBYTE;
export const UPLOAD_LIMIT_BYTES = 1024 * MEBIBYTE;

export const BLOCKED_EXTENSIONS: ReadonlySet<string> = new Set([
  "php", "phtml", "phar", "pht", "exe", "msi", "bat", "cmd", "com", "scr", "sh",
  "bash", "zsh", "fish", "ps1", "jar", "app", "js", "mjs", "vbs", "wsf", "hta",
]);

const TYPES_BY_EXTENSION: Record<string, string> = {
  mp4: "video/mp4",
  mov: "video/quicktime",
  webm: "video/webm",
  mkv: "video/x-matroska",
  avi: "video/x-msvideo",
  mp3: "audio/mpeg",
  wav: "audio/wav",
  ogg: "audio/ogg",
  m4a: "audio/mp4",
  pdf: "application/pdf",
  zip: "application/zip",
  rar: "application/vnd.rar",
  csv: "text/csv",
  txt: "text/plain",
  png: "image/png",
  jpg: "image/jpeg",
  jpeg: "image/jpeg",
  webp: "image/webp",
  gif: "image/gif",
  svg: "image/svg+xml",
};

/** The lower-cased text after the last dot; none without a dot or when the only dot starts the name (".bashrc"). */
export function fileExtension(name: string): string | null {
  const dot = name.lastIndexOf(".");
  if (dot <= 0 || dot === name.length - 1) return null;
  return name.slice(dot + 1).toLowerCase();
}

/** The browser's type when it gives one, else by extension. */
export function contentTypeOf(file: { name: string; type: string }): string {
  if (file.type) return file.type;
  const extension = fileExtension(file.name);
  return (extension && TYPES_BY_EXTENSION[extension]) || "application/octet-stream";
}

/** A file of exactly 50 MiB is not large. */
export const isLargeFile = (file: { size: number }): boolean => file.size > LARGE_FILE_BYTES;

export const clampUploadLimit = (limitBytes: number | null): number =>
  limitBytes === null ? UPLOAD_LIMIT_BYTES : Math.min(limitBytes, UPLOAD_LIMIT_BYTES);

export type UploadRefusal = { reason: "blocked_extension"; extension: string } | { reason: "too_large"; limitBytes: number };

/** Null when the file may go. */
export function validateUpload(file: { name: string; size: number }, limitBytes: number | null): UploadRefusal | null {
  const extension = fileExtension(file.name);
  if (extension && BLOCKED_EXTENSIONS.has(extension)) return { reason: "blocked_extension", extension };
  const limit = clampUploadLimit(limitBytes);
  return file.size > limit ? { reason: "too_large", limitBytes: limit } : null;
}

const UNITS = ["KB", "MB", "GB", "TB"];

/** 980 B, 1.5 KB, 12 MB, 1.0 GB. */
export function formatUploadSize(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  let value = bytes / 1024;
  let unit = 0;
  while (value >= 1024 && unit < UNITS.length - 1) {
    value /= 1024;
    unit += 1;
  }
  return `${value >= 10 ? Math.round(value) : value.toFixed(1)} ${UNITS[unit]}`;
}

export function uploadRefusalText(fileName: string, refusal: UploadRefusal): string {
  return refusal.reason === "blocked_extension"
    ? `Arquivos .${refusal.extension} não são permitidos.`
    : `${fileName} excede o limite de ${formatUploadSize(refusal.limitBytes)}.`;
}
