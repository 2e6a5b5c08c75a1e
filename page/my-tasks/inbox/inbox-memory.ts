// A personal view's filters kept in session storage while its page is closed
// (the inbox's and the calendar's, each under its own key and names).
import { useEffect, useRef } from "react";
import { getSessionJson, removeSessionItem, setSessionItem } from "../../core/api";
import { useAsRef } from "../../core/hooks";

type Stored = Record<string, string | string[]>;

/** The stored filters, only the view's own names with usable values. */
export function readFilterMemory(key: string, names: readonly string[]): Stored | null {
  const stored = getSessionJson<Record<string, unknown>>(key);
  if (!stored || typeof stored !== "object" || Array.isArray(stored)) return null;
  const out: Stored = {};
  for (const name of names) {
    const value = stored[name];
    if (typeof value === "string") out[name] = value;
    else if (Array.isArray(value) && value.every((v) => typeof v === "string")) out[name] = value as string[];
  }
  return out;
}

export function writeFilterMemory(key: string, state: object): void {
  setSessionItem(key, JSON.stringify(state));
}

/**
 * Once per visit, a clean address (none of the view's parameters) takes the
 * stored filters back; from then on every change is stored, and once more
 * when the page closes. `forget` (the reset) drops the entry and keeps the
 * next change from writing it back at once.
 */
export function useFilterMemory<S extends object>(options: { key: string; names: readonly string[]; isParam: (name: string) => boolean; state: S; apply: (stored: Stored) => void }) {
  const { key, names, isParam, state, apply } = options;
  const skipStore = useRef(false);
  const restored = useRef(false);
  const applyRef = useAsRef(apply);
  useEffect(() => {
    if (restored.current) return;
    restored.current = true;
    const clean = ![...new URLSearchParams(window.location.search).keys()].some(isParam);
    const stored = clean ? readFilterMemory(key, names) : null;
    if (stored) applyRef.current(stored);
  }, [key, names, isParam, applyRef]);
  const latest = useAsRef(state);
  useEffect(() => {
    if (skipStore.current) {
      skipStore.current = false;
      return;
    }
    writeFilterMemory(key, state);
  }, [state, key]);
  useEffect(
    () => () => {
      if (!skipStore.current) writeFilterMemory(key, latest.current);
    },
    [key, latest],
  );
  return {
    forget: () => {
      skipStore.current = true;
      removeSessionItem(key);
    },
  };
}
