// Hands the card handlers to the channels' owners: the environment provider
// gets those of the environment channel, bound to the page's card caches and
// local database (a burst of created cards applied at once); the
// company's user-channel bindings get the end of bulk jobs.
import { provideCompanyEventDelegates } from "../companies";
import { provideEnvironmentCardEvents } from "../environments";
import { resolveBulkActionFromPush } from "./bulk-api";
import { environmentCardEventMap } from "./environment-card-events";
import { cardStore } from "./page-cards";
import { oncePerFrames, pushBatch } from "./push-batch";
import { labelEventMap } from "./labels/label-events";
import { cardModelEventMap } from "./task-templates/card-model-events";

/**
 * Pushed cards reach the columns at most once per this many frames. Each burst
 * into a column kept at its end mounts the new end's screenful of tiles and
 * takes the old one out, whatever the burst's size: a stream of cards (a busy
 * public form) drawn every third frame does that work a third as often as
 * one drawn at each frame, and the messages still coming in wait behind less
 * of it; every fourth frame held the cards longer than it saved. A card
 * pushed after a quiet moment is drawn at once.
 */
const BURST_FRAMES = 3;
const LOCAL_WRITE_GATHER_MS = 200;
/**
 * The most pushed cards one write takes: a busy form's stream, gathered while
 * the page had no free moment, is written a slice per free moment rather than
 * in one task that holds the tiles still coming in (each card costs the
 * write's copy into the database a fraction of a millisecond).
 */
const LOCAL_WRITE_SLICE = 50;
/** The longest a pushed card waits for a free moment of the page before it is written anyway. */
const LOCAL_WRITE_WAIT_MS = 10_000;

/**
 * When a gathered burst goes into the local database: at the page's next free
 * moment, where the browser tells it, so a busy form's stream of cards writes
 * its offline copy after the tiles rather than between them; else after a
 * moment's gathering.
 */
const localWriteSchedule = (flush: () => void) => {
  if (typeof requestIdleCallback === "function") requestIdleCallback(flush, { timeout: LOCAL_WRITE_WAIT_MS });
  else setTimeout(flush, LOCAL_WRITE_GATHER_MS);
};

/** Hands the card handlers of the environment and company channels to their owners; the app runs it once. */
export function bindCardPushEvents(): void {
  // the cards pushed before the write runs go into the local database together: the offline copy may trail
  // the screen that long, and each write is a transaction with a read of the stored rows
  const localWrites = pushBatch<{ answer: unknown; context: { pipelineId: number; environmentId: number } }>(
    (items) => void cardStore.rows.storeServerCards(items),
    localWriteSchedule,
    LOCAL_WRITE_SLICE,
  );
  provideEnvironmentCardEvents((context) => ({
    ...environmentCardEventMap(
      {
        caches: cardStore.caches,
        storeLocal: async (entry, where) => localWrites.push({ answer: entry, context: where }),
        burstSchedule: oncePerFrames(BURST_FRAMES),
      },
      context,
    ),
    ...labelEventMap(context.queryClient, context.environmentId),
    ...cardModelEventMap(context.queryClient, context.environmentId),
  }));
  provideCompanyEventDelegates({ bulkActionCompleted: resolveBulkActionFromPush });
}
