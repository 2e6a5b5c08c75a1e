import { installOutboxEffects, pageUploadQueue, startOutbox } from "../outbox";
import { cardDebugQueue, cardOutboxHandlers, requestCardStatus, requestDueDate, uploadAnnexBatch } from "../cards";
import { boardDebugEntries, pipelineOutboxHandlers } from "../board";
import { queryClient } from "../core/query";
import { cleanLegacyDatabases } from "../core/boot/legacy-db-cleanup";

/**
 * The root's start steps, once per page load: local data (legacy clean-up,
 * outbox resources, clock, orphaned sends, first run), then the queue-event
 * effects, the sync triggers and the outbox run on `online`.
 */
export function runStartSteps(): () => void {
  void cleanLegacyDatabases().catch(() => undefined);
  void startOutbox({
    queryClient,
    handlers: { ...cardOutboxHandlers, ...pipelineOutboxHandlers },
    debugExtras: { cardQueue: cardDebugQueue, requestCardStatus, requestDueDate, uploadQueue: pageUploadQueue(), uploadAnnexBatch, ...boardDebugEntries },
  }).catch((failure: unknown) => {
    console.warn("[boot] início do outbox falhou:", failure instanceof Error ? failure.message : String(failure));
  });
  return installOutboxEffects(queryClient);
}
