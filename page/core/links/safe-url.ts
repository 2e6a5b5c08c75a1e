// Records come from other people's input: only web addresses and the
// page's own paths may become an image source or a link.

const WEB_SCHEMES = new Set(["http:", "https:"]);
const MEDIA_SCHEMES = new Set(["http:", "https:", "blob:"]);
const DRAWN_PICTURE = /^data:image\/(png|jpeg|webp|gif);base64,[a-z0-9+/=]+$/i;

function checkedSource(value: unknown, schemes: ReadonlySet<string>, drawnPictures: boolean): string | null {
  if (typeof value !== "string") return null;
  const text = value.trim();
  if (text === "") return null;
  // "//host/x" is protocol-relative: another site, not a path of ours.
  if (text.startsWith("//") || text.startsWith("/\\")) return null;
  if (/^[a-z][a-z0-9+.-]*:/i.test(text)) {
    if (/^data:/i.test(text)) return drawnPictures && DRAWN_PICTURE.test(text) ? text : null;
    try {
      return schemes.has(new URL(text).protocol) ? text : null;
    } catch {
      return null;
    }
  }
  // No scheme: a relative path, resolved against the page.
  return text;
}

/** An image source that is http(s) or a relative path, else null. */
export function safeImageSrc(value: unknown): string | null {
  return checkedSource(value, WEB_SCHEMES, false);
}

/**
 * A file's image, video or frame source: also the page's own object URLs and
 * raster pictures it drew itself (file previews), else null.
 */
export function safeMediaSrc(value: unknown): string | null {
  return checkedSource(value, MEDIA_SCHEMES, true);
}

/** A link target that is an absolute http(s) address, else null. */
export function safeLinkHref(value: unknown): string | null {
  if (typeof value !== "string") return null;
  try {
    const url = new URL(value.trim());
    return WEB_SCHEMES.has(url.protocol) ? url.href : null;
  } catch {
    return null;
  }
}
