// Card cache patching: one card changed in N cached lists while the cache
// holds 2,000 cards, found through the card index next to a walk over every
// cached board and column list. Both run in one process on the same cache.
// Run: npx tsx bench/cards/run.ts
import { QueryClient, type QueryKey } from "@tanstack/react-query";
import { CardQueryIndex } from "../../page/core/query/card-query-index";
import { CardCaches } from "../../page/cards/card-caches";

const TOTAL_CARDS = 2000;
const LISTS = 400; // half boards (two columns), half column pages
const HOLDER_COUNTS = [10, 50, 200];
const PATCHES = 200;
const ROUNDS = 5;
const TARGET = { id: 999_999, uuid: "0b7c6a52-3f1e-4d2a-9c8b-7a6f5e4d3c2b" };

const card = (id: number) => ({ id, uuid: `u-${id}`, title: `Card ${id}`, priority: "Média", comments_count: 1 });
const entryOf = (c: { id: number }, pivot: number) => ({ card_pivot_id: pivot, card_id: c.id, pipeline_id: 1, sort_card: pivot, card: c });

/** A cache of LISTS lists sharing TOTAL_CARDS cards, the target card placed in the first `holders` lists. */
function fill(client: QueryClient, holders: number): QueryKey[] {
  const perList = TOTAL_CARDS / LISTS;
  const keys: QueryKey[] = [];
  for (let l = 0; l < LISTS; l++) {
    const entries = Array.from({ length: perList }, (_, i) => entryOf(card(l * perList + i + 1), l * perList + i + 1));
    if (l < holders) entries.push(entryOf({ ...card(TARGET.id), uuid: TARGET.uuid }, 10_000_000 + l));
    if (l % 2 === 0) {
      const key = ["environment-board", 1 + (l % 7), l, 8, "", "asc", "sort", null, null, null];
      const half = Math.ceil(entries.length / 2);
      client.setQueryData(key, {
        pipelines: [
          { id: 1, cards: { data: entries.slice(0, half), total: half } },
          { id: 2, cards: { data: entries.slice(half), total: entries.length - half } },
        ],
      });
      keys.push(key);
    } else {
      const key = ["pipeline-cards-by-column", 1 + (l % 7), l, "", "asc", "sort", null, null, 8];
      client.setQueryData(key, { pages: [{ cards: entries, total: entries.length }], pageParams: [1] });
      keys.push(key);
    }
  }
  client.setQueryData(["cardDataV2", TARGET.uuid], { card: { ...card(TARGET.id), uuid: TARGET.uuid } });
  return keys;
}

/** Median milliseconds of one patch over ROUNDS rounds of PATCHES patches. */
function measure(caches: CardCaches): number {
  const rounds: number[] = [];
  for (let r = 0; r < ROUNDS; r++) {
    const t0 = performance.now();
    for (let i = 0; i < PATCHES; i++) {
      const title = `v${r}-${i}`;
      caches.patchCardInCaches({ cardId: TARGET.id, cardUuid: TARGET.uuid }, (c) => ({ ...c, title }));
    }
    rounds.push((performance.now() - t0) / PATCHES);
  }
  return rounds.sort((a, b) => a - b)[Math.floor(ROUNDS / 2)]!;
}

/** How many cached copies of the target carry the last title written. */
function copiesWith(client: QueryClient, keys: QueryKey[], title: string): number {
  let count = 0;
  for (const key of keys) {
    const text = JSON.stringify(client.getQueryData(key));
    if (text.includes(`"uuid":"${TARGET.uuid}","title":"${title}"`)) count++;
  }
  return count;
}

async function main() {
  const rows: Array<{ holders: number; indexMs: number; walkMs: number }> = [];
  for (const holders of HOLDER_COUNTS) {
    const client = new QueryClient({ defaultOptions: { queries: { gcTime: Infinity } } });
    const index = new CardQueryIndex();
    index.install(client.getQueryCache());
    const keys = fill(client, holders);
    await new Promise((resolve) => setTimeout(resolve, 0)); // the index follows the cache on the next turn
    const held = index.find(TARGET.id, "environment-board").length + index.find(TARGET.id, "pipeline-cards-by-column").length;
    if (held !== holders) throw new Error(`index lists ${held} holders, expected ${holders}`);

    const indexed = new CardCaches(client, { index, events: null });
    const walking = new CardCaches(client, { index: null, events: null });
    measure(indexed); // warm both paths before timing
    measure(walking);
    const indexMs = measure(indexed);
    const walkMs = measure(walking);
    const last = `v${ROUNDS - 1}-${PATCHES - 1}`;
    const copies = copiesWith(client, keys, last);
    if (copies !== holders) throw new Error(`a patch missed a cached list: ${copies} of ${holders}`);
    rows.push({ holders, indexMs, walkMs });
  }
  console.log(`card cache patch (one card in N lists; ${TOTAL_CARDS} cards in ${LISTS} cached lists; median of ${ROUNDS} rounds of ${PATCHES} patches)`);
  console.log("  %s %s %s %s", "N".padStart(5), "index (ms)".padStart(12), "walk (ms)".padStart(12), "walk/index".padStart(11));
  for (const r of rows) {
    console.log("  %s %s %s %s", String(r.holders).padStart(5), r.indexMs.toFixed(4).padStart(12), r.walkMs.toFixed(4).padStart(12), `${(r.walkMs / r.indexMs).toFixed(1)}x`.padStart(11));
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
