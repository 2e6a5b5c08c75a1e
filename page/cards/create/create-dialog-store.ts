// Who wants the creation dialog open: the frame's Ctrl+N, page headers and
// other views open it through here; one host shows it.
import { createStore, useStore } from "zustand";
import type { CreateTaskModalProps } from "./CreateTaskModal";

export type CreateDialogRequest = Omit<CreateTaskModalProps, "isOpen" | "onClose">;

const request = createStore<{ current: CreateDialogRequest | null }>()(() => ({ current: null }));

export function openCreateTaskDialog(next: CreateDialogRequest = {}): void {
  request.setState({ current: next });
}

export function closeCreateTaskDialog(): void {
  request.setState({ current: null });
}

export function useCreateDialogRequest(): CreateDialogRequest | null {
  return useStore(request, (state) => state.current);
}
