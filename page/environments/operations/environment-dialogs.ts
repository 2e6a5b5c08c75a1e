// Opening "Cadastrar pasta ou ambiente" from anywhere: the sidebar, a
// folder's "Adicionar ambiente", a refused delete. The request lives outside
// the frame, so a new render of the frame keeps the dialog as it was.
import { createStore, useStore } from "zustand";
import type { CreationProgress } from "./create-environment";

export interface CreationRequest {
  folderId?: number | null;
  replaceEnvironmentId?: number;
  /** What an interrupted "Cadastrar" already made (the environment, its first columns). */
  progress?: CreationProgress;
}

const creation = createStore<{ current: CreationRequest | null }>()(() => ({ current: null }));

export function openEnvironmentCreation(request: CreationRequest = {}): void {
  creation.setState({ current: request });
}

export function closeEnvironmentCreation(): void {
  creation.setState({ current: null });
}

/** Keeps the open dialog's progress with its request, so a new render of the frame cannot forget it. */
export function rememberCreationProgress(progress: CreationProgress): void {
  const { current } = creation.getState();
  if (current) creation.setState({ current: { ...current, progress } });
}

export function useCreationRequest(): CreationRequest | null {
  return useStore(creation, (state) => state.current);
}
