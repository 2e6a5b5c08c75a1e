// The last tab shown for each card, so a card opens again where the user
// left it: kept in local storage for the 50 cards seen last, for 30 days.
export const LAST_TAB_KEY = "vorn:card:last-tab";
const MAX_CARDS = 50;
const MAX_AGE_MS = 2_592_000_000;

interface Remembered {
  tab: string;
  at: number;
}

export interface TabMemoryStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

function parse(text: string | null): Record<string, Remembered> {
  if (!text) return {};
  try {
    const value: unknown = JSON.parse(text);
    if (value === null || typeof value !== "object" || Array.isArray(value)) return {};
    const out: Record<string, Remembered> = {};
    for (const [uuid, entry] of Object.entries(value as Record<string, unknown>)) {
      const e = entry as Partial<Remembered> | null;
      if (e && typeof e.tab === "string" && typeof e.at === "number") out[uuid] = { tab: e.tab, at: e.at };
    }
    return out;
  } catch {
    return {};
  }
}

export function createTabMemory(storage: () => TabMemoryStorage | undefined, now: () => number = Date.now) {
  let memory: Record<string, Remembered> | null = null;

  const load = () => {
    if (memory) return memory;
    try {
      memory = parse(storage()?.getItem(LAST_TAB_KEY) ?? null);
    } catch {
      memory = {};
    }
    return memory;
  };

  function rememberCardTab(uuid: string, tab: string): void {
    if (!uuid || !tab || uuid.startsWith("temp-")) return;
    const next = { ...load(), [uuid]: { tab, at: now() } };
    const entries = Object.entries(next);
    memory =
      entries.length > MAX_CARDS ? Object.fromEntries(entries.sort((a, b) => b[1].at - a[1].at).slice(0, MAX_CARDS)) : next;
    try {
      storage()?.setItem(LAST_TAB_KEY, JSON.stringify(memory));
    } catch {
      // a full or refused storage keeps the memory for this page load only
    }
  }

  function readCardTab(uuid: string): string | undefined {
    const entry = load()[uuid];
    if (!entry || now() - entry.at > MAX_AGE_MS) return undefined;
    return entry.tab;
  }

  return { rememberCardTab, readCardTab };
}

const pageStorage = () => (typeof window === "undefined" ? undefined : window.localStorage);

export const { rememberCardTab, readCardTab } = createTabMemory(pageStorage);
