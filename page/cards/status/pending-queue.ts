// Changes asked for a card the service has not created yet, kept in order
// under its temporary id; the board takes them once the creation answers
// (and replays them) or when the card is dropped (and forgets them).

export type QueuedCardChange =
  | { type: "status"; nextStatus: string | null; nextProgress: string | null }
  | { type: "dueDate"; dueDate: string }
  | { type: "delete"; destroy: boolean };

const queued = new Map<string, QueuedCardChange[]>();

export function pushToMultiMap(temporaryId: string | number, change: QueuedCardChange): void {
  const key = String(temporaryId);
  queued.set(key, [...(queued.get(key) ?? []), change]);
}

export function takeFromMultiMap(temporaryId: string | number): QueuedCardChange[] {
  const key = String(temporaryId);
  const list = queued.get(key) ?? [];
  queued.delete(key);
  return list;
}
