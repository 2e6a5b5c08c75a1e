// Web addresses found in pasted text.

const ADDRESS_CHARS = `[^\\s<>"']`;
const ADDRESS = new RegExp(`^(?:https?://${ADDRESS_CHARS}+|www\\.${ADDRESS_CHARS}+\\.${ADDRESS_CHARS}+)$`, "i");
const LEADING = /^[([“‘"']+/;
const TRAILING = /[)\]”’"'.,;:!?]+$/;

/** The trimmed address with "https://" in front when it has no http(s) scheme. */
export function ensureHttps(address: string): string {
  const trimmed = address.trim();
  return /^http/i.test(trimmed) ? trimmed : `https://${trimmed}`;
}

/** The web address a pasted text is, once brackets, quotes and closing punctuation around it are removed. */
export function extractUrl(text: string): string | undefined {
  const cleaned = text.trim().replace(LEADING, "").replace(TRAILING, "");
  if (!ADDRESS.test(cleaned)) return undefined;
  try {
    new URL(ensureHttps(cleaned));
  } catch {
    return undefined;
  }
  return cleaned;
}

/** The address of the first link of pasted HTML; with `plain`, only when that text is all the link holds. */
export function extractUrlFromHtml(html: string, plain?: string): string | undefined {
  const anchor = new DOMParser().parseFromString(html, "text/html").querySelector("a[href]");
  const href = anchor?.getAttribute("href");
  if (!href) return undefined;
  if (plain && plain.trim() !== (anchor!.textContent ?? "").trim()) return undefined;
  return extractUrl(href);
}
