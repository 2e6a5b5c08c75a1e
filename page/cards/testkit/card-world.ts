// Test support for cards: the real outbox over a fresh fake IndexedDB, a
// query cache with its card index, and a service stand-in that records what
// the page sent.
import { QueryClient } from "@tanstack/react-query";
import { http, HttpResponse, type HttpHandler } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll } from "vitest";
import { settings } from "../../core/config";
import { LocalDatabase, generateUuid, toLocalRow } from "../../core/db";
import { CardQueryIndex } from "../../core/query";
import { OutboxEngine, installQueueEventEffects } from "../../outbox";
import { BulkActionWaiters } from "../bulk-api";
import { createCardStore } from "../page-cards";

export const API = settings.apiBaseUrl;

export interface SentRequest {
  method: string;
  path: string;
  query: Record<string, string>;
  body: unknown;
  idempotencyKey: string | null;
  enterprise: string | null;
  done?: Promise<void>;
}

/** The stand-in service: handlers per test, every request recorded in order. */
export function serviceStandIn() {
  const sent: SentRequest[] = [];
  const server = setupServer();
  server.events.on("request:start", ({ request }) => {
    const url = new URL(request.url);
    // recorded at once, so the order is the order of sending; the body lands a moment later
    const record: SentRequest = {
      method: request.method,
      path: url.pathname.replace(/^\/api/, ""),
      query: Object.fromEntries(url.searchParams),
      body: undefined,
      idempotencyKey: request.headers.get("Idempotency-Key"),
      enterprise: request.headers.get("X-Enterprise-Id"),
    };
    sent.push(record);
    record.done = request
      .clone()
      .text()
      .then((text) => {
        try {
          record.body = text === "" ? undefined : JSON.parse(text);
        } catch {
          record.body = text;
        }
      });
  });
  /** Every recorded request, once their bodies have been read. */
  const settled = async () => {
    await Promise.all(sent.map((r) => r.done));
    return sent;
  };
  return { server, sent, settled, use: (...handlers: HttpHandler[]) => server.use(...handlers) };
}

export { http, HttpResponse };

/** The stand-in for one test file: listening for the whole file, emptied after each test. */
export function serviceForSuite() {
  const service = serviceStandIn();
  beforeAll(() => service.server.listen({ onUnhandledRequest: "error" }));
  afterEach(async () => {
    await service.settled();
    service.server.resetHandlers();
    service.sent.length = 0;
  });
  afterAll(() => service.server.close());
  return service;
}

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
  card_id: card.id,
  pipeline_id: 5,
  sort_card: 0,
  card,
  ...extra,
});
