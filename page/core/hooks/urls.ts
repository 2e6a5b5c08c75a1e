const KEPT_SCHEMES = /^(https?:\/\/|mailto:|tel:)/i;
// A scheme followed by "//" or by anything but a digit; "host:8080" is a port, not a scheme.
const OTHER_SCHEME = /^[a-z][a-z0-9+.-]*:(\/\/|[^0-9])/i;

/** A safe absolute address for a user-typed link, or undefined. */
export function normalizeUrl(text: string | null | undefined): string | undefined {
  const cleaned = (text ?? "").replace(/[\t\r\n]/g, "").trim();
  if (cleaned === "") return undefined;
  let candidate = cleaned;
  if (!KEPT_SCHEMES.test(cleaned)) {
    if (OTHER_SCHEME.test(cleaned) || cleaned.startsWith("/")) return undefined;
    candidate = `https://${cleaned}`;
  }
  try {
    new URL(candidate);
    return candidate;
  } catch {
    return undefined;
  }
}

export function isValidUrl(text: string | null | undefined): boolean {
  return normalizeUrl(text) !== undefined;
}
