// Runs inside Chromium: card writes through the write primitive on a cache
// shaped like a 4,000-card board (20 columns of 200 cards: the board's answer
// and every column's pages, 200 cards' details and histories), the queue
// answering at once, so what is timed is the primitive's own work: cancel,
// hold, patch, compare.
import { QueryClient } from "@tanstack/react-query";
import { CardQueryIndex } from "../../page/core/query/card-query-index";
import { CardCaches } from "../../page/cards/card-caches";
import { CardWrites, type CardWriteDeps } from "../../page/cards/card-write";
import type { PendingAction } from "../../page/outbox";

const COLUMNS = 20;
const PER_COLUMN = 200;
const OPENED = 200;

const card = (id: number) => ({ id, uuid: `00000000-0000-4000-8000-${String(id).padStart(12, "0")}`, title: `Card ${id}`, priority: "Média", comments_count: 1 });
const entryOf = (id: number, column: number) => ({ card_pivot_id: 100_000 + id, card_id: id, pipeline_id: column, sort_card: id, card: card(id) });

function fill(client: QueryClient): void {
  const columns = Array.from({ length: COLUMNS }, (_, c) => Array.from({ length: PER_COLUMN }, (_, i) => entryOf(c * PER_COLUMN + i + 1, c + 1)));
  client.setQueryData(["environment-board", 1, 1, 8, "", "asc", "sort", null, null, null], {
    pipelines: columns.map((entries, c) => ({ id: c + 1, cards: { data: entries.slice(0, 8), total: entries.length, per_page: 8, current_page: 1, last_page: 25 } })),
  });
  columns.forEach((entries, c) => {
    const pages = Array.from({ length: PER_COLUMN / 8 }, (_, p) => ({ cards: entries.slice(p * 8, p * 8 + 8), total: entries.length }));
    client.setQueryData(["pipeline-cards-by-column", 1, c + 1, "", "asc", "sort", null, null, 8], { pages, pageParams: pages.map((_, p) => p + 1) });
  });
  for (let id = 1; id <= OPENED; id++) {
    client.setQueryData(["cardDataV2", card(id).uuid], { card: card(id) });
    client.setQueryData(["cardHistory", id], { data: [] });
  }
}

/** Milliseconds of each of `writes` title writes, from the call to the queued action. */
export async function writeTimes(writes: number): Promise<number[]> {
  const client = new QueryClient({ defaultOptions: { queries: { gcTime: Infinity } } });
  const index = new CardQueryIndex();
  index.install(client.getQueryCache());
  fill(client);
  await new Promise((resolve) => setTimeout(resolve, 0)); // the index follows the cache on the next turn
  let seq = 0;
  const primitive = new CardWrites({
    client,
    caches: new CardCaches(client, { index, events: null }),
    queue: {
      traceWrite: async (ref: { id?: number }) => ({ target: { cardId: ref.id ?? null, cardUuid: null }, row: null, previous: {} }),
      enqueueWrite: async () => ({ id: `a${++seq}`, seq, chainKey: "cards:bench" }) as PendingAction,
      answerOf: () => new Promise(() => undefined),
    },
    rows: { putBackRow: async () => undefined },
  } as unknown as CardWriteDeps);
  const times: number[] = [];
  for (let i = 0; i < writes; i++) {
    const id = 1 + ((i * 37) % (COLUMNS * PER_COLUMN));
    const t0 = performance.now();
    await primitive.write({ card: { id }, patch: { title: `t${i}` }, send: { op: "update", cardId: id, title: `t${i}` } });
    times.push(performance.now() - t0);
  }
  const titled = JSON.stringify(client.getQueryData(["pipeline-cards-by-column", 1, 1, "", "asc", "sort", null, null, 8]));
  if (!titled.includes('"title":"t0"')) throw new Error("the first write did not reach its column's pages");
  return times;
}
