// Opening the environment dialogs from anywhere: the sidebar, a folder's
// "Adicionar ambiente", a refused delete.
export const OPEN_CREATION_EVENT = "vorn:open-environment-creation";

export interface CreationRequest {
  folderId?: number | null;
  replaceEnvironmentId?: number;
}

export function openEnvironmentCreation(request: CreationRequest = {}): void {
  window.dispatchEvent(new CustomEvent<CreationRequest>(OPEN_CREATION_EVENT, { detail: request }));
}
