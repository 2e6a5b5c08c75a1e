import { settings } from "../config";

const CONTROL_CHARACTERS = /[\t\n\r]/g;

/**
 * The same-site path of a text, or null. Only a path with exactly one leading
 * "/" is kept: "//host" and "/\host" would leave the site when assigned to the
 * location.
 */
export function sanitizeInternalPath(text: string | null | undefined): string | null {
  if (!text) return null;
  const cleaned = text.replace(CONTROL_CHARACTERS, "").trim();
  if (!cleaned.startsWith("/")) return null;
  const second = cleaned.charAt(1);
  if (second === "/" || second === "\\") return null;
  return cleaned;
}

// Built into the page for when the public-origin setting is not a valid URL.
const BUILT_IN_PUBLIC_HOST = "127.0.0.1:8787";
// The embedded page's origin inside the shell is app://localhost.
const SHELL_PAGE_HOST = "localhost";
const LOOPBACK_HOSTS = /^(?:localhost|127\.0\.0\.1|0\.0\.0\.0)(?::\d+)?$/;

function hostOf(origin: string): string {
  try {
    return new URL(origin).host.toLowerCase();
  } catch {
    return BUILT_IN_PUBLIC_HOST;
  }
}

/** The host (with port) of the public web-app origin. */
export const publicWebAppHost = hostOf(settings.publicOrigin);

/** True when a host (with any port) serves this page. */
export function isAppHost(host: string): boolean {
  const lower = host.toLowerCase();
  return lower === publicWebAppHost || lower === SHELL_PAGE_HOST || LOOPBACK_HOSTS.test(lower);
}

/** The in-app path an address stands for: a share link or an address of the page itself. */
export function toInAppPath(url: URL): string | null {
  if (url.protocol !== "http:" && url.protocol !== "https:") return null;
  if (url.pathname === "/open") return sanitizeInternalPath(url.searchParams.get("to"));
  if (isAppHost(url.host)) return sanitizeInternalPath(url.pathname + url.search + url.hash);
  return null;
}

/** The scheme and host of the desktop program's deep links. */
export const DEEP_LINK_BASE = "vorn://app";

/** The deep link that opens an in-app path in the desktop program. */
export function deepLinkFor(path: string): string {
  return DEEP_LINK_BASE + path;
}
