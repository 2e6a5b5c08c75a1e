// What was asked of a board card while it was being created, sent once the
// service has given it its ids: each change in the order asked, on the card's
// outbox chain.
import type { CardWrites } from "../card-write";
import { takeFromMultiMap } from "./pending-queue";

export interface ReplayDeps {
  writes: Pick<CardWrites, "setStatus" | "remove">;
  /** The due-date write with its cascade question. */
  sendDueDate: (cardId: number, dueDate: string) => Promise<unknown>;
}

/**
 * Takes the changes kept under the temporary id and sends them for the
 * created card; a refused one is reported and the rest still go.
 */
export async function replayQueuedChanges(deps: ReplayDeps, temporaryId: string | number, card: { id: number; uuid?: string | null }): Promise<void> {
  const ref = { id: card.id, ...(card.uuid ? { uuid: card.uuid } : {}) };
  for (const change of takeFromMultiMap(temporaryId)) {
    try {
      if (change.type === "status") {
        await (await deps.writes.setStatus(ref, { date_conclusion: change.nextStatus, progress: change.nextProgress })).answer;
      } else if (change.type === "dueDate") {
        await deps.sendDueDate(card.id, change.dueDate);
      } else {
        await (await deps.writes.remove(ref, change.destroy)).answer;
        return;
      }
    } catch (error) {
      console.warn("A change asked while the card was being created was refused", change.type, error);
    }
  }
}
