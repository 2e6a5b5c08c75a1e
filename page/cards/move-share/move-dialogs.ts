// Opening the move dialog from any view that shows a card (task details, tiles,
// rows). The open request lives outside the frame, so a new render of the
// frame keeps the dialog as it was.
import { onWindowEvent } from "../../core/events";
import { useSyncExternalStore } from "react";

export interface MoveCardRequest {
  task: Record<string, unknown>;
  parentCardId?: number | null;
  currentEnvironmentOnly?: boolean;
}

let current: MoveCardRequest | null = null;
const listeners = new Set<() => void>();

function set(request: MoveCardRequest | null): void {
  current = request;
  for (const listener of listeners) listener();
}

export function openMoveCard(request: MoveCardRequest): void {
  set(request);
}

export function closeMoveCard(): void {
  set(null);
}

// Views of other features (and tests driving the page) may ask through a window event.
if (typeof window !== "undefined") {
  onWindowEvent("vorn:open-move-card", (detail) => {
    if (detail?.task) openMoveCard(detail);
  });
}

export function useMoveCardRequest(): MoveCardRequest | null {
  return useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    () => current,
  );
}
