import { settings } from "../config";

// The desktop bridge tells whether the page runs inside the shell; the entry
// module hands its check over so that links need not import the bridge.
let runsInShell: () => boolean = () => false;

export function setShellCheck(check: () => boolean): void {
  runsInShell = check;
}

/** The origin of links that leave the page: the public web app inside the shell, else this page's own. */
export function getPublicOrigin(): string {
  if (typeof window === "undefined" || runsInShell()) return settings.publicOrigin;
  return window.location.origin;
}

const HAS_SCHEME = /^[a-z][a-z0-9+.-]*:\/\//i;

/** The absolute address of an in-app path (or of another address's path) on the public origin. */
export function absoluteAppUrl(value?: string | null): string {
  const origin = getPublicOrigin();
  if (!value) return origin;
  if (HAS_SCHEME.test(value)) {
    try {
      const url = new URL(value);
      if (url.origin === origin) return value;
      return origin + url.pathname + url.search + url.hash;
    } catch {
      return value;
    }
  }
  return origin + (value.startsWith("/") ? value : `/${value}`);
}

/** The share link of an in-app path: /open with the path in `to`. */
export function buildShareLink(path: string): string {
  return `${getPublicOrigin()}/open?to=${encodeURIComponent(path)}`;
}

export function environmentShareLink(company: string, environment: string): string {
  return buildShareLink(`/c/${company}/e/${environment}/k`);
}

export function folderShareLink(company: string, folder: string | number): string {
  return buildShareLink(`/c/${company}/f/${folder}`);
}

export function chatShareLink(company: string, chat: string | number): string {
  return buildShareLink(`/c/${company}/chat/${chat}/messages`);
}

export function noteShareLink(company: string, note: string | number, status?: string | null): string {
  return buildShareLink(`/c/${company}/notes?note=${note}${status ? `&status=${status}` : ""}`);
}

export function memberShareLink(company: string, user: string | number): string {
  return buildShareLink(`/c/${company}/member/${user}`);
}

/** The link of where the tab is: its path and query string. */
export function currentLocationShareLink(): string {
  return buildShareLink(window.location.pathname + window.location.search);
}

/** The share path of a view: list and calendar keep their query; a chart view is shared as the board. */
export function viewSharePath(path: string, query: string): string {
  if (/\/(?:list|calendar)$/.test(path)) return path + query;
  return path.replace(/\/(?:graphics|k)$/, "/k");
}

export function currentViewShareLink(): string {
  return buildShareLink(viewSharePath(window.location.pathname, window.location.search));
}
