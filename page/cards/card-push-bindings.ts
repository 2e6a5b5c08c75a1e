// Hands the card handlers to the channels' owners: the environment provider
// gets those of the environment channel, bound to the page's card caches and
// local database (a burst of created cards applied at once); the
// company's user-channel bindings get the end of bulk jobs.
import { provideCompanyEventDelegates } from "../companies";
import { provideEnvironmentCardEvents } from "../environments";
import { resolveBulkActionFromPush } from "./bulk-api";
import { environmentCardEventMap } from "./environment-card-events";
import { cardStore } from "./page-cards";
import { afterWaitingMessages, pushBatch } from "./push-batch";
import { labelEventMap } from "./labels/label-events";
import { cardModelEventMap } from "./task-templates/card-model-events";

const LOCAL_WRITE_GATHER_MS = 200;

/** Hands the card handlers of the environment and company channels to their owners; the app runs it once. */
export function bindCardPushEvents(): void {
  // the cards pushed within a moment go into the local database in one write: the offline copy may trail
  // the screen that long, and each write is a transaction with a read of the stored rows
  const localWrites = pushBatch<{ answer: unknown; context: { pipelineId: number; environmentId: number } }>(
    (items) => void cardStore.rows.storeServerCards(items),
    (flush) => setTimeout(flush, LOCAL_WRITE_GATHER_MS),
  );
  provideEnvironmentCardEvents((context) => ({
    ...environmentCardEventMap(
      {
        caches: cardStore.caches,
        storeLocal: async (entry, where) => localWrites.push({ answer: entry, context: where }),
        burstSchedule: afterWaitingMessages,
      },
      context,
    ),
    ...labelEventMap(context.queryClient, context.environmentId),
    ...cardModelEventMap(context.queryClient, context.environmentId),
  }));
  provideCompanyEventDelegates({ bulkActionCompleted: resolveBulkActionFromPush });
}
