// The board entry a new card shows before the service has answered, its
// placement in the cached boards and column lists, and the swap of its
// temporary ids for the service's once the create has been sent.
import type { CardPivot } from "../card-record";

type Obj = Record<string, unknown>;

const asObj = (v: unknown): Obj | undefined => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Obj) : undefined);

/** Milliseconds plus a fraction: never an integer, so never a service id. */
export function temporaryCardId(now: number = Date.now(), random: () => number = Math.random): number {
  const fraction = random();
  // a fraction of exactly 0 would give an integer
  return now + (fraction > 0 && fraction < 1 ? fraction : 0.5);
}

export interface OptimisticEntryInput {
  tempId: number;
  uuid: string;
  clientKey: string;
  title: string;
  description: string;
  userId: number | null;
  pipelineId: number | string;
  environmentId: number;
  environmentName: string;
  pipelineMeta: { color?: string | null; name?: string | null };
  parentCardId: number | string | null;
  annotation: string | null;
  now: Date;
}

export function buildOptimisticEntry(input: OptimisticEntryInput): CardPivot & { card: Obj } {
  const T = input.tempId;
  const stamp = input.now.toISOString();
  return {
    card_id: T,
    card_pivot_id: T,
    client_key: input.clientKey,
    pipeline_id: input.pipelineId,
    sort_card: 0,
    environment_id: input.environmentId,
    default_environment: input.environmentId,
    card: {
      id: T,
      uuid: input.uuid,
      title: input.title,
      description: input.description,
      created_at: stamp,
      updated_at: stamp,
      user_id: input.userId,
      pipeline_id: input.pipelineId,
      date_conclusion: null,
      priority: null,
      date: null,
      start_date: null,
      end_date: null,
      parent_card_id: input.parentCardId,
      annotation: input.annotation,
      comments: [],
      notes: [],
      subtasks: [],
      checklist_subtasks: [],
      label_cards_active: [],
      inputs: [],
      responsable: [],
      card_pivots: [
        {
          id: T,
          environment: { id: input.environmentId, name: input.environmentName },
          column: { id: input.pipelineId, color: input.pipelineMeta.color ?? null, name: input.pipelineMeta.name ?? null },
        },
      ],
    },
  };
}

// ---- placement -------------------------------------------------------------------------

export interface Placement {
  /** The target column: its service id, or the client key of a column being created. */
  column: number | string;
  top: boolean;
  online: boolean;
}

const sameColumn = (column: Obj, target: number | string) =>
  [column.id, column.client_key, column.uuid].some((name) => name !== undefined && name !== null && String(name) === String(target));

const numberOr = (v: unknown, fallback: number) => (typeof v === "number" && Number.isFinite(v) ? v : fallback);

/** Whether a board column's first page leaves cards for later pages. */
function boardPageHasMore(page: Obj): boolean {
  if (page.has_more === true) return true;
  const current = numberOr(page.current_page, 1);
  const last = numberOr(page.last_page, current);
  return current < last;
}

/**
 * Puts the entry into the board's target column: first when `top`, else last.
 * An entry for the bottom of a column with more pages belongs to a page the
 * board has not loaded: online the board is left alone (the service's page
 * brings it), offline it is shown at once.
 */
export function placeInBoard(data: unknown, entry: Obj, placement: Placement): { data: unknown; inserted: boolean } {
  const root = asObj(data);
  const field = Array.isArray(root?.pipelines) ? "pipelines" : Array.isArray(root?.columns) ? "columns" : undefined;
  if (!root || !field) return { data, inserted: false };
  let inserted = false;
  const columns = (root[field] as unknown[]).map((c) => {
    const column = asObj(c);
    if (!column || inserted || !sameColumn(column, placement.column)) return c;
    const cards = column.cards;
    if (Array.isArray(cards)) {
      inserted = true;
      const next = placement.top ? [entry, ...cards] : [...cards, entry];
      return { ...column, cards: next, total_cards: numberOr(column.total_cards, cards.length) + 1 };
    }
    const page = asObj(cards) ?? { data: [], total: 0, per_page: 8, current_page: 1, last_page: 1 };
    const list = Array.isArray(page.data) ? page.data : [];
    if (!placement.top && placement.online && boardPageHasMore(page)) return c;
    inserted = true;
    const next = placement.top ? [entry, ...list] : [...list, entry];
    return { ...column, cards: { ...page, data: next, total: numberOr(page.total, list.length) + 1 } };
  });
  return inserted ? { data: { ...root, [field]: columns }, inserted } : { data, inserted };
}

const pageField = (p: Obj): "cards" | "data" | undefined => (Array.isArray(p.cards) ? "cards" : Array.isArray(p.data) ? "data" : undefined);

/**
 * The same rule for a column's cached pages: first in the first page when
 * `top`, else last in the last page unless that page says more follow. A
 * single-page list is changed only while it shows page 1.
 */
export function placeInColumnList(data: unknown, entry: Obj, placement: Omit<Placement, "column">): { data: unknown; inserted: boolean } {
  const root = asObj(data);
  if (!root) return { data, inserted: false };
  if (Array.isArray(root.pages)) {
    const pages = root.pages as unknown[];
    if (pages.length === 0) return { data, inserted: false };
    const at = placement.top ? 0 : pages.length - 1;
    const target = asObj(pages[at]);
    const field = target ? pageField(target) : undefined;
    if (!target || !field) return { data, inserted: false };
    if (!placement.top && placement.online && target.hasMore === true) return { data, inserted: false };
    const items = target[field] as unknown[];
    const placed = { ...target, [field]: placement.top ? [entry, ...items] : [...items, entry] };
    const count = pages.reduce<number>((n, p) => {
      const page = asObj(p);
      const own = page ? pageField(page) : undefined;
      return own ? n + (page![own] as unknown[]).length : n;
    }, 0);
    // every page carries the column's total
    const next = pages.map((p, i) => {
      const page = i === at ? placed : asObj(p);
      return page ? { ...page, total: numberOr(page.total, count) + 1 } : p;
    });
    return { data: { ...root, pages: next }, inserted: true };
  }
  const field = pageField(root);
  if (!field) return { data, inserted: false };
  if (numberOr(root.currentPage ?? root.current_page, 1) !== 1) return { data, inserted: false };
  if (!placement.top && placement.online && (root.hasMore === true || root.has_more === true)) return { data, inserted: false };
  const items = root[field] as unknown[];
  return { data: { ...root, [field]: placement.top ? [entry, ...items] : [...items, entry], total: numberOr(root.total, items.length) + 1 }, inserted: true };
}

// ---- the service's ids -------------------------------------------------------------------

export interface RealIds {
  cardId: number | string;
  cardPivotId: number | string;
  card: Obj | undefined;
}

const numeric = (v: unknown): number | undefined => {
  if (typeof v === "number" && Number.isFinite(v)) return v;
  if (typeof v === "string" && /^\d+$/.test(v.trim())) return Number(v);
  return undefined;
};

/** The ids the create answer gives the entry; the temporary id stays for anything the answer lacks. */
export function realIdsOf(answer: unknown, tempId: number): RealIds {
  const root = asObj(answer) ?? {};
  const card = asObj(root.card);
  const inner = asObj(card?.card);
  const cardId = numeric(card?.card_id) ?? numeric(inner?.id) ?? numeric(root.card_id) ?? numeric(card?.id) ?? tempId;
  const cardPivotId = numeric(root.card_pivot_id) ?? numeric(root.card_id) ?? numeric(card?.card_pivot_id) ?? numeric(card?.pivot_id) ?? cardId;
  return { cardId, cardPivotId, card: inner ?? card };
}

const holdsTemp = (entry: Obj, T: string) =>
  [entry.card_id, entry.id, asObj(entry.card)?.id].some((v) => v !== undefined && v !== null && String(v) === T);

function swapEntry(entry: unknown, T: string, ids: RealIds): unknown {
  const e = asObj(entry);
  if (!e || !holdsTemp(e, T)) return entry;
  const card = asObj(e.card) ?? {};
  return {
    ...e,
    card_id: ids.cardId,
    card_pivot_id: ids.cardPivotId,
    card: { ...card, id: ids.card?.id ?? card.id, uuid: ids.card?.uuid ?? card.uuid },
  };
}

function swapList(items: unknown[], T: string, ids: RealIds): unknown[] {
  let changed = false;
  const out = items.map((item) => {
    const next = swapEntry(item, T, ids);
    if (next !== item) changed = true;
    return next;
  });
  return changed ? out : items;
}

const less = (total: unknown, removed: number) => Math.max(0, numberOr(total, 0) - removed);

/**
 * Runs `edit` over each column's cards of a board answer (plain or paged);
 * a list it shortens takes the column's total down with it. Answers undefined
 * for what is not a board answer, `root` itself when no list changed.
 */
function editBoardColumns(root: Obj, edit: (items: unknown[]) => unknown[]): Obj | undefined {
  const field = Array.isArray(root.pipelines) ? "pipelines" : Array.isArray(root.columns) ? "columns" : undefined;
  if (!field) return undefined;
  let changed = false;
  const columns = (root[field] as unknown[]).map((c) => {
    const column = asObj(c);
    if (!column) return c;
    if (Array.isArray(column.cards)) {
      const next = edit(column.cards);
      if (next === column.cards) return c;
      changed = true;
      const removed = column.cards.length - next.length;
      return removed > 0 ? { ...column, cards: next, total_cards: less(column.total_cards, removed) } : { ...column, cards: next };
    }
    const page = asObj(column.cards);
    if (!page || !Array.isArray(page.data)) return c;
    const next = edit(page.data);
    if (next === page.data) return c;
    changed = true;
    const removed = page.data.length - next.length;
    return { ...column, cards: removed > 0 ? { ...page, data: next, total: less(page.total, removed) } : { ...page, data: next } };
  });
  return changed ? { ...root, [field]: columns } : root;
}

/** Rewrites a board answer or a column list, answering the same object when nothing held the temporary id. */
export function swapTemporaryIds(data: unknown, tempId: number, ids: RealIds): unknown {
  const T = String(tempId);
  const root = asObj(data);
  if (!root) return data;
  const board = editBoardColumns(root, (items) => swapList(items, T, ids));
  if (board) return board === root ? data : board;
  const visit = (page: Obj): Obj => {
    const own = pageField(page);
    if (!own) return page;
    const next = swapList(page[own] as unknown[], T, ids);
    return next === page[own] ? page : { ...page, [own]: next };
  };
  if (Array.isArray(root.pages)) {
    let changed = false;
    const pages = root.pages.map((p) => {
      const page = asObj(p);
      if (!page) return p;
      const next = visit(page);
      if (next !== page) changed = true;
      return next;
    });
    return changed ? { ...root, pages } : data;
  }
  return visit(root);
}
