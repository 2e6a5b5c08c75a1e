// Per-tab pause flags of the environments' default filters. The flag lives in
// session storage (so each tab pauses on its own and a reload keeps it); a
// small map in front of storage spares the views a storage read per render.
import { getSessionItem, removeSessionItem, setSessionItem } from "../api/storage";

const PAUSED_PREFIX = "env-filter-main-paused:";
/** Flags kept in memory; older ones are read from storage again when needed. */
export const PAUSED_CACHE_LIMIT = 200;

type Listener = () => void;
const listeners = new Set<Listener>();
const cache = new Map<string, boolean>();

const cacheKey = (environmentId: string | number, view: string) => `${environmentId}::${view}`;
const storageKey = (environmentId: string | number, view: string) => `${PAUSED_PREFIX}${environmentId}:${view}`;

function remember(key: string, paused: boolean): void {
  cache.delete(key);
  if (cache.size >= PAUSED_CACHE_LIMIT) {
    const oldest = cache.keys().next().value;
    if (oldest !== undefined) cache.delete(oldest);
  }
  cache.set(key, paused);
}

function notify(): void {
  for (const listener of listeners) listener();
}

/** Views showing a default filter listen here to follow pauses of any tab view. */
export function onPausedMainFiltersChange(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Whether this tab paused the default filter of the environment's view; no environment reads as applied. */
export function isMainFilterPaused(environmentId: string | number | null | undefined, view: string): boolean {
  if (environmentId === null || environmentId === undefined || environmentId === "") return false;
  const key = cacheKey(environmentId, view);
  const known = cache.get(key);
  if (known !== undefined) return known;
  const paused = getSessionItem(storageKey(environmentId, view)) === "1";
  remember(key, paused);
  return paused;
}

export function setMainFilterPaused(environmentId: string | number, view: string, paused: boolean): void {
  const key = cacheKey(environmentId, view);
  if (cache.get(key) === paused) return;
  remember(key, paused);
  if (paused) setSessionItem(storageKey(environmentId, view), "1");
  else removeSessionItem(storageKey(environmentId, view));
  notify();
}

/** Lifts every paused default filter, so a new sign-in starts with all of them active. */
export function clearPausedMainFilters(): void {
  try {
    const keys: string[] = [];
    for (let index = 0; index < window.sessionStorage.length; index++) {
      const key = window.sessionStorage.key(index);
      if (key?.startsWith(PAUSED_PREFIX)) keys.push(key);
    }
    for (const key of keys) window.sessionStorage.removeItem(key);
  } catch {
    // Storage unavailable: nothing was paused there.
  }
  cache.clear();
  notify();
}

