import { normalizeUrl } from "../../core/hooks";

const TLDS = [
  "com", "br", "net", "org", "io", "so", "co", "dev", "app", "ai", "gov", "edu", "info", "biz", "online", "site",
  "store", "tech", "xyz", "cloud", "page", "link", "live", "news", "blog", "design", "studio",
];
const WEB = String.raw`https?:\/\/[^\s<>\x60]+`;
const LABEL = String.raw`[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?`;
const EMAIL = String.raw`[A-Za-z0-9._%+-]+@${LABEL}(?:\.${LABEL})*\.[A-Za-z]{2,}`;
// A bare domain counts only at the start or after white space, "(" or "<".
const BARE = String.raw`(?<=^|[\s(<])(?:${LABEL}\.)+(?:${TLDS.join("|")})(?![A-Za-z0-9])(?:\/[^\s<>\x60]*)?`;

/** Web addresses, e-mail addresses and bare domains, tried in that order at each position. */
export const LINK_SOURCE = `${WEB}|${EMAIL}|${BARE}`;
export const linkifyPattern = () => new RegExp(LINK_SOURCE, "g");

const whole = (source: string) => new RegExp(`^(?:${source})$`);
const WEB_WHOLE = whole(WEB);
const EMAIL_WHOLE = whole(EMAIL);
const BARE_WHOLE = whole(BARE);

export const hasHttpScheme = (text: string) => WEB_WHOLE.test(text);
export const isEmailText = (text: string) => EMAIL_WHOLE.test(text);
export const isBareDomain = (text: string) => BARE_WHOLE.test(text);

export function toLinkHref(text: string): string {
  if (hasHttpScheme(text)) return text;
  if (isEmailText(text)) return `mailto:${text}`;
  return `https://${text}`;
}

/** The address a link may point at: e-mails to the mail handler, anything else only when safe, else "#". */
export function safeHref(address: string): string {
  if (isEmailText(address)) return `mailto:${address}`;
  return normalizeUrl(hasHttpScheme(address) || isBareDomain(address) ? toLinkHref(address) : address) ?? "#";
}
