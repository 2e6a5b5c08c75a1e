import { sanitizeInternalPath } from "../core/links";
import { hasShellBridge, invokeShell, isDesktop } from "./desktop-bridge";

export const DEEP_LINK_EVENT = "deep-link://new-url";
const LOOKUP_TRIES = 5;
const LOOKUP_INTERVAL_MS = 100;

/**
 * The in-app path of a deep link: its path, checked as a same-site path, and
 * its query; the scheme, host and fragment play no part.
 */
export function deepLinkPath(raw: unknown): string | null {
  if (typeof raw !== "string") return null;
  let url: URL;
  try {
    url = new URL(raw);
  } catch {
    return null;
  }
  const path = sanitizeInternalPath(url.pathname);
  return path === null ? null : path + url.search;
}

/** The first URL of a deep-link payload (a list of URL texts), as a path. */
export function firstDeepLinkPath(payload: unknown): string | null {
  if (!Array.isArray(payload) || payload.length === 0) return null;
  return deepLinkPath(payload[0]);
}

let delivered = false;
let lookup: Promise<string | null> | null = null;
// The shell's "current" link is the latest one it received, a later launch's
// included; those already reached the page as events and must not open again
// (a Google callback opened twice spends its code twice).
const opened = new Set<string>();

/** Records a link handed over by a later launch, so the start-link lookup never replays it. */
export function noteDeepLinkOpened(payload: unknown): void {
  if (Array.isArray(payload) && typeof payload[0] === "string") opened.add(payload[0]);
}

function pause(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

async function lookUpStartLink(): Promise<string | null> {
  if (!isDesktop()) return null;
  try {
    for (let attempt = 1; attempt <= LOOKUP_TRIES; attempt += 1) {
      const urls = await invokeShell<unknown>("plugin:deep-link|get_current");
      if (Array.isArray(urls) && opened.has(urls[0] as string)) return null;
      const path = firstDeepLinkPath(urls);
      if (path !== null) return path;
      if (attempt < LOOKUP_TRIES) await pause(LOOKUP_INTERVAL_MS);
    }
  } catch {
    return null;
  }
  return null;
}

/**
 * The in-app path of the deep link the program was started with, at most once
 * per page load; callers that arrive while the lookup runs share it.
 */
export function takePendingDeepLink(): Promise<string | null> {
  if (delivered) return Promise.resolve(null);
  if (!lookup) {
    lookup = lookUpStartLink().then((path) => {
      if (path !== null) delivered = true;
      else lookup = null;
      return path;
    });
  }
  return lookup;
}

/** Brings the main window forward; the table may refuse these, which is fine. */
export async function bringWindowForward(): Promise<void> {
  if (!hasShellBridge()) return;
  await invokeShell("plugin:window|show", { label: "main" }).catch(() => undefined);
  await invokeShell("plugin:window|set_focus", { label: "main" }).catch(() => undefined);
}
