// Opening the move dialog from any view that shows a card (task details, tiles,
// rows). The open request lives outside the frame, so a new render of the
// frame keeps the dialog as it was.
import { onWindowEvent } from "../../core/events";
import { createStore, useStore } from "zustand";

export interface MoveCardRequest {
  task: Record<string, unknown>;
  parentCardId?: number | null;
  currentEnvironmentOnly?: boolean;
}

const open = createStore<{ current: MoveCardRequest | null }>()(() => ({ current: null }));

export function openMoveCard(request: MoveCardRequest): void {
  open.setState({ current: request });
}

export function closeMoveCard(): void {
  open.setState({ current: null });
}

// Views of other features (and tests driving the page) may ask through a window event.
if (typeof window !== "undefined") {
  onWindowEvent("vorn:open-move-card", (detail) => {
    if (detail?.task) openMoveCard(detail);
  });
}

export function useMoveCardRequest(): MoveCardRequest | null {
  return useStore(open, (state) => state.current);
}
