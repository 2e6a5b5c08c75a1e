import { hasShellBridge } from "../../desktop-bridge";

export const BANNER_DISMISSED_KEY = "vorn:desktop-banner-dismissed";
const HIDDEN_FOR_MS = 30 * 24 * 60 * 60 * 1000;
const PROBE_URL = "http://127.0.0.1:49200/ping";
const PROBE_TIMEOUT_MS = 300;
const MOBILE = /iPhone|iPad|iPod|Android/i;

function dismissedAt(): number | null {
  try {
    const stored = Number(window.localStorage.getItem(BANNER_DISMISSED_KEY));
    return Number.isFinite(stored) && stored > 0 ? stored : null;
  } catch {
    return null;
  }
}

/** Whether the banner may be offered at all: a browser on a computer, not dismissed in the last 30 days. */
export function bannerAllowed(now: number, userAgent: string): boolean {
  if (hasShellBridge() || MOBILE.test(userAgent)) return false;
  const at = dismissedAt();
  return at === null || now - at >= HIDDEN_FOR_MS;
}

export function dismissBanner(now: number): void {
  try {
    window.localStorage.setItem(BANNER_DISMISSED_KEY, String(now));
  } catch {
    // a full or blocked storage only means the banner may come back
  }
}

/** True when the desktop application answers on this computer; any answer counts. */
export async function desktopAppRunning(): Promise<boolean> {
  try {
    await fetch(PROBE_URL, { mode: "no-cors", cache: "no-store", signal: AbortSignal.timeout(PROBE_TIMEOUT_MS) });
    return true;
  } catch {
    return false;
  }
}
