// The outbox resources the page registers at start. The card and column
// senders belong to their features and are handed in by the root.
import type { OutboxEngine } from "./engine";
import type { ActionHandler, OutboxResource, PendingAction } from "./types";

export const CARD_PIVOT_REFUSAL = "Vínculo card ↔ coluna não recebe ação direta: mova o card.";
export const UPLOAD_QUEUE_NOT_READY = "Fila de upload ainda não está pronta para receber ações do motor.";

/** What the mounted upload queue offers the outbox: run one of its tasks by id. */
export interface UploadQueuePort {
  runTask(taskId: string): Promise<unknown>;
}

let uploadPort: UploadQueuePort | null = null;

/** Called by the upload queue provider when it mounts (port) and unmounts (null). */
export function setUploadQueuePort(port: UploadQueuePort | null): void {
  uploadPort = port;
}

export const uploadsHandler: ActionHandler = async (action: PendingAction) => {
  if (!uploadPort) throw new Error(UPLOAD_QUEUE_NOT_READY);
  return uploadPort.runTask(action.entityId);
};

export const cardPivotsHandler: ActionHandler = async () => {
  throw new Error(CARD_PIVOT_REFUSAL);
};

export interface StartupHandlers {
  cards?: { handler: ActionHandler; rollbackCache?: OutboxResource["rollbackCache"] };
  pipelines?: { handler: ActionHandler };
}

/** Registers, in order, cards, pipelines, cardPivots and uploads. Cards and columns only when their senders are given. */
export function registerStartupResources(engine: OutboxEngine, handlers: StartupHandlers = {}): void {
  if (handlers.cards) {
    engine.registerOutboxResource({
      name: "cards",
      table: "cards",
      syncResourceName: "cards",
      handler: handlers.cards.handler,
      ...(handlers.cards.rollbackCache ? { rollbackCache: handlers.cards.rollbackCache } : {}),
    });
  }
  if (handlers.pipelines) {
    engine.registerOutboxResource({
      name: "pipelines",
      table: "pipelines",
      syncResourceName: "pipelines",
      handler: handlers.pipelines.handler,
    });
  }
  engine.registerOutboxResource({
    name: "cardPivots",
    table: "cardPivots",
    syncResourceName: "card_pivots",
    handler: cardPivotsHandler,
  });
  engine.registerOutboxResource({ name: "uploads", handler: uploadsHandler });
}
