const PAUSED_PREFIX = "env-filter-main-paused:";

type Listener = () => void;
const listeners = new Set<Listener>();

/** Views that show a default filter listen here to learn that every pause was lifted. */
export function onPausedMainFiltersChange(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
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
  for (const listener of listeners) listener();
}
