import { normalizeUrl } from "../../../core/hooks";
import { sanitizeInternalPath } from "../../../core/links";

/** What the link editor writes for a typed text: an in-app path as it is, a web address made whole; undefined when invalid. */
export function linkTarget(typed: string): string | undefined {
  const trimmed = typed.trim();
  if (trimmed.startsWith("/")) return sanitizeInternalPath(trimmed) ?? undefined;
  return normalizeUrl(trimmed);
}

/** Whether a text is a link the framework accepts, for the hint under the typed text. */
export function isLinkLike(text: string): boolean {
  if (text.startsWith("/")) return sanitizeInternalPath(text) !== null;
  if (text.startsWith("#")) return !/^#{1,6} /.test(text);
  return /^(https?|mailto|tel):/i.test(text);
}

export type LinkDestination = { kind: "app"; path: string } | { kind: "web"; href: string } | { kind: "none" };

/** Where following a link goes: only http, https, mailto, tel and the page's own paths open. */
export function destinationOf(url: unknown): LinkDestination {
  if (typeof url !== "string") return { kind: "none" };
  if (url.startsWith("/")) {
    const path = sanitizeInternalPath(url);
    return path ? { kind: "app", path } : { kind: "none" };
  }
  return /^(https?:\/\/|mailto:|tel:)/i.test(url.trim()) ? { kind: "web", href: url.trim() } : { kind: "none" };
}
