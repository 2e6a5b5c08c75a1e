/** Edits typed into a note while the service was still creating it, by the note's clientId. */
export interface PendingEdits {
  title: string;
  info: string;
  content: string;
  titleDirty: boolean;
  descDirty: boolean;
}

const pending = new Map<string, PendingEdits>();

export const keepPendingEdits = (clientId: string, edits: PendingEdits) => void pending.set(clientId, edits);

/** Takes the edits out of the store (they are handed over once). */
export function takePendingEdits(clientId: string | undefined): PendingEdits | undefined {
  if (!clientId) return undefined;
  const edits = pending.get(clientId);
  pending.delete(clientId);
  return edits;
}
