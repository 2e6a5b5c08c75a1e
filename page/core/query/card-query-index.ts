import type { QueryCache, QueryKey } from "@tanstack/react-query";

/** The cached families that hold cards; entries of any other family are not indexed. */
export const INDEXED_CARD_FAMILIES = [
  "environment-board",
  "pipeline-cards-by-column",
  "pipelines-cards",
  "cardDataV2",
] as const;
export type IndexedCardFamily = (typeof INDEXED_CARD_FAMILIES)[number];

const INDEXED = new Set<string>(INDEXED_CARD_FAMILIES);

function asRecord(value: unknown): Record<string, unknown> | undefined {
  return value !== null && typeof value === "object" ? (value as Record<string, unknown>) : undefined;
}

function present(value: unknown): boolean {
  return value !== undefined && value !== null;
}

function itemCardId(item: unknown): string | undefined {
  const record = asRecord(item);
  if (!record) return undefined;
  if (present(record.card_id)) return String(record.card_id);
  if (present(record.id)) return String(record.id);
  const card = asRecord(record.card);
  if (card && present(card.id)) return String(card.id);
  return undefined;
}

function collect(items: unknown, into: Set<string>): void {
  if (!Array.isArray(items)) return;
  for (const item of items) {
    const id = itemCardId(item);
    if (id !== undefined) into.add(id);
  }
}

/** The card ids (as text) found in one cached entry of an indexed family. */
export function cardIdsOf(family: string, data: unknown): Set<string> {
  const ids = new Set<string>();
  const root = asRecord(data);
  if (!present(data)) return ids;
  switch (family) {
    case "environment-board": {
      const columns = Array.isArray(root?.pipelines)
        ? root.pipelines
        : Array.isArray(root?.columns)
          ? root.columns
          : Array.isArray(data)
            ? data
            : [];
      for (const column of columns as unknown[]) {
        const cards = asRecord(asRecord(column)?.cards);
        if (cards && Array.isArray(cards.data)) collect(cards.data, ids);
        else collect(asRecord(column)?.cards, ids);
      }
      break;
    }
    case "pipeline-cards-by-column":
    case "pipelines-cards": {
      const pages = Array.isArray(root?.pages) ? (root.pages as unknown[]) : [];
      for (const page of pages) {
        const record = asRecord(page);
        collect(Array.isArray(record?.cards) ? record.cards : record?.data, ids);
      }
      break;
    }
    case "cardDataV2": {
      const card = asRecord(root?.card);
      if (card && present(card.id)) ids.add(String(card.id));
      break;
    }
  }
  return ids;
}

function familyOf(key: QueryKey): string | undefined {
  const first = key[0];
  return typeof first === "string" ? first : undefined;
}

/** Index from a card id to the cached lists that hold that card. */
export class CardQueryIndex {
  private readonly cardsToKeys = new Map<string, Set<string>>();
  private readonly keysToCards = new Map<string, Set<string>>();
  private readonly keys = new Map<string, QueryKey>();
  private readonly installedOn = new WeakSet<QueryCache>();

  /** Indexes one entry with its current data (entries of other families are ignored). */
  index(key: QueryKey, data: unknown): void {
    const family = familyOf(key);
    if (family === undefined || !INDEXED.has(family)) return;
    const serialised = JSON.stringify(key);
    const next = cardIdsOf(family, data);
    const previous = this.keysToCards.get(serialised) ?? new Set<string>();
    for (const id of previous) {
      if (next.has(id)) continue;
      const holders = this.cardsToKeys.get(id);
      holders?.delete(serialised);
      if (holders && holders.size === 0) this.cardsToKeys.delete(id);
    }
    for (const id of next) {
      if (previous.has(id)) continue;
      let holders = this.cardsToKeys.get(id);
      if (!holders) {
        holders = new Set();
        this.cardsToKeys.set(id, holders);
      }
      holders.add(serialised);
    }
    if (next.size > 0) {
      this.keysToCards.set(serialised, next);
      this.keys.set(serialised, key);
    } else {
      this.keysToCards.delete(serialised);
      this.keys.delete(serialised);
    }
  }

  /** Drops an entry from all three maps. */
  remove(key: QueryKey): void {
    this.index(key, undefined);
  }

  /** Indexes what the cache holds and follows it from then on; a second call does nothing. */
  install(cache: QueryCache): void {
    if (this.installedOn.has(cache)) return;
    this.installedOn.add(cache);
    for (const query of cache.getAll()) this.index(query.queryKey, query.state.data);
    cache.subscribe((event) => {
      if (event.type === "removed") this.remove(event.query.queryKey);
      else if (event.type === "updated" || event.type === "added") {
        this.index(event.query.queryKey, event.query.state.data);
      }
    });
  }

  /** The keys of that family's cached entries holding the card; empty for an unknown or null id. */
  find(cardId: string | number | null | undefined, family: string): QueryKey[] {
    if (cardId === null || cardId === undefined) return [];
    const holders = this.cardsToKeys.get(String(cardId));
    if (!holders) return [];
    const found: QueryKey[] = [];
    for (const serialised of holders) {
      const key = this.keys.get(serialised);
      if (key && String(key[0]) === family) found.push(key);
    }
    return found;
  }

  /** How many cards are indexed; for diagnostics and tests. */
  get cardCount(): number {
    return this.cardsToKeys.size;
  }
}

/** The index attached to the page's query cache. */
export const cardQueryIndex = new CardQueryIndex();

export function installCardQueryIndex(cache: QueryCache): void {
  cardQueryIndex.install(cache);
}

export function findCardQueryKeys(cardId: string | number | null | undefined, family: string): QueryKey[] {
  return cardQueryIndex.find(cardId, family);
}
