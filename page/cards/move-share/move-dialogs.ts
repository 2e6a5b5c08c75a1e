// Opening the move dialog from any view that shows a card (task details, tiles, rows).
export const OPEN_MOVE_CARD_EVENT = "vorn:open-move-card";

export interface MoveCardRequest {
  task: Record<string, unknown>;
  parentCardId?: number | null;
  currentEnvironmentOnly?: boolean;
}

export function openMoveCard(request: MoveCardRequest): void {
  window.dispatchEvent(new CustomEvent<MoveCardRequest>(OPEN_MOVE_CARD_EVENT, { detail: request }));
}
