// Opening "Cadastrar pasta ou ambiente" from anywhere: the sidebar, a
// folder's "Adicionar ambiente", a refused delete. The request lives outside
// the frame, so a new render of the frame keeps the dialog as it was.
import { useSyncExternalStore } from "react";

import type { CreationProgress } from "./create-environment";

export interface CreationRequest {
  folderId?: number | null;
  replaceEnvironmentId?: number;
  /** What an interrupted "Cadastrar" already made (the environment, its first columns). */
  progress?: CreationProgress;
}

let current: CreationRequest | null = null;
const listeners = new Set<() => void>();

function set(request: CreationRequest | null): void {
  current = request;
  for (const listener of listeners) listener();
}

export function openEnvironmentCreation(request: CreationRequest = {}): void {
  set(request);
}

export function closeEnvironmentCreation(): void {
  set(null);
}

/** Keeps the open dialog's progress with its request, so a new render of the frame cannot forget it. */
export function rememberCreationProgress(progress: CreationProgress): void {
  if (current) set({ ...current, progress });
}

export function useCreationRequest(): CreationRequest | null {
  return useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    () => current,
  );
}
