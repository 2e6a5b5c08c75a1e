// The grid's state lives here, outside the component tree: a write of an
// identical value changes nothing, and subscribers hear once per microtask
// (a batch of writes once at its end), so a drag over many cells or a paste
// costs one render of what reads the store.
import { useCallback, useRef, useSyncExternalStore } from "react";
import { initialGridState, type GridState } from "./grid-types";

export interface GridStore {
  get: () => GridState;
  set: <K extends keyof GridState>(key: K, value: GridState[K] | ((now: GridState[K]) => GridState[K])) => void;
  /** Runs `work` and notifies once, after it. */
  batch: (work: () => void) => void;
  subscribe: (listener: () => void) => () => void;
}

export function createGridStore(initial: Partial<GridState> = {}): GridStore {
  let state = initialGridState(initial);
  const listeners = new Set<() => void>();
  let depth = 0;
  let dirty = false;
  let queued = false;

  const flush = () => {
    queued = false;
    if (!dirty || depth > 0) return;
    dirty = false;
    for (const listener of [...listeners]) listener();
  };
  const schedule = () => {
    dirty = true;
    if (queued || depth > 0) return;
    queued = true;
    queueMicrotask(flush);
  };

  return {
    get: () => state,
    set(key, value) {
      const now = state[key];
      const next = typeof value === "function" ? (value as (v: typeof now) => typeof now)(now) : value;
      if (Object.is(next, now)) return;
      state = { ...state, [key]: next };
      schedule();
    },
    batch(work) {
      depth++;
      try {
        work();
      } finally {
        depth--;
        if (depth === 0 && dirty) {
          queued = false;
          schedule();
        }
      }
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

/** One slice of the store; the component renders again only when the slice changes (by `equal`). */
export function useGridSelector<T>(store: GridStore, select: (state: GridState) => T, equal: (a: T, b: T) => boolean = Object.is): T {
  const last = useRef<{ value: T } | null>(null);
  const read = useCallback(() => {
    const value = select(store.get());
    if (last.current && equal(last.current.value, value)) return last.current.value;
    last.current = { value };
    return value;
    // the selector is read fresh on each render through the closure below
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [store, select]);
  return useSyncExternalStore(store.subscribe, read, read);
}
