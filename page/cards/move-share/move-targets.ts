// What a card can be moved to: environments, their columns, and tasks to put it under.
type Obj = Record<string, unknown>;

const idOf = (v: unknown): string | undefined => (v === undefined || v === null || v === "" ? undefined : String(v));

/**
 * The tasks a card may go under: never the card itself nor anything below it
 * (that would make it its own ancestor). Each entry's `ancestor_ids` tells
 * its chain; entries of the same list fill in chains the answer leaves out.
 */
export function taskTargets<T extends Obj>(entries: readonly T[], cardId: number | string): T[] {
  const own = String(cardId);
  const parentOf = new Map<string, string | undefined>();
  for (const e of entries) {
    const id = idOf(e.id);
    if (id) parentOf.set(id, idOf(e.parent_card_id));
  }
  const below = (entry: T): boolean => {
    const ancestors = Array.isArray(entry.ancestor_ids) ? entry.ancestor_ids.map(String) : [];
    if (ancestors.includes(own)) return true;
    const seen = new Set<string>();
    let parent = idOf(entry.parent_card_id);
    while (parent && !seen.has(parent)) {
      if (parent === own) return true;
      seen.add(parent);
      parent = parentOf.get(parent);
    }
    return false;
  };
  return entries.filter((e) => typeof e.title === "string" && e.title.trim() !== "" && idOf(e.id) !== own && !below(e));
}

export interface ColumnOption {
  id: number;
  name: string;
  color: string | null;
  photo: string | null;
}

/**
 * The column to show chosen: the one chosen while it is still listed, else
 * the card's current column when listed, else the first.
 */
export function columnChoice(columns: readonly ColumnOption[], chosen: number | null, cardColumn: number | null): number | null {
  if (chosen !== null && columns.some((c) => c.id === chosen)) return chosen;
  if (cardColumn !== null && columns.some((c) => c.id === cardColumn)) return cardColumn;
  return columns[0]?.id ?? null;
}

/** Environments whose name holds the typed text, without regard to case. */
export function matchEnvironments<T extends { name: string }>(environments: readonly T[], text: string): T[] {
  const wanted = text.trim().toLocaleLowerCase();
  return wanted === "" ? [...environments] : environments.filter((e) => e.name.toLocaleLowerCase().includes(wanted));
}

/** The card's column and environment as its first filtered placement names them, else its own fields. */
export function placementOf(card: Obj): { pipelineId: number | null; environmentId: number | null } {
  const pivots = Array.isArray(card.card_pivots_filtered) ? (card.card_pivots_filtered as Obj[]) : [];
  const first = pivots[0];
  const num = (v: unknown) => (v === undefined || v === null || v === "" || !Number.isFinite(Number(v)) ? null : Number(v));
  return {
    pipelineId: num(first?.pipeline_id) ?? num(card.pipeline_id),
    environmentId: num(first?.environment_id) ?? num(card.environment_id),
  };
}
