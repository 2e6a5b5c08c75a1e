// When a tile redraws. The board hands out new entry objects on every
// reconciliation, so the entry is compared on what the tile shows: the people
// and labels by their content, not only their number, so a swapped person or
// a recoloured label shows at once.
import { cardOfEntry, type BoardCardEntry } from "./tile-fields";

type Obj = Record<string, unknown>;
const asObj = (value: unknown): Obj | null => (value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Obj) : null);
const list = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);

function person(value: unknown) {
  const entry = asObj(value) ?? {};
  const user = asObj(entry.user) ?? entry;
  return [entry.id, entry.user_id, user.id, user.name, user.email, user.photo, user.avatar, entry.role];
}

function label(value: unknown) {
  const entry = asObj(value) ?? {};
  const inner = asObj(entry.label_card);
  return [entry.id, inner?.id, inner?.name, inner?.color];
}

// Entries are replaced, never changed in place, so each entry object's signature is taken once. A tile
// compares against the props it last drew with: after an entry is swapped for an equal copy (a column
// fed again from its cache), every later redraw of the tile's drag bindings (a drag's start, each new
// target, the drop) would compare the two again.
const signatures = new WeakMap<BoardCardEntry, string>();

/** Everything of an entry that a tile draws. */
export function tileSignature(entry: BoardCardEntry): string {
  let signature = signatures.get(entry);
  if (signature === undefined) {
    signature = drawnSignature(entry);
    signatures.set(entry, signature);
  }
  return signature;
}

function drawnSignature(entry: BoardCardEntry): string {
  const card = cardOfEntry(entry);
  return JSON.stringify([
    entry.card_id,
    entry.card_pivot_id,
    entry.pipeline_id,
    entry.default_environment,
    card.id,
    card.uuid,
    card.title,
    card.priority,
    card.due_date,
    card.is_overdue,
    card.date_conclusion,
    card.progress,
    card.description,
    card.annotation,
    card.content,
    card.created_at,
    card.recurrent,
    card.recurrent_parent_id,
    asObj(card.last_annex)?.url,
    card.attachments_count,
    card.comments_count,
    card.notes_count,
    card.subtasks_count,
    card.checklist_subtasks_count,
    list(card.responsable).map(person),
    list(card.label_cards_active ?? card.label_cards).map(label),
    card.inputs,
    card.parent_card_id,
    asObj(card.parent_card ?? card.parent)?.title,
    list(card.card_pivots).map((pivot) => {
      const p = asObj(pivot) ?? {};
      const environment = asObj(p.environment) ?? {};
      const column = asObj(p.column) ?? {};
      return [p.id, environment.id, environment.name, environment.photo, environment.color, column.name, column.color];
    }),
  ]);
}

export function sameTileEntry(previous: BoardCardEntry, next: BoardCardEntry): boolean {
  return previous === next || tileSignature(previous) === tileSignature(next);
}
