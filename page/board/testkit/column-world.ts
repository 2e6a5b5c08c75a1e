// Test support for the board: the real outbox over a fresh fake IndexedDB
// with the card and column resources, a query cache, and the stand-in service.
import { QueryClient } from "@tanstack/react-query";
import { LocalDatabase, generateUuid } from "../../core/db";
import { CardQueryIndex } from "../../core/query";
import { OutboxEngine, installQueueEventEffects, type OutboxEvent } from "../../outbox";
import { BulkActionWaiters, createCardStore } from "../../cards";
import { createPipelineStore } from "../columns/page-pipelines";

export { API, http, HttpResponse, serviceForSuite } from "../../core/testing/service-stand-in";
export { until } from "../../core/testing/until";

export function columnWorld(options: { isOffline?: () => boolean } = {}) {
  const db = new LocalDatabase(`board-${generateUuid()}`);
  const tabId = generateUuid();
  const engine = new OutboxEngine({
    db,
    presence: { tabId, ready: () => Promise.resolve(), isAlive: (id) => Promise.resolve(id === tabId) },
    channelName: null,
    sleep: async () => {},
  });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false, gcTime: Infinity } } });
  const index = new CardQueryIndex();
  index.install(client.getQueryCache());
  const observeServerSeq = (answer: unknown) => engine.serverSeq.observe(answer);
  const cards = createCardStore({
    client,
    index,
    db,
    outbox: () => engine,
    observeServerSeq,
    bulk: new BulkActionWaiters({ sleep: () => new Promise(() => {}) }),
    events: null,
  });
  const columns = createPipelineStore({ client, db, outbox: () => engine, observeServerSeq, ...options });
  engine.registerOutboxResource(cards.cardsResource);
  engine.registerOutboxResource(columns.pipelinesResource);
  const removeEffects = installQueueEventEffects(engine, client);
  const events: OutboxEvent[] = [];
  engine.onQueueEvent((e) => events.push(e));
  return {
    db,
    engine,
    client,
    cards,
    columns,
    queue: columns.pipelineQueue,
    events,
    dispose() {
      removeEffects();
      client.clear();
      engine.stop();
      db.close();
      indexedDB.deleteDatabase(db.name);
    },
  };
}
