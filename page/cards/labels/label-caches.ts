// A label change drawn at once into every cached copy of the card: the
// caller's target queries, every details entry and every board entry.
import type { QueryClient, QueryKey } from "@tanstack/react-query";
import { BOARD_FAMILY, DETAILS_FAMILY } from "../card-caches";
import { dedupePlacements, placementsOf, type LabelCardActive } from "./label-records";

type Obj = Record<string, unknown>;
export type ListShape = "nested" | "flat";
export type PlacementsUpdater = (list: LabelCardActive[]) => LabelCardActive[];

const asObj = (v: unknown): Obj | undefined => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Obj) : undefined);

/** The target keys without repeats (by their JSON text); none given means the board family. */
export function labelTargets(keys: readonly QueryKey[] | undefined): QueryKey[] {
  const list = keys && keys.length > 0 ? keys : [[BOARD_FAMILY]];
  const seen = new Set<string>();
  return list.filter((k) => {
    const text = JSON.stringify(k);
    if (seen.has(text)) return false;
    seen.add(text);
    return true;
  });
}

/** Every key a label change writes: the targets, the details and the boards. */
export const labelWriteKeys = (targets: readonly QueryKey[]): QueryKey[] => labelTargets([...targets, [DETAILS_FAMILY], [BOARD_FAMILY]]);

const sameCard = (entry: Obj, cardId: number) => {
  const card = asObj(entry.card);
  return Number(card ? card.id : entry.id) === cardId;
};

/** Rewrites the card's placements in one entry (the card under `card`, or the entry itself). */
function patchEntry(entry: unknown, cardId: number, fn: PlacementsUpdater): unknown {
  const e = asObj(entry);
  if (!e || !sameCard(e, cardId)) return entry;
  const card = asObj(e.card);
  const holder = card ?? e;
  const next = { ...holder, label_cards_active: dedupePlacements(fn(placementsOf(holder.label_cards_active))) };
  return card ? { ...e, card: next } : next;
}

const patchList = (list: unknown[], cardId: number, fn: PlacementsUpdater) => list.map((entry) => patchEntry(entry, cardId, fn));

/** A column or page object: its `cards` (a list, or a page with `data`). */
function patchCardsOf(page: Obj, cardId: number, fn: PlacementsUpdater): Obj {
  if (Array.isArray(page.cards)) return { ...page, cards: patchList(page.cards, cardId, fn) };
  const paged = asObj(page.cards);
  if (paged && Array.isArray(paged.data)) return { ...page, cards: { ...paged, data: patchList(paged.data, cardId, fn) } };
  return page;
}

const CONTAINERS = ["pages", "pipelines", "columns", "data"] as const;

/** Nested: cards of the object itself and of each column of each page. */
function patchNested(data: unknown, cardId: number, fn: PlacementsUpdater, depth = 0): unknown {
  if (depth > 3) return data;
  if (Array.isArray(data)) return data.map((item) => patchNested(item, cardId, fn, depth + 1));
  const obj = asObj(data);
  if (!obj) return data;
  let next = patchCardsOf(obj, cardId, fn);
  for (const field of CONTAINERS) {
    if (Array.isArray(next[field])) next = { ...next, [field]: (next[field] as unknown[]).map((item) => patchNested(item, cardId, fn, depth + 1)) };
  }
  return next;
}

/** Flat: the pages themselves are card lists (arrays, or objects with `data`). */
function patchFlat(data: unknown, cardId: number, fn: PlacementsUpdater): unknown {
  if (Array.isArray(data)) return patchList(data, cardId, fn);
  const obj = asObj(data);
  if (!obj) return data;
  if (Array.isArray(obj.pages)) return { ...obj, pages: obj.pages.map((p) => patchFlat(p, cardId, fn)) };
  if (Array.isArray(obj.data)) return { ...obj, data: patchList(obj.data, cardId, fn) };
  return data;
}

function patchDetails(data: unknown, cardId: number, fn: PlacementsUpdater): unknown {
  const obj = asObj(data);
  const card = asObj(obj?.card);
  if (!obj || !card || Number(card.id) !== cardId) return data;
  return { ...obj, card: { ...card, label_cards_active: dedupePlacements(fn(placementsOf(card.label_cards_active))) } };
}

const isFamily = (key: QueryKey, family: string) => key[0] === family && key.length === 1;

/** Writes a placement change into every cached copy under the targets, the details and the boards. */
export function writePlacements(client: QueryClient, targets: readonly QueryKey[], shape: ListShape, cardId: number, fn: PlacementsUpdater): void {
  const rewrite = (key: QueryKey, patch: (data: unknown) => unknown) => {
    for (const [k, data] of client.getQueriesData({ queryKey: key })) {
      const next = patch(data);
      if (next !== data) client.setQueryData(k, next);
    }
  };
  for (const key of labelTargets(targets)) {
    if (isFamily(key, DETAILS_FAMILY) || isFamily(key, BOARD_FAMILY)) continue;
    rewrite(key, (d) => (shape === "flat" ? patchFlat(d, cardId, fn) : patchNested(d, cardId, fn)));
  }
  rewrite([DETAILS_FAMILY], (d) => patchDetails(d, cardId, fn));
  rewrite([BOARD_FAMILY], (d) => patchNested(d, cardId, fn));
}

/** The card's placements as the first board entry holding it has them, else the first details entry. */
export function cachedPlacements(client: QueryClient, cardId: number): LabelCardActive[] | undefined {
  let found: LabelCardActive[] | undefined;
  const probe: PlacementsUpdater = (list) => {
    found ??= list;
    return list;
  };
  for (const [, data] of client.getQueriesData({ queryKey: [BOARD_FAMILY] })) {
    patchNested(data, cardId, probe);
    if (found) return found;
  }
  for (const [, data] of client.getQueriesData({ queryKey: [DETAILS_FAMILY] })) {
    patchDetails(data, cardId, probe);
    if (found) return found;
  }
  return undefined;
}
