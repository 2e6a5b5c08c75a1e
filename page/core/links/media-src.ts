// File addresses come from the service and from other people's uploads: only
// web addresses, the page's own paths, the page's object URLs and raster
// pictures the page drew itself may become an image, video or frame source.

const WEB_SCHEMES = new Set(["http:", "https:", "blob:"]);
const DRAWN_PICTURE = /^data:image\/(png|jpeg|webp|gif);base64,[a-z0-9+/=]+$/i;

/** A media source that is http(s), blob:, a drawn raster picture or a relative path, else null. */
export function safeMediaSrc(value: unknown): string | null {
  if (typeof value !== "string") return null;
  const text = value.trim();
  if (text === "") return null;
  // "//host/x" is protocol-relative: another site, not a path of ours.
  if (text.startsWith("//") || text.startsWith("/\\")) return null;
  if (/^[a-z][a-z0-9+.-]*:/i.test(text)) {
    if (/^data:/i.test(text)) return DRAWN_PICTURE.test(text) ? text : null;
    try {
      return WEB_SCHEMES.has(new URL(text).protocol) ? text : null;
    } catch {
      return null;
    }
  }
  return text;
}
