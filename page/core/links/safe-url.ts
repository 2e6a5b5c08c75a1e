// Records come from other people's input: only web addresses and the
// page's own paths may become an image source or a link.

const WEB_SCHEMES = new Set(["http:", "https:"]);

/** An image source that is http(s) or a relative path, else null. */
export function safeImageSrc(value: unknown): string | null {
  if (typeof value !== "string") return null;
  const text = value.trim();
  if (text === "") return null;
  // "//host/x" is protocol-relative: another site, not a path of ours.
  if (text.startsWith("//") || text.startsWith("/\\")) return null;
  if (/^[a-z][a-z0-9+.-]*:/i.test(text)) {
    try {
      return WEB_SCHEMES.has(new URL(text).protocol) ? text : null;
    } catch {
      return null;
    }
  }
  // No scheme: a relative path, resolved against the page.
  return text;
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
