import { getLocalJson, getSessionJson, removeLocalItem, removeSessionItem, setLocalItem, setSessionItem } from "../core/api";
import { parseEnterprise, type Enterprise } from "./types";

export const SELECTED_ENTERPRISE_KEY = "selectedEnterprise";
// The last window's company, shared by the browser's windows (and emptied with the rest at sign-out).
const LAST_WINDOW_ENTERPRISE_KEY = "lastWindowEnterprise";

/** The tab's stored company; missing or unreadable text counts as none. */
export function readSelectedEnterprise(): Enterprise | null {
  return parseEnterprise(getSessionJson(SELECTED_ENTERPRISE_KEY));
}

export function storeSelectedEnterprise(company: Enterprise): void {
  const text = JSON.stringify(company);
  setSessionItem(SELECTED_ENTERPRISE_KEY, text);
  setLocalItem(LAST_WINDOW_ENTERPRISE_KEY, text);
}

export function clearSelectedEnterprise(): void {
  removeSessionItem(SELECTED_ENTERPRISE_KEY);
  removeLocalItem(LAST_WINDOW_ENTERPRISE_KEY);
}

/** The company the browser's last window had open, if any. */
function lastWindowEnterprise(): Enterprise | null {
  return parseEnterprise(getLocalJson(LAST_WINDOW_ENTERPRISE_KEY));
}

/** The company the tab, else the browser's last window, had open: what opens when the service cannot be asked. */
export function keptEnterprise(): Enterprise | null {
  return readSelectedEnterprise() ?? lastWindowEnterprise();
}

/**
 * A new window (the desktop app's next launch, a new tab) holds no company of its own: when its address
 * names the one the last window had open, the tab takes that one, so it starts from the local data as a
 * reloaded tab does instead of waiting for the service to look the company up. The service's answers then
 * refresh or refuse it as they do a reloaded tab's.
 */
export function adoptLastWindowEnterprise(pathname: string): void {
  if (readSelectedEnterprise()) return;
  const named = companyUuidInPath(pathname);
  const last = named ? lastWindowEnterprise() : null;
  if (last && last.uuid === named) setSessionItem(SELECTED_ENTERPRISE_KEY, JSON.stringify(last));
}

const COMPANY_IN_PATH = /^\/c\/([^/?#]+)/;

/** The company uuid an address names, if any. */
export function companyUuidInPath(path: string): string | null {
  const match = COMPANY_IN_PATH.exec(path);
  if (!match?.[1]) return null;
  try {
    return decodeURIComponent(match[1]);
  } catch {
    return match[1];
  }
}
