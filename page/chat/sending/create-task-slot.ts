import { useSyncExternalStore } from "react";
import type { OpenCreateTask } from "./useMessageSending";

// The card creation dialog belongs to cards, which sit above chat in the
// layering: cards registers its opener here, and "Criar tarefa" works only
// while one is registered.
let opener: OpenCreateTask | null = null;
const listeners = new Set<() => void>();

export function registerCreateTaskFromMessage(open: OpenCreateTask): () => void {
  opener = open;
  for (const listener of listeners) listener();
  return () => {
    if (opener !== open) return;
    opener = null;
    for (const listener of listeners) listener();
  };
}

const subscribe = (listener: () => void) => {
  listeners.add(listener);
  return () => listeners.delete(listener);
};

export function useCreateTaskOpener(): OpenCreateTask | null {
  return useSyncExternalStore(subscribe, () => opener);
}
