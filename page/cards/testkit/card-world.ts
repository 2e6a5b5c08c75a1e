// Test support for cards: the real outbox over a fresh fake IndexedDB, a
// query cache with its card index, and a service stand-in that records what
// the page sent.
import { QueryClient } from "@tanstack/react-query";
import { LocalDatabase, generateUuid, toLocalRow } from "../../core/db";
import { CardQueryIndex } from "../../core/query";
import { OutboxEngine, installQueueEventEffects } from "../../outbox";
import { BulkActionWaiters } from "../bulk-api";
import { createCardStore } from "../page-cards";
import type { CardCreatePayload } from "../card-write";

export { API, http, HttpResponse, serviceForSuite, serviceStandIn, type SentRequest } from "../../core/testing/service-stand-in";

export { until } from "../../core/testing/until";

export interface CardWorldOptions {
  online?: () => boolean;
  bulk?: BulkActionWaiters;
}

export function cardWorld(options: CardWorldOptions = {}) {
  const db = new LocalDatabase(`cards-${generateUuid()}`);
  const tabId = generateUuid();
  const engine = new OutboxEngine({
    db,
    presence: { tabId, ready: () => Promise.resolve(), isAlive: (id) => Promise.resolve(id === tabId) },
    channelName: null,
    isOnline: options.online ?? (() => true),
    sleep: async () => {},
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false, gcTime: Infinity } } });
  const index = new CardQueryIndex();
  index.install(client.getQueryCache());
  const store = createCardStore({
    client,
    index,
    db,
    outbox: () => engine,
    observeServerSeq: (answer) => engine.serverSeq.observe(answer),
    bulk: options.bulk ?? new BulkActionWaiters({ sleep: () => new Promise(() => {}) }),
    events: null,
  });
  engine.registerOutboxResource(store.cardsResource);
  const removeEffects = installQueueEventEffects(engine, client);
  return {
    db,
    engine,
    client,
    index,
    store,
    async seedCard(card: Record<string, unknown> & { id: number }) {
      await db.cards.put(toLocalRow(card));
    },
    dispose() {
      removeEffects();
      client.clear();
      engine.stop();
      db.close();
      indexedDB.deleteDatabase(db.name);
    },
  };
}

/** A board answer of one environment: columns with their first page of entries. */
export function board(columns: Array<{ id: number; entries: unknown[] }>) {
  return { pipelines: columns.map((c) => ({ id: c.id, cards: { data: c.entries, total: c.entries.length, per_page: 8, current_page: 1, last_page: 1, has_more: false } })) };
}

/** A paged column list. */
export function columnPages(...pages: unknown[][]) {
  return { pages: pages.map((cards) => ({ cards, total: pages.flat().length })), pageParams: pages.map((_, i) => i + 1) };
}

export const entry = (card: Record<string, unknown>, pivot: number, extra: Record<string, unknown> = {}) => ({
  card_pivot_id: pivot,
  card_id: card.id as number,
  pipeline_id: 5,
  sort_card: 0,
  card,
  ...extra,
});

/** What the write primitive's create sends for a card the test names; the rest as a new card's. */
export const newCard = (fields: Pick<CardCreatePayload, "uuid" | "title" | "pipelineId"> & Partial<CardCreatePayload>): CardCreatePayload => ({
  description: "",
  environmentId: 1,
  parentCardId: null,
  annotation: null,
  responsables: [],
  dueDate: null,
  top: false,
  ...fields,
});
