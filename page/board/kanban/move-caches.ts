// A card move written into the cached board answers and column pages. The
// placement is found by its link id, so a card shown in two columns moves
// only the copy that was dragged.
import { asObj, idText, placementId, type BoardEntry, type Obj } from "./board-entry";
import { answerEntries } from "./board-state";
import { placeByAnswer } from "./move-rules";

export interface MovedPlacement {
  /** The placement id of the dragged entry (`placementId`). */
  placement: string;
  /** The dragged entry as the board showed it, used where a cache lacks it. */
  entry: BoardEntry;
  toPipelineId: number | string;
  /** Where it goes in the target list (clamped to it). */
  index: number;
}

const sameColumn = (column: Obj, id: unknown) =>
  [column.id, column.client_key, column.column_key].some((v) => idText(v) !== undefined && idText(v) === idText(id));

function withEntries(column: Obj, entries: BoardEntry[], totalStep: number): Obj {
  const bump = (n: unknown) => Math.max(0, (typeof n === "number" ? n : 0) + totalStep);
  if (Array.isArray(column.cards)) return { ...column, cards: entries, ...(totalStep ? { total_cards: bump(column.total_cards ?? column.cards.length) } : {}) };
  const page = asObj(column.cards) ?? {};
  return { ...column, cards: { ...page, data: entries, ...(totalStep ? { total: bump(page.total ?? entries.length - totalStep) } : {}) } };
}

const insertAt = (list: BoardEntry[], entry: BoardEntry, index: number) => {
  const at = Math.max(0, Math.min(index, list.length));
  return [...list.slice(0, at), entry, ...list.slice(at)];
};

const onColumn = (entry: BoardEntry, pipelineId: number | string): BoardEntry => ({
  ...entry,
  pipeline_id: pipelineId as number,
  ...(entry.card ? { card: { ...entry.card, pipeline_id: pipelineId } } : {}),
});

function mapPipelines(data: unknown, fn: (columns: Obj[]) => Obj[]): unknown {
  const root = asObj(data);
  if (!root || !Array.isArray(root.pipelines)) return data;
  return { ...root, pipelines: fn(root.pipelines as Obj[]) };
}

/** The optimistic move in one board answer: out of the first column holding it, into the target. */
export function moveInBoardAnswer(data: unknown, move: MovedPlacement): unknown {
  return mapPipelines(data, (columns) => {
    let found: BoardEntry | undefined;
    const out = columns.map((column) => {
      if (found) return column;
      const entries = answerEntries(column);
      const at = entries.findIndex((e) => placementId(e) === move.placement);
      if (at < 0) return column;
      found = entries[at];
      return withEntries(column, entries.filter((_, i) => i !== at), -1);
    });
    const entry = onColumn(found ?? move.entry, move.toPipelineId);
    return out.map((column) => (sameColumn(column, move.toPipelineId) ? withEntries(column, insertAt(answerEntries(column), entry, move.index), 1) : column));
  });
}

/**
 * The service's place for the moved card in one board answer: taken out of
 * whichever column holds it (a refetch may have brought back the old order)
 * and put where the view shows it, or left out past the loaded page.
 */
export function settleInBoardAnswer(data: unknown, move: MovedPlacement, to: { view_position?: unknown; view_total?: unknown }): unknown {
  if (typeof to.view_position !== "number") return data;
  return mapPipelines(data, (columns) => {
    let found: BoardEntry | undefined;
    const out = columns.map((column) => {
      if (sameColumn(column, move.toPipelineId)) return column;
      const entries = answerEntries(column);
      const at = entries.findIndex((e) => placementId(e) === move.placement);
      if (at < 0) return column;
      found = entries[at];
      return withEntries(column, entries.filter((_, i) => i !== at), -1);
    });
    return out.map((column) => {
      if (!sameColumn(column, move.toPipelineId)) return column;
      let entries = answerEntries(column);
      let step = 0;
      if (!entries.some((e) => placementId(e) === move.placement)) {
        entries = [...entries, onColumn(found ?? move.entry, move.toPipelineId)];
        step = 1;
      }
      const placed = placeByAnswer(entries, move.placement, to);
      const next = withEntries(column, placed, step);
      if (typeof to.view_total !== "number") return next;
      return Array.isArray(next.cards) ? { ...next, total_cards: to.view_total } : { ...next, cards: { ...asObj(next.cards), total: to.view_total } };
    });
  });
}

// ---- column pages -----------------------------------------------------------------------------

interface PageSet {
  pages: Obj[];
  pageParams?: unknown[];
}

const isPageSet = (v: unknown): v is PageSet => Array.isArray(asObj(v)?.pages);
const pageCards = (page: Obj): BoardEntry[] => (Array.isArray(page.cards) ? (page.cards as BoardEntry[]) : Array.isArray(page.data) ? (page.data as BoardEntry[]) : []);
const withPageCards = (page: Obj, cards: BoardEntry[]): Obj => (Array.isArray(page.data) && !Array.isArray(page.cards) ? { ...page, data: cards } : { ...page, cards });

/** The placement as one column cache holds it. */
export function findInColumnCache(data: unknown, placement: string): BoardEntry | undefined {
  if (isPageSet(data)) for (const page of data.pages) for (const e of pageCards(page)) if (placementId(e) === placement) return e;
  const root = asObj(data);
  if (root && !isPageSet(data)) return pageCards(root).find((e) => placementId(e) === placement);
  return undefined;
}

/** The placement out of one column cache (totals of plain lists follow; paged sets keep their page totals). */
export function removeFromColumnCache(data: unknown, placement: string): unknown {
  if (isPageSet(data)) {
    let changed = false;
    const pages = data.pages.map((page) => {
      const cards = pageCards(page);
      if (!cards.some((e) => placementId(e) === placement)) return page;
      changed = true;
      return { ...withPageCards(page, cards.filter((e) => placementId(e) !== placement)), total: Math.max(0, Number(page.total ?? cards.length) - 1) };
    });
    return changed ? { ...data, pages } : data;
  }
  const root = asObj(data);
  if (!root) return data;
  const cards = pageCards(root);
  if (!cards.some((e) => placementId(e) === placement)) return data;
  return { ...withPageCards(root, cards.filter((e) => placementId(e) !== placement)), total: Math.max(0, Number(root.total ?? cards.length) - 1) };
}

/** The entry into the target column's cache at the index of its flattened list. */
export function insertIntoColumnCache(data: unknown, entry: BoardEntry, index: number): unknown {
  if (isPageSet(data)) {
    if (data.pages.length === 0) return data;
    let left = Math.max(0, index);
    let done = false;
    const pages = data.pages.map((page, n) => {
      const cards = pageCards(page);
      const last = n === data.pages.length - 1;
      if (done) return { ...page, total: Number(page.total ?? 0) + 1 };
      if (left <= cards.length || last) {
        done = true;
        return { ...withPageCards(page, insertAt(cards, entry, left)), total: Number(page.total ?? cards.length) + 1 };
      }
      left -= cards.length;
      return { ...page, total: Number(page.total ?? 0) + 1 };
    });
    return { ...data, pages };
  }
  const root = asObj(data);
  if (!root) return data;
  return { ...withPageCards(root, insertAt(pageCards(root), entry, index)), total: Number(root.total ?? pageCards(root).length) + 1 };
}

/** Card details: the card and its links name the target column. */
export function moveInDetails(data: unknown, pivotId: unknown, toPipelineId: number | string): unknown {
  const root = asObj(data);
  const card = asObj(root?.card);
  if (!root || !card) return data;
  const relink = (list: unknown) =>
    Array.isArray(list) ? list.map((l) => (asObj(l) && idText(asObj(l)!.id ?? asObj(l)!.card_pivot_id) === idText(pivotId) ? { ...asObj(l), pipeline_id: toPipelineId } : l)) : list;
  return { ...root, card: { ...card, pipeline_id: toPipelineId, card_pivots: relink(card.card_pivots), card_pivots_filtered: relink(card.card_pivots_filtered) } };
}
