// What the service accepts, whatever the page checked before sending.
export const MEBIBYTE = 1_048_576;
export const MAX_UPLOAD_BYTES = 1024 * MEBIBYTE;
/** Files up to this size may come in one form post. */
export const FORM_UPLOAD_BYTES = 50 * MEBIBYTE;
export const MIN_PART_BYTES = 5 * MEBIBYTE;
export const MAX_PARTS = 10_000;
export const URLS_PER_SIGN = 20;
export const PUT_URL_TTL_SECONDS = 3600;

export const BLOCKED_EXTENSIONS: ReadonlySet<string> = new Set([
  "php", "phtml", "phar", "pht", "exe", "msi", "bat", "cmd", "com", "scr", "sh",
  "bash", "zsh", "fish", "ps1", "jar", "app", "js", "mjs", "vbs", "wsf", "hta",
]);

const IMAGE_EXTENSIONS = new Set(["png", "jpg", "jpeg", "gif", "webp", "svg", "bmp", "avif", "heic", "heif", "dng"]);

const TYPES: Record<string, string> = {
  png: "image/png", jpg: "image/jpeg", jpeg: "image/jpeg", gif: "image/gif", webp: "image/webp", svg: "image/svg+xml",
  pdf: "application/pdf", txt: "text/plain", csv: "text/csv", zip: "application/zip", mp4: "video/mp4", webm: "video/webm",
  mov: "video/quicktime", mp3: "audio/mpeg", wav: "audio/wav", html: "text/html", htm: "text/html", json: "application/json",
};

/**
 * Lower-cased text after the last dot; "" without one or for a leading-dot
 * name. Trailing dots and spaces go first, as file systems drop them
 * ("evil.php. " is stored as "evil.php").
 */
export function extensionOf(name: string): string {
  const kept = name.replace(/[. ]+$/, "");
  const dot = kept.lastIndexOf(".");
  return dot <= 0 ? "" : kept.slice(dot + 1).toLowerCase();
}

export const isBlocked = (name: string): boolean => BLOCKED_EXTENSIONS.has(extensionOf(name));
export const isImageName = (name: string): boolean => IMAGE_EXTENSIONS.has(extensionOf(name));
export const typeOfName = (name: string, given?: string): string =>
  TYPES[extensionOf(name)] ?? (given && /^[\w.+-]+\/[\w.+-]+$/.test(given) ? given : "application/octet-stream");

/** The part size of a session: 5 MiB, grown to stay within 10,000 parts. */
export const partSizeFor = (size: number): number => Math.max(MIN_PART_BYTES, Math.ceil(size / MAX_PARTS));
export const partCountFor = (size: number, partSize: number): number => Math.max(1, Math.ceil(size / partSize));
