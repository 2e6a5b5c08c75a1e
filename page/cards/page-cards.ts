// The page's card store: one set of card operations bound to the page's query
// cache, card index, local database and outbox.
import { localDb, type LocalDatabase } from "../core/db";
import { cardQueryIndex, queryClient, type CardQueryIndex } from "../core/query";
import { observeServerSeq, pageOutbox, type OutboxResource } from "../outbox";
import type { QueryClient } from "@tanstack/react-query";
import { CardIdentities } from "./card-identity";
import { CardCaches } from "./card-caches";
import { LocalCardRows } from "./local-rows";
import { createCardActionHandler, createRollbackCardCache } from "./card-outbox";
import { CardQueue, type CardOutboxPort } from "./card-queue";
import { CardWrites } from "./card-write";
import { createCardDetails } from "./card-details";
import { createDeleteCard } from "./delete-card";
import { ConfirmedFields } from "./confirmed-fields";
import { bulkActionWaiters, type BulkActionWaiters } from "./bulk-api";

export interface CardStoreParts {
  client: QueryClient;
  index: CardQueryIndex | null;
  db: LocalDatabase;
  outbox: () => CardOutboxPort;
  observeServerSeq: (answer: unknown) => unknown;
  bulk?: BulkActionWaiters;
  events?: EventTarget | null;
}

/** Builds the card operations over the given cache, database and outbox (tests build their own). */
export function createCardStore(parts: CardStoreParts) {
  const identities = new CardIdentities(parts.db);
  const rows = new LocalCardRows(parts.db);
  const caches = new CardCaches(parts.client, { index: parts.index, identities, ...(parts.events !== undefined ? { events: parts.events } : {}) });
  const bulk = parts.bulk ?? bulkActionWaiters;
  const confirmed = new ConfirmedFields();
  const cardQueue = new CardQueue({ outbox: parts.outbox, identities, rows, caches, confirmed, awaitBulkAction: (id) => bulk.awaitBulkAction(id) });
  const writes = new CardWrites({ client: parts.client, queue: cardQueue, caches, rows });
  const cardActionHandler = createCardActionHandler({
    identities,
    rows,
    caches,
    confirmed,
    observeServerSeq: parts.observeServerSeq,
    isLive: (id) => writes.isLive(id),
  });
  const rollbackCardCache = createRollbackCardCache({ rows, caches, writes });
  const cardsResource: OutboxResource = {
    name: "cards",
    table: "cards",
    syncResourceName: "cards",
    handler: cardActionHandler,
    rollbackCache: rollbackCardCache,
  };
  return {
    identities,
    rows,
    caches,
    cardQueue,
    writes,
    cardActionHandler,
    rollbackCardCache,
    cardsResource,
    ...createCardDetails({ client: parts.client, rows, identities, caches }),
    ...createDeleteCard(writes, caches),
  };
}

export const cardStore = createCardStore({
  client: queryClient,
  index: cardQueryIndex,
  db: localDb,
  outbox: pageOutbox,
  observeServerSeq,
});
