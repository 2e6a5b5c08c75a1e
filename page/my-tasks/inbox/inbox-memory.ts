// The inbox's filters kept in session storage while the page is closed.
import { getSessionJson, removeSessionItem, setSessionItem } from "../../core/api";
import type { InboxState } from "./inbox-filters";
import { inboxParsers } from "./inbox-filters";

/** The stored filters, only the inbox's own names with usable values. */
export function readInboxMemory(key: string): Partial<InboxState> | null {
  const stored = getSessionJson<Record<string, unknown>>(key);
  if (!stored || typeof stored !== "object" || Array.isArray(stored)) return null;
  const out: Record<string, string | string[]> = {};
  for (const name of Object.keys(inboxParsers)) {
    const value = stored[name];
    if (typeof value === "string") out[name] = value;
    else if (Array.isArray(value) && value.every((v) => typeof v === "string")) out[name] = value as string[];
  }
  return out as Partial<InboxState>;
}

export function writeInboxMemory(key: string, state: InboxState): void {
  setSessionItem(key, JSON.stringify(state));
}

export const forgetInboxMemory = removeSessionItem;
