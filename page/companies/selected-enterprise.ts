import { getSessionJson, removeSessionItem, setSessionItem } from "../core/api";
import { parseEnterprise, type Enterprise } from "./types";

export const SELECTED_ENTERPRISE_KEY = "selectedEnterprise";

/** The tab's stored company; missing or unreadable text counts as none. */
export function readSelectedEnterprise(): Enterprise | null {
  return parseEnterprise(getSessionJson(SELECTED_ENTERPRISE_KEY));
}

export function storeSelectedEnterprise(company: Enterprise): void {
  setSessionItem(SELECTED_ENTERPRISE_KEY, JSON.stringify(company));
}

export function clearSelectedEnterprise(): void {
  removeSessionItem(SELECTED_ENTERPRISE_KEY);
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
