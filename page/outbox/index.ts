import type { Feature } from "../core/boot/feature";
import { UploadQueueProvider } from "./uploads/queue/UploadQueueProvider";
import { ConnectionStateProvider } from "./ConnectionStateProvider";
export type {
  ActionHandler,
  ActionPayload,
  ActionType,
  EnqueueInput,
  OutboxEvent,
  OutboxOp,
  OutboxResource,
  PendingAction,
  QueueListener,
} from "./types";
export { OutboxEngine, RETRY_DELAYS_MS, type OutboxOptions } from "./engine";
export { SyncEngine, type ApplyCounters, type SyncEvent, type SyncResult, type SyncTransport } from "./sync";
export { parseSyncAnswer, type SyncPlan } from "./syncPlan";
export { ServerSeqTracker } from "./serverSeq";
export { SequenceClock } from "./clock";
export { NeedsConfirmation, StatusError, isNetworkKind, needsConfirmation } from "./errors";
export {
  CANCELED_BY_CHAIN,
  CANCELED_BY_DEPENDENCY,
  GENERIC_FAILURE,
  displayFailureText,
  outboxFailureText,
} from "./failureText";
export { webLocksPresence, broadcastPresence, type TabPresence } from "./tabPresence";
export {
  CARD_PIVOT_REFUSAL,
  UPLOAD_QUEUE_NOT_READY,
  registerStartupResources,
  setUploadQueuePort,
  type StartupHandlers,
  type UploadQueuePort,
} from "./startupResources";
export { BOARD_QUERY_ROOTS, installQueueEventEffects } from "./queueEffects";
export { NEWER_SEQ_DELAY_MS, boardRefetcher, installOnlineRun, installSyncTriggers } from "./syncTriggers";
export { installDebugHandle, DEBUG_FLAG_KEY } from "./debugHandle";
export { pageOutbox, pageSync } from "./pageOutbox";
export {
  installOutboxEffects,
  queueRun,
  resetSendingActions,
  restoreOutboxClock,
  startOutbox,
  useSyncTriggers,
  type OutboxStartOptions,
} from "./startup";
export * from "./api";
export { SyncToast } from "./PageSyncToast";
export { SyncToastOf } from "./SyncToast";
export { ConnectionStateProvider, useConnectionState, type ConnectionState } from "./ConnectionStateProvider";

// The uploads page is drawn by the frame (page/layout), which shows the queue.
export const outboxFeature: Feature = {
  name: "outbox",
  providers: [
    { slot: "connectivity", provider: ConnectionStateProvider },
    { slot: "upload-queue", provider: UploadQueueProvider },
  ],
};
export * from "./uploads";
