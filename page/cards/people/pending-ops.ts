// Responsible changes made on a tile whose card is still being created: kept
// in memory, in order, until the card has its service id.
export type PendingResponsibleOp = { userId: number; action: "add" | "remove" };

const pending = new Map<string, PendingResponsibleOp[]>();

/** A page-made card's id: a finite number that is not whole. */
export const isTemporaryCardId = (id: unknown): boolean => typeof id === "number" && Number.isFinite(id) && !Number.isInteger(id);

export function queueResponsibleOp(cardId: number | string, op: PendingResponsibleOp): void {
  const key = String(cardId);
  pending.set(key, [...(pending.get(key) ?? []), op]);
}

/** The pending changes of a card, removed from the map (none: an empty list). */
export function takePendingResponsibleOps(cardId: number | string): PendingResponsibleOp[] {
  const key = String(cardId);
  const ops = pending.get(key) ?? [];
  pending.delete(key);
  return ops;
}
