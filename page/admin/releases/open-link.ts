import { safeLinkHref } from "../../core/links";

/** Opens a file's address in a new window without opener or referrer; an address that is not http(s) opens nothing. */
export function openDownload(url: string): void {
  const href = safeLinkHref(url);
  if (href) window.open(href, "_blank", "noopener,noreferrer");
}
