// Changes other tabs and devices make reach the board as window events. They
// are gathered for a moment and applied in one pass; while a card is dragged
// they wait, and are applied once the drop is settled, so none is lost.
import { asObj, cardIdOf, idText, placementId, type BoardEntry, type BoardState, type Obj } from "./board-entry";
import { bumpTotal } from "./board-state";
import { CARD_TILE_FIELDS } from "../../cards";

export type LiveEvent =
  | { type: "patch"; patch: Obj }
  | { type: "deleted"; cardId: unknown; pipelineId: unknown }
  | { type: "deleted-failed"; card: Obj; pipelineId: unknown }
  | { type: "moved-environment"; cardId: unknown; fromPipelineId: unknown; toPipelineId: unknown };

/** Card fields a pushed patch may overwrite on the board: the tile's, the body and the cover. */
const PATCH_FIELDS = [...CARD_TILE_FIELDS, "content", "last_annex", "attachments_count"] as const;

const EMPTY_IS_NULL = new Set(["priority", "due_date"]);

function mergeInput(inputs: unknown[], partial: Obj): unknown[] {
  const id = idText(partial.input_card_id ?? partial.id);
  const at = inputs.findIndex((i) => idText(asObj(i)?.input_card_id ?? asObj(i)?.id) === id);
  if (at < 0) return [...inputs, partial];
  return inputs.map((i, n) => (n === at ? { ...asObj(i), ...partial } : i));
}

function patchCard(card: Obj, patch: Obj): Obj {
  const next: Obj = { ...card };
  for (const field of PATCH_FIELDS) {
    if (!(field in patch)) continue;
    const value = patch[field];
    next[field] = EMPTY_IS_NULL.has(field) && value === "" ? null : value;
  }
  if (!("inputs" in patch) && Array.isArray(patch.partial_inputs)) {
    let inputs = Array.isArray(card.inputs) ? card.inputs : [];
    for (const p of patch.partial_inputs) if (asObj(p)) inputs = mergeInput(inputs, p as Obj);
    next.inputs = inputs;
  }
  return next;
}

export interface LiveContext {
  /** The column key of a column id, when the column is on this board. */
  keyOfColumn(pipelineId: unknown): string | undefined;
}

const mapColumns = (state: BoardState, fn: (cards: BoardEntry[], key: string) => BoardEntry[]): BoardState => {
  let changed = false;
  const next: BoardState = {};
  for (const [key, column] of Object.entries(state)) {
    const cards = fn(column.cards, key);
    if (cards !== column.cards) changed = true;
    next[key] = cards === column.cards ? column : { ...column, cards };
  }
  return changed ? next : state;
};

/** One live event applied to the board state. A card on two columns gets a patch on both placements. */
export function applyLiveEvent(state: BoardState, event: LiveEvent, ctx: LiveContext): BoardState {
  switch (event.type) {
    case "patch": {
      const id = idText(event.patch.card_id ?? event.patch.id);
      if (id === undefined) return state;
      return mapColumns(state, (cards) => {
        if (!cards.some((e) => cardIdOf(e) === id)) return cards;
        return cards.map((e) => (cardIdOf(e) === id ? { ...e, card: patchCard(e.card ?? {}, event.patch) } : e));
      });
    }
    case "deleted": {
      const id = idText(event.cardId);
      const next = mapColumns(state, (cards) => (cards.some((e) => cardIdOf(e) === id) ? cards.filter((e) => cardIdOf(e) !== id) : cards));
      const key = ctx.keyOfColumn(event.pipelineId);
      return next === state || key === undefined ? next : bumpTotal(next, key, -1);
    }
    case "deleted-failed": {
      const key = ctx.keyOfColumn(event.pipelineId);
      const column = key === undefined ? undefined : state[key];
      if (!key || !column) return state;
      const entry = event.card as BoardEntry;
      if (column.cards.some((e) => placementId(e) === placementId(entry))) return state;
      return bumpTotal({ ...state, [key]: { ...column, cards: [entry, ...column.cards] } }, key, 1);
    }
    case "moved-environment": {
      const to = ctx.keyOfColumn(event.toPipelineId);
      if (to === undefined || !state[to]) return state;
      const id = idText(event.cardId);
      let moved: BoardEntry | undefined;
      let fromKey: string | undefined;
      for (const [key, column] of Object.entries(state)) {
        const found = column.cards.find((e) => cardIdOf(e) === id);
        if (found) {
          moved = found;
          fromKey = key;
          break;
        }
      }
      if (!moved || fromKey === undefined) return state;
      const pipelineId = event.toPipelineId;
      const entry: BoardEntry = { ...moved, pipeline_id: pipelineId as number, card: { ...moved.card, pipeline_id: pipelineId } };
      let next: BoardState = { ...state, [fromKey]: { ...state[fromKey]!, cards: state[fromKey]!.cards.filter((e) => e !== moved) } };
      next = { ...next, [to]: { ...next[to]!, cards: [entry, ...next[to]!.cards] } };
      if (fromKey === to) return next;
      return bumpTotal(bumpTotal(next, fromKey, -1), to, 1);
    }
  }
}

/**
 * Holds live events: a single patch waits 100 ms for company, a batch is
 * applied at once with everything waiting; while paused (a drag) nothing is
 * applied and everything stays queued for the resume.
 */
export class LiveUpdateQueue {
  private queue: LiveEvent[] = [];
  private timer: ReturnType<typeof setTimeout> | null = null;
  private paused = false;

  constructor(
    private readonly apply: (events: LiveEvent[]) => void,
    private readonly delayMs = 100,
  ) {}

  push(event: LiveEvent): void {
    this.queue.push(event);
    if (this.paused || this.timer !== null) return;
    this.timer = setTimeout(() => this.flush(), this.delayMs);
  }

  pushNow(events: LiveEvent[]): void {
    this.queue.push(...events);
    if (!this.paused) this.flush();
  }

  pause(): void {
    this.paused = true;
    this.clearTimer();
  }

  resume(): void {
    this.paused = false;
    if (this.queue.length > 0) this.flush();
  }

  get pending(): number {
    return this.queue.length;
  }

  dispose(): void {
    this.clearTimer();
    this.queue = [];
  }

  private clearTimer(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }

  private flush(): void {
    this.clearTimer();
    if (this.paused || this.queue.length === 0) return;
    const events = this.queue;
    this.queue = [];
    this.apply(events);
  }
}
