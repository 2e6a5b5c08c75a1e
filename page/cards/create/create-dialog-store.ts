// Who wants the creation dialog open: the frame's Ctrl+N, page headers and
// other views open it through here; one host shows it.
import { useSyncExternalStore } from "react";
import type { CreateTaskModalProps } from "./CreateTaskModal";

export type CreateDialogRequest = Omit<CreateTaskModalProps, "isOpen" | "onClose">;

let current: CreateDialogRequest | null = null;
const listeners = new Set<() => void>();

function emit() {
  for (const listener of listeners) listener();
}

export function openCreateTaskDialog(request: CreateDialogRequest = {}): void {
  current = request;
  emit();
}

export function closeCreateTaskDialog(): void {
  current = null;
  emit();
}

const subscribe = (listener: () => void) => {
  listeners.add(listener);
  return () => listeners.delete(listener);
};

export function useCreateDialogRequest(): CreateDialogRequest | null {
  return useSyncExternalStore(subscribe, () => current);
}
