// Card changes still waiting in the outbox, laid over what the board reads
// (the local database after a reload, or a service answer computed before
// they were sent), so every view shows them as the page did when they were
// made. Nothing is enqueued here: the outbox sends each action once.
import { UPDATE_FIELDS } from "../../cards";
import { localDb, type LocalDatabase } from "../../core/db";
import type { PendingAction } from "../../outbox";
import type { BoardCardEntry, BoardPipeline, ColumnCardPage, EnvironmentBoard } from "./board-types";
import { readLocalCardEntry } from "./local-board";

type Obj = Record<string, unknown>;

export interface OverlayParts {
  /** The outbox's open actions (pending or being sent), oldest first. */
  actions: readonly PendingAction[];
  /** A placement's stored entry, for a card moved into a column that the data lacks. */
  entryOf?: (cardPivotId: number) => Promise<BoardCardEntry | undefined>;
  /** Moves only land in the plain view, whose order the outbox's positions name. */
  plainView: boolean;
}

const text = (v: unknown) => (v === undefined || v === null || v === "" ? undefined : String(v));
const asObj = (v: unknown) => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Obj) : undefined);
const SERVICE_FIELD_OF: Record<string, string> = UPDATE_FIELDS;

/** The card fields an action changes, or undefined when it changes none a tile shows. */
function fieldChanges(action: PendingAction): Obj | undefined {
  const p = action.payload as Obj;
  switch (p.op) {
    case "update":
    case "subtask-update": {
      const changes: Obj = {};
      for (const [name, value] of Object.entries(p)) {
        const field = SERVICE_FIELD_OF[name];
        // a column named in an update moves nothing on the board by itself
        if (field && field !== "pipeline_id") changes[field] = value;
      }
      return Object.keys(changes).length > 0 ? changes : undefined;
    }
    case "status":
      return { date_conclusion: p.dateConclusion ?? null, progress: p.progress ?? null };
    case "due-date":
      return { due_date: p.dueDate ?? null };
    default:
      return undefined;
  }
}

/** Whether an entry shows the card an action is about. */
function isCardOf(entry: BoardCardEntry, action: PendingAction): boolean {
  const p = action.payload as Obj;
  const names = new Set([text(p.cardId), text(p.cardUuid), text(action.entityId)].filter((n): n is string => n !== undefined));
  return [entry.card_id, entry.card?.id, entry.card?.uuid].some((n) => names.has(text(n) ?? ""));
}

interface Move {
  pivot: string;
  to: string;
  position: number;
}

function moveOf(action: PendingAction): Move | undefined {
  const p = action.payload as Obj;
  const pivot = text(p.cardPivotId);
  const to = text(p.toPipelineId);
  if (p.op !== "move" || pivot === undefined || to === undefined) return undefined;
  return { pivot, to, position: Math.max(0, Number(p.toPosition) || 0) };
}

const cardActions = (actions: readonly PendingAction[]) => actions.filter((a) => a.entity === "cards");

/** One column's entries with the actions applied, and how its total changes. */
function overlayEntries(
  columnId: unknown,
  start: BoardCardEntry[],
  actions: readonly PendingAction[],
  moved: Map<string, BoardCardEntry>,
  plainView: boolean,
  complete: boolean,
): { entries: BoardCardEntry[]; delta: number } {
  const column = text(columnId);
  let entries = start;
  let delta = 0;
  for (const action of actions) {
    const changes = fieldChanges(action);
    if (changes) {
      entries = entries.map((e) => (isCardOf(e, action) ? { ...e, card: { ...e.card, ...changes } } : e));
      continue;
    }
    if ((action.payload as Obj).op === "delete") {
      const kept = entries.filter((e) => !isCardOf(e, action));
      delta -= entries.length - kept.length;
      entries = kept;
      continue;
    }
    const move = moveOf(action);
    if (!move) continue;
    const at = entries.findIndex((e) => text(e.card_pivot_id) === move.pivot);
    const here = at >= 0 ? entries[at] : undefined;
    if (move.to !== column) {
      if (here) {
        entries = entries.filter((_, i) => i !== at);
        delta -= 1;
      }
      continue;
    }
    const entry = here ?? moved.get(move.pivot);
    // a place past the loaded page belongs to a later page
    if (!entry || !plainView || (!complete && move.position > entries.length - (here ? 1 : 0))) continue;
    const rest = here ? entries.filter((_, i) => i !== at) : entries;
    const to = Number(move.to) || move.to;
    const placed = { ...entry, pipeline_id: to, card: { ...entry.card, pipeline_id: to } };
    const index = Math.min(move.position, rest.length);
    entries = [...rest.slice(0, index), placed, ...rest.slice(index)];
    if (!here) delta += 1;
  }
  return { entries, delta };
}

/** The entries of moved placements the data does not hold, read from the local database. */
async function movedEntries(
  actions: readonly PendingAction[],
  held: readonly BoardCardEntry[],
  entryOf: OverlayParts["entryOf"],
): Promise<Map<string, BoardCardEntry>> {
  const found = new Map<string, BoardCardEntry>();
  for (const entry of held) found.set(text(entry.card_pivot_id) ?? "", entry);
  for (const action of actions) {
    const move = moveOf(action);
    if (!move || found.has(move.pivot) || !entryOf) continue;
    const id = Number(move.pivot);
    const entry = Number.isInteger(id) && id > 0 ? await entryOf(id).catch(() => undefined) : undefined;
    if (entry) found.set(move.pivot, entry);
  }
  // field changes made before the move reach the entry it takes along (later ones apply again: they only set fields)
  const edits = actions.filter((a) => fieldChanges(a) !== undefined);
  for (const [pivot, entry] of found) found.set(pivot, overlayEntries(undefined, [entry], edits, new Map(), false, true).entries[0]!);
  return found;
}

const localEntryOf = (db: LocalDatabase) => (id: number) => readLocalCardEntry(id, db);

function columnEntries(column: BoardPipeline): BoardCardEntry[] {
  const cards = column.cards as unknown;
  if (Array.isArray(cards)) return cards as BoardCardEntry[];
  const data = asObj(cards)?.data;
  return Array.isArray(data) ? (data as BoardCardEntry[]) : [];
}

function withColumnEntries(column: BoardPipeline, entries: BoardCardEntry[], delta: number): BoardPipeline {
  const bump = (n: unknown, fallback: number) => Math.max(0, (typeof n === "number" ? n : fallback) + delta);
  const cards = column.cards as unknown;
  if (Array.isArray(cards)) return { ...column, cards: entries as never, total_cards: bump(column.total_cards, cards.length) };
  const page = asObj(cards) ?? {};
  return { ...column, cards: { ...page, data: entries, total: bump(page.total, columnEntries(column).length) } as BoardPipeline["cards"] };
}

/** A board answer's columns with the open card actions applied to their first pages. */
export async function overlayBoardColumns(columns: BoardPipeline[], parts: OverlayParts, db: LocalDatabase = localDb): Promise<BoardPipeline[]> {
  const actions = cardActions(parts.actions);
  if (actions.length === 0) return columns;
  const moved = await movedEntries(actions, columns.flatMap(columnEntries), parts.entryOf ?? localEntryOf(db));
  return columns.map((column) => {
    const start = columnEntries(column);
    const page = asObj(column.cards as unknown);
    const complete = Array.isArray(column.cards) || !(typeof page?.total === "number" && page.total > start.length);
    const { entries, delta } = overlayEntries(column.id, start, actions, moved, parts.plainView, complete);
    return entries === start && delta === 0 ? column : withColumnEntries(column, entries, delta);
  });
}

export async function overlayBoard(board: EnvironmentBoard, parts: OverlayParts, db: LocalDatabase = localDb): Promise<EnvironmentBoard> {
  const pipelines = await overlayBoardColumns(board.pipelines, parts, db);
  return pipelines === board.pipelines ? board : { ...board, pipelines };
}

/** One page of a column with the open card actions applied; only the first page gains moved cards. */
export async function overlayColumnPage(columnId: unknown, page: ColumnCardPage, parts: OverlayParts, db: LocalDatabase = localDb): Promise<ColumnCardPage> {
  const actions = cardActions(parts.actions);
  if (actions.length === 0) return page;
  const moved = page.currentPage === 1 ? await movedEntries(actions, page.cards, parts.entryOf ?? localEntryOf(db)) : new Map<string, BoardCardEntry>();
  // a later page keeps its cards where they are: the outbox's positions count from the column's top
  const { entries, delta } = overlayEntries(columnId, page.cards, actions, moved, parts.plainView && page.currentPage === 1, !page.hasMore);
  if (entries === page.cards && delta === 0) return page;
  return { ...page, cards: entries, total: Math.max(0, page.total + delta) };
}
