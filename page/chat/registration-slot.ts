import { createStore, useStore } from "zustand";

/**
 * One value that a feature above chat lends it at start (a dialog, an opener):
 * the latest registration wins, its undo clears it only while it is still the
 * one held, and readers redraw on either.
 */
export function registrationSlot<T>() {
  const slot = createStore<{ current: T | null }>()(() => ({ current: null }));
  return {
    register(value: T): () => void {
      slot.setState({ current: value });
      return () => {
        if (slot.getState().current === value) slot.setState({ current: null });
      };
    },
    useValue(): T | null {
      return useStore(slot, (state) => state.current);
    },
  };
}
