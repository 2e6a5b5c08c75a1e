// The rules that turn a drop on the board into a place: which target wins,
// which column and index it means, where a sorted board really shows the card,
// and how a column drop maps onto the order of all columns, hidden ones too.
import { columnOfPlacement, idText, placementId, type BoardEntry, type BoardState } from "./board-entry";
import { parseWireTime } from "../../core/time";

// ---- drag ids ------------------------------------------------------------------------------

export const columnDragId = (columnKey: string) => `col-${columnKey}`;
export const gapDropId = (index: number, columnKey: string) => `drop-gap-${index}-${columnKey}`;
export const emptyDropId = (columnKey: string) => `drop-empty-${columnKey}`;
export const collapsedDropId = (columnKey: string) => `drop-collapsed-${columnKey}`;

/** What a drop target stands for, as its data says. */
export type DropTarget =
  | { kind: "gap"; columnKey: string; index: number }
  | { kind: "empty" | "collapsed"; columnKey: string }
  | { kind: "tile"; placement: string }
  | { kind: "column"; columnKey: string };

export interface DraggedCard {
  /** The column key the card was dragged from. */
  sourceKey: string;
  placement: string;
}

export interface ResolvedTarget {
  columnKey: string;
  index: number;
}

const indexIn = (list: BoardEntry[], placement: string) => list.findIndex((e) => placementId(e) === placement);
const without = (list: BoardEntry[], placement: string) => list.filter((e) => placementId(e) !== placement);

/**
 * The column and index a target means. The drag-start snapshot gives the
 * source column's order, so a target above the card's old place counts it out.
 */
export function resolveDropTarget(state: BoardState, snapshot: BoardState, drag: DraggedCard, target: DropTarget): ResolvedTarget | null {
  let columnKey: string;
  let index: number;
  if (target.kind === "gap") {
    columnKey = target.columnKey;
    index = target.index;
    if (columnKey === drag.sourceKey) {
      const from = indexIn(snapshot[drag.sourceKey]?.cards ?? [], drag.placement);
      if (from >= 0 && from < index) index -= 1;
    }
  } else if (target.kind !== "tile") {
    columnKey = target.columnKey;
    index = 0;
  } else {
    const holder = columnOfPlacement(state, target.placement);
    if (holder === undefined) return null;
    columnKey = holder;
    if (target.placement === drag.placement) index = indexIn(snapshot[drag.sourceKey]?.cards ?? state[holder]!.cards, drag.placement);
    else if (holder === drag.sourceKey) index = indexIn(snapshot[holder]?.cards ?? state[holder]!.cards, target.placement);
    else index = indexIn(without(state[holder]!.cards, drag.placement), target.placement);
  }
  const column = state[columnKey];
  if (!column) return null;
  const room = without(column.cards, drag.placement).length;
  return { columnKey, index: Math.max(0, Math.min(index, room)) };
}

export interface Placed {
  state: BoardState;
  fromKey: string;
  toKey: string;
  index: number;
  changed: boolean;
}

/** Takes the placement out of its column and puts it at the index of the target column. */
export function placeCard(state: BoardState, placement: string, to: ResolvedTarget): Placed | null {
  const fromKey = columnOfPlacement(state, placement);
  const target = state[to.columnKey];
  if (fromKey === undefined || !target) return null;
  const source = state[fromKey]!;
  const entry = source.cards[indexIn(source.cards, placement)]!;
  const rest = fromKey === to.columnKey ? without(source.cards, placement) : without(target.cards, placement);
  const index = Math.max(0, Math.min(to.index, rest.length));
  const list = [...rest.slice(0, index), entry, ...rest.slice(index)];
  if (fromKey === to.columnKey) {
    const changed = list.some((e, i) => e !== source.cards[i]);
    return { state: changed ? { ...state, [fromKey]: { ...source, cards: list } } : state, fromKey, toKey: fromKey, index, changed };
  }
  return {
    state: { ...state, [fromKey]: { ...source, cards: without(source.cards, placement) }, [to.columnKey]: { ...target, cards: list } },
    fromKey,
    toKey: to.columnKey,
    index,
    changed: true,
  };
}

// ---- sorted boards ---------------------------------------------------------------------------

function createdTime(entry: BoardEntry): number {
  const text = entry.card?.created_at ?? entry.created_at;
  if (typeof text !== "string" || text.trim() === "") return Number.POSITIVE_INFINITY;
  return parseWireTime(text)?.getTime() ?? Number.POSITIVE_INFINITY;
}

const linkNumber = (entry: BoardEntry) => Number(entry.card_pivot_id ?? entry.id ?? 0) || 0;

/** Where a sorted board shows the card among the column's other entries: by creation time, then link id. */
export function sortedDisplayIndex(others: BoardEntry[], moved: BoardEntry, order: "asc" | "desc"): number {
  const t = createdTime(moved);
  const id = linkNumber(moved);
  const at = others.findIndex((other) => {
    const ot = createdTime(other);
    const oid = linkNumber(other);
    return order === "desc" ? ot < t || (ot === t && oid < id) : ot > t || (ot === t && oid > id);
  });
  return at < 0 ? others.length : at;
}

// ---- choosing the target ---------------------------------------------------------------------

export interface Candidate {
  id: string;
  /** Kind of target: gap, tile, other drop zone, column. */
  kind: "gap" | "tile" | "drop" | "column" | "other";
  value: number;
}

const KIND_RANK: Record<Candidate["kind"], number> = { gap: 0, tile: 1, drop: 2, column: 3, other: 10 };

/** The winning card target: gaps before tiles before drop zones before columns, then the larger collision value. */
export function chooseCardTarget(underPointer: Candidate[], intersecting: Candidate[], last: string | null): string | null {
  const pool = underPointer.length > 0 ? underPointer : intersecting;
  if (pool.length === 0) return last;
  const best = [...pool].sort((a, b) => KIND_RANK[a.kind] - KIND_RANK[b.kind] || b.value - a.value)[0]!;
  return best.id;
}

// ---- columns ---------------------------------------------------------------------------------

export interface ColumnSlot {
  key: string;
  hidden: boolean;
}

/**
 * A column dropped on another: the new visible order, and the index the
 * dragged column takes among all columns (hidden ones keep their places).
 */
export function columnDropIndex(all: ColumnSlot[], visible: string[], dragged: string, target: string): { visible: string[]; index: number } | null {
  const from = visible.indexOf(dragged);
  const to = visible.indexOf(target);
  if (from < 0 || to < 0 || from === to) return null;
  const next = [...visible];
  next.splice(from, 1);
  next.splice(to, 0, dragged);
  let v = 0;
  const walked = all.map((slot) => (slot.hidden || !visible.includes(slot.key) ? slot.key : next[v++]!));
  const index = walked.indexOf(dragged);
  return { visible: next, index: index < 0 ? to : index };
}

/** Takes a column out of the answer's columns, puts it at the index and numbers every `sort` anew. */
export function reorderColumns<T extends { id?: unknown; sort?: unknown }>(columns: T[], columnId: unknown, toIndex: number): T[] {
  const sorted = [...columns].sort((a, b) => Number(a.sort ?? 0) - Number(b.sort ?? 0));
  const at = sorted.findIndex((c) => idText(c.id) === idText(columnId));
  if (at < 0) return columns;
  const [moved] = sorted.splice(at, 1);
  sorted.splice(Math.max(0, Math.min(toIndex, sorted.length)), 0, moved!);
  return sorted.map((c, sort) => ({ ...c, sort }));
}

// ---- the service's answer ----------------------------------------------------------------------

/**
 * Puts the moved placement where the service says the view shows it: at its
 * position, or out of the loaded page when it lies beyond it.
 */
export function placeByAnswer(list: BoardEntry[], placement: string, to: { view_position?: unknown; view_total?: unknown }): BoardEntry[] {
  const position = to.view_position;
  if (typeof position !== "number") return list;
  const at = indexIn(list, placement);
  if (at < 0) return list;
  const entry = list[at]!;
  const rest = without(list, placement);
  const loaded = list.length;
  if (typeof to.view_total === "number" && to.view_total > loaded && position >= loaded) return rest;
  const index = Math.max(0, Math.min(position, rest.length));
  return [...rest.slice(0, index), entry, ...rest.slice(index)];
}
