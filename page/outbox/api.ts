// The page-wide outbox and sync operations, bound to this tab's engines.
import type { ActionHandler, EnqueueInput, OutboxResource, QueueListener } from "./types";
import type { SeqObserver } from "./serverSeq";
import type { SyncEvent } from "./sync";
import { pageOutbox, pageSync } from "./pageOutbox";

export const enqueueAction = (input: EnqueueInput) => pageOutbox().enqueueAction(input);
export const waitForAction = (id: string) => pageOutbox().waitForAction(id);
export const retryFailedAction = (id: string) => pageOutbox().retryFailedAction(id);
export const cancelFailedAction = (id: string) => pageOutbox().cancelFailedAction(id);
export const queueClean = () => pageOutbox().queueClean();
export const queueDiscardFailed = () => pageOutbox().queueDiscardFailed();
export const listOpenActions = () => pageOutbox().listOpenActions();
export const onQueueEvent = (listener: QueueListener) => pageOutbox().onQueueEvent(listener);
export const registerOutboxResource = (resource: OutboxResource) => pageOutbox().registerOutboxResource(resource);
export const registerActionHandler = (entity: string, handler: ActionHandler) =>
  pageOutbox().registerActionHandler(entity, handler);

export const observeServerSeq = (answer: unknown) => pageOutbox().serverSeq.observe(answer);
export const markSeqApplied = (seq: number) => pageOutbox().serverSeq.markApplied(seq);
export const onNewerSeq = (observer: SeqObserver) => pageOutbox().serverSeq.onNewer(observer);
export const onSeqAhead = onNewerSeq;
export const cursorLocal = () => pageOutbox().serverSeq.cursorLocal;
export const ultimoSeqVisto = () => pageOutbox().serverSeq.ultimoSeqVisto;
export const atrasado = () => pageOutbox().serverSeq.atrasado;

export const sync = () => pageSync().sync();
export const syncCursor = () => pageSync().syncCursor();
export const onSyncEvent = (listener: (event: SyncEvent) => void) => pageSync().onSyncEvent(listener);
export const setFullRefetchHandler = (handler: (() => Promise<void>) | undefined) =>
  pageSync().setFullRefetchHandler(handler);
export const setSyncRefreshHandler = setFullRefetchHandler;
