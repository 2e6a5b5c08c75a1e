// Cards: the record, its service calls, its cached copies and every card
// change through the outbox.
import type { Feature } from "../core/boot/feature";
import { cardsRoutes } from "./routes";
import { cardStore } from "./page-cards";
// The environment channel's card events reach the caches once the app loads this feature.
import "./card-push-bindings";

export * from "./card-record";
export * from "./card-api";
export * from "./field-calls";
export {
  BULK_MAX_POLLS,
  BULK_POLL_INTERVAL_MS,
  BulkActionWaiters,
  FINAL_BULK_STATUSES,
  awaitBulkAction,
  bulkActionWaiters,
  bulkOperationTable,
  fetchBulkAction,
  isFinalBulkStatus,
  normaliseBulkStatus,
  resolveBulkActionFromPush,
  type BulkActionStatus,
  type BulkScope,
  type BulkSkip,
  type BulkStart,
} from "./bulk-api";
export {
  BOARD_FAMILY,
  CARD_GROUPS,
  CARD_UPDATED_EVENT,
  COLUMN_FAMILIES,
  DEFAULT_GROUPS,
  DETAILS_FAMILY,
  NAMED_GROUPS,
  CardCaches,
  entryMatches,
  isFilteredKey,
  mergeCardUpdate,
  type CardGroupName,
  type CardSnapshot,
  type CardTarget,
  type CardUpdater,
} from "./card-caches";
export { CardIdentities } from "./card-identity";
export { LocalCardRows } from "./local-rows";
export {
  CARD_IN_TRASH,
  CARD_NOT_CREATED,
  COLUMN_NOT_CREATED,
  PARENT_NOT_CREATED,
  UNKNOWN_BULK_ACTION,
  UNKNOWN_CARD_OP,
  scopeHeadersOf,
} from "./card-outbox";
export { CardQueue, TEMPORARY_PARENT, type CardOutboxPort, type CardRef } from "./card-queue";
export { detailsKey } from "./card-details";
export type { DeleteCardCall } from "./delete-card";
export { createCardStore, cardStore, type CardStoreParts } from "./page-cards";
export { environmentCardEventMap, isStaleCopy } from "./environment-card-events";

export const cardsFeature: Feature = { name: "cards", routes: cardsRoutes };

/** What the app registers at start: the outbox's cards sender and its cache rollback. */
export const cardOutboxHandlers = {
  cards: { handler: cardStore.cardActionHandler, rollbackCache: cardStore.rollbackCardCache },
};

export const {
  cardQueue,
  caches: cardCaches,
  cardActionHandler,
  rollbackCardCache,
  cardsResource,
  loadCardDetails,
  prefetchCardDetails,
  seedDetailsFromLocal,
  useCardDataV2,
  useDeleteCardMutation,
} = cardStore;
