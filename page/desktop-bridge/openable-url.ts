// Only these leave the page; javascript:, file:, data: and the rest are refused.
const OPENABLE_PROTOCOLS = new Set(["http:", "https:", "mailto:", "tel:"]);

/** True for an address the page may hand to the system opener or a new tab. */
export function isOpenableUrl(url: URL): boolean {
  return OPENABLE_PROTOCOLS.has(url.protocol);
}
