import { useSyncExternalStore } from "react";

/**
 * One value that a feature above chat lends it at start (a dialog, an opener):
 * the latest registration wins, its undo clears it only while it is still the
 * one held, and readers redraw on either.
 */
export function registrationSlot<T>() {
  let current: T | null = null;
  const listeners = new Set<() => void>();
  const emit = () => {
    for (const listener of listeners) listener();
  };
  const subscribe = (listener: () => void) => {
    listeners.add(listener);
    return () => listeners.delete(listener);
  };
  return {
    register(value: T): () => void {
      current = value;
      emit();
      return () => {
        if (current !== value) return;
        current = null;
        emit();
      };
    },
    useValue(): T | null {
      return useSyncExternalStore(subscribe, () => current);
    },
  };
}
