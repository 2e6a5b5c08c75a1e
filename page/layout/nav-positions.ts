import { getLocalItem, setLocalItem } from "../core/api";
import { sanitizeInternalPath } from "../core/links";

export const NAV_POSITION_KEY = "vorn:lastPosition:v1";

interface NavPositionStore {
  lastChatId?: Record<string, string>;
  scroll?: Record<string, number>;
  data?: Record<string, unknown>;
}

function readStore(): NavPositionStore {
  const text = getLocalItem(NAV_POSITION_KEY);
  if (!text) return {};
  try {
    const value: unknown = JSON.parse(text);
    return value !== null && typeof value === "object" && !Array.isArray(value) ? (value as NavPositionStore) : {};
  } catch {
    return {};
  }
}

/** Reads the whole store, changes one entry and writes it back. */
function updateStore(change: (store: NavPositionStore) => void): void {
  const store = readStore();
  change(store);
  setLocalItem(NAV_POSITION_KEY, JSON.stringify(store));
}

function mapOf<T>(value: unknown): Record<string, T> {
  return value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Record<string, T>) : {};
}

export function getLastChatId(companyUuid: string | null | undefined): string | null {
  if (!companyUuid) return null;
  const id = mapOf<unknown>(readStore().lastChatId)[companyUuid];
  return typeof id === "string" || typeof id === "number" ? String(id) : null;
}

export function setLastChatId(companyUuid: string | null | undefined, chatId: string | number | null | undefined): void {
  if (!companyUuid || chatId === null || chatId === undefined || chatId === "") return;
  updateStore((store) => {
    store.lastChatId = { ...mapOf<string>(store.lastChatId), [companyUuid]: String(chatId) };
  });
}

/** Forgets the company's last chat only when it is still that chat. */
export function clearLastChatId(companyUuid: string | null | undefined, chatId: string | number | null | undefined): void {
  if (!companyUuid || chatId === null || chatId === undefined) return;
  if (getLastChatId(companyUuid) !== String(chatId)) return;
  updateStore((store) => {
    const chats = { ...mapOf<string>(store.lastChatId) };
    delete chats[companyUuid];
    store.lastChatId = chats;
  });
}

export function getScrollPosition(key: string): number | null {
  const value = mapOf<unknown>(readStore().scroll)[key];
  return typeof value === "number" && Number.isFinite(value) ? value : null;
}

export function setScrollPosition(key: string, top: number): void {
  updateStore((store) => {
    store.scroll = { ...mapOf<number>(store.scroll), [key]: top };
  });
}

export function getNavValue(key: string): unknown {
  return mapOf<unknown>(readStore().data)[key];
}

export function setNavValue(key: string, value: unknown): void {
  updateStore((store) => {
    store.data = { ...mapOf<unknown>(store.data), [key]: value };
  });
}

export function removeNavValue(key: string): void {
  const data = mapOf<unknown>(readStore().data);
  if (!(key in data)) return;
  updateStore((store) => {
    const next = { ...mapOf<unknown>(store.data) };
    delete next[key];
    store.data = next;
  });
}

export function getStoredSearch(key: string): string {
  const value = getNavValue(`search:${key}`);
  return typeof value === "string" ? value : "";
}

export function setStoredSearch(key: string, text: string | null | undefined): void {
  setNavValue(`search:${key}`, text ?? "");
}

const TASK_ROUTE = /\/t\/[^/?#]+\/(?:k|card)(?:\?|$)|[?&]task_id=/;

/** Task addresses are never remembered as a place to return to. */
export function isTaskRoute(route: string): boolean {
  return TASK_ROUTE.test(route);
}

/**
 * The company's last environment or folder address. What storage holds is
 * outside input: only an in-app path of that company is handed back.
 */
export function getLastAccess(companyUuid: string | null | undefined): string | null {
  if (!companyUuid) return null;
  const stored = getNavValue(`lastaccess:${companyUuid}`);
  if (typeof stored !== "string") return null;
  const path = sanitizeInternalPath(stored);
  if (!path || isTaskRoute(path) || !path.startsWith(`/c/${companyUuid}/`)) return null;
  return path;
}

export function setLastAccess(companyUuid: string | null | undefined, route: string): void {
  if (!companyUuid || isTaskRoute(route) || !sanitizeInternalPath(route)) return;
  setNavValue(`lastaccess:${companyUuid}`, route);
}

/** Drops the last access when it points into the given segment (such as /e/{uuid} or /f/{id}). */
export function clearLastAccess(companyUuid: string | null | undefined, segment: string): void {
  if (!companyUuid || !segment) return;
  const key = `lastaccess:${companyUuid}`;
  const stored = getNavValue(key);
  if (typeof stored !== "string") return;
  const path = stored.split("?")[0] ?? "";
  if (path.endsWith(segment) || path.includes(`${segment}/`)) removeNavValue(key);
}
