// Which environments (and whether private tasks) the personal calendar shows,
// per company on this device. Every instance on the page shares one cached
// value per storage key and hears every write; hiding asks the service nothing.
import { useCallback, useSyncExternalStore } from "react";

export interface CalendarVisibility {
  privateDisabled: boolean;
  /** Hidden but still listed in "Meus calendários". */
  disabledEnvIds: string[];
  /** Taken off the list, hidden too. */
  removedEnvIds: string[];
}

const NOTHING_HIDDEN: CalendarVisibility = { privateDisabled: false, disabledEnvIds: [], removedEnvIds: [] };

export const visibilityKey = (companyId: number | string | null | undefined) => `vorn:calendar-visibility:${companyId ?? "none"}`;

const ids = (value: unknown): string[] => (Array.isArray(value) ? value.filter((v) => typeof v === "string" || typeof v === "number").map(String) : []);

/** The stored choice; missing or unreadable storage is nothing hidden. */
export function readVisibility(raw: string | null): CalendarVisibility {
  if (!raw) return NOTHING_HIDDEN;
  try {
    const value = JSON.parse(raw) as Record<string, unknown>;
    if (!value || typeof value !== "object") return NOTHING_HIDDEN;
    return { privateDisabled: value.privateDisabled === true, disabledEnvIds: ids(value.disabledEnvIds), removedEnvIds: ids(value.removedEnvIds) };
  } catch {
    return NOTHING_HIDDEN;
  }
}

const cache = new Map<string, CalendarVisibility>();
const listeners = new Map<string, Set<() => void>>();

function current(key: string): CalendarVisibility {
  let value = cache.get(key);
  if (!value) {
    let raw: string | null = null;
    try {
      raw = localStorage.getItem(key);
    } catch {
      raw = null;
    }
    value = readVisibility(raw);
    cache.set(key, value);
  }
  return value;
}

function write(key: string, change: (value: CalendarVisibility) => CalendarVisibility): void {
  const next = change(current(key));
  cache.set(key, next);
  try {
    localStorage.setItem(key, JSON.stringify(next));
  } catch {
    // the choice still holds for this page
  }
  for (const listener of listeners.get(key) ?? []) listener();
}

const without = (list: string[], remove: readonly string[]) => list.filter((id) => !remove.includes(id));
const withAll = (list: string[], add: readonly string[]) => [...list, ...add.filter((id) => !list.includes(id))];

/** The writes, as pure changes of the stored value. */
export const visibilityChanges = {
  togglePrivate: (v: CalendarVisibility): CalendarVisibility => ({ ...v, privateDisabled: !v.privateDisabled }),
  toggleEnv: (id: string) => (v: CalendarVisibility): CalendarVisibility => ({ ...v, disabledEnvIds: v.disabledEnvIds.includes(id) ? without(v.disabledEnvIds, [id]) : withAll(v.disabledEnvIds, [id]) }),
  setEnvsEnabled: (list: readonly string[], enabled: boolean) => (v: CalendarVisibility): CalendarVisibility => ({ ...v, disabledEnvIds: enabled ? without(v.disabledEnvIds, list) : withAll(v.disabledEnvIds, list) }),
  removeEnv: (id: string) => (v: CalendarVisibility): CalendarVisibility => ({ ...v, removedEnvIds: withAll(v.removedEnvIds, [id]) }),
  restoreEnv: (id: string) => (v: CalendarVisibility): CalendarVisibility => ({ ...v, removedEnvIds: without(v.removedEnvIds, [id]), disabledEnvIds: without(v.disabledEnvIds, [id]) }),
};

/** Whether an entry shows: private ones by the private switch, others by their environment (none: shown). */
export function isShown(v: CalendarVisibility, entry: { private: boolean; environmentId: number | string | null | undefined }): boolean {
  if (entry.private) return !v.privateDisabled;
  if (entry.environmentId === null || entry.environmentId === undefined) return true;
  const id = String(entry.environmentId);
  return !v.disabledEnvIds.includes(id) && !v.removedEnvIds.includes(id);
}

export function useCalendarVisibility(companyId: number | string | null | undefined) {
  const key = visibilityKey(companyId);
  const subscribe = useCallback(
    (listener: () => void) => {
      const set = listeners.get(key) ?? new Set();
      set.add(listener);
      listeners.set(key, set);
      return () => set.delete(listener);
    },
    [key],
  );
  const value = useSyncExternalStore(subscribe, () => current(key), () => current(key));
  return {
    value,
    isPrivateEnabled: !value.privateDisabled,
    isEnvEnabled: (id: number | string) => !value.disabledEnvIds.includes(String(id)) && !value.removedEnvIds.includes(String(id)),
    isEnvRemoved: (id: number | string) => value.removedEnvIds.includes(String(id)),
    togglePrivate: () => write(key, visibilityChanges.togglePrivate),
    toggleEnv: (id: number | string) => write(key, visibilityChanges.toggleEnv(String(id))),
    setEnvsEnabled: (list: readonly (number | string)[], enabled: boolean) => write(key, visibilityChanges.setEnvsEnabled(list.map(String), enabled)),
    removeEnv: (id: number | string) => write(key, visibilityChanges.removeEnv(String(id))),
    restoreEnv: (id: number | string) => write(key, visibilityChanges.restoreEnv(String(id))),
  };
}
