import { useSyncExternalStore } from "react";
import type { OpenCreateTask } from "./useMessageSending";

/** What cards lends chat: its creation dialog and its task details. */
export interface MessageTasks {
  create: OpenCreateTask;
  open: (card: { uuid: string; title: string }) => void;
}

// Cards sit above chat in the layering: while its task details are mounted it
// registers here, and "Criar tarefa" and the linked-task chips work only then.
let current: MessageTasks | null = null;
const listeners = new Set<() => void>();

export function registerMessageTasks(tasks: MessageTasks): () => void {
  current = tasks;
  for (const listener of listeners) listener();
  return () => {
    if (current !== tasks) return;
    current = null;
    for (const listener of listeners) listener();
  };
}

const subscribe = (listener: () => void) => {
  listeners.add(listener);
  return () => listeners.delete(listener);
};

export function useMessageTasks(): MessageTasks | null {
  return useSyncExternalStore(subscribe, () => current);
}
