// The due-date write of tiles, rows, cells and calendars: every cached copy
// (subtask lists included) first, then the "due-date" op on the card's outbox
// chain; the service's own answer (a cascade question included) reaches the
// caller unchanged, and the copies go back when it does not go through.
import type { QueryClient, QueryKey } from "@tanstack/react-query";
import type { CardCaches, CardSnapshot } from "../card-caches";
import type { CardQueue } from "../card-queue";
import { cardOfAnswer, getWithRelation } from "../card-api";

export interface DueDateVariables {
  cardId: number;
  dueDate: string;
  parentCardId?: number | null;
  cascade_subtasks?: boolean;
}

export interface DueDateDeps {
  queue: Pick<CardQueue, "cardFieldViaQueue">;
  caches: Pick<CardCaches, "cancelCardQueries" | "snapshotCardQueries" | "restoreSnapshots" | "patchCardInCaches" | "applyServerCardToCaches"> & {
    client: QueryClient;
  };
  reread?: typeof getWithRelation;
}

const SUBTASK_LISTS: QueryKey[] = [["subtask"]];

type Obj = Record<string, unknown>;

/** Sets the field on the entries with this id in the pages of the subtask lists. */
function patchSubtaskLists(client: QueryClient, cardId: number, fields: Obj): void {
  const patchItems = (items: unknown) =>
    Array.isArray(items) ? items.map((e) => (e && typeof e === "object" && Number((e as Obj).id) === cardId ? { ...(e as Obj), ...fields } : e)) : items;
  client.setQueriesData({ queryKey: ["subtask"] }, (data: unknown) => {
    const root = data as { pages?: Obj[] } | undefined;
    if (!root || !Array.isArray(root.pages)) return data;
    return { ...root, pages: root.pages.map((p) => ({ ...p, data: patchItems(p.data) })) };
  });
}

export function createDueDateWrite(deps: DueDateDeps) {
  const { caches } = deps;
  const reread = deps.reread ?? getWithRelation;

  async function before(v: DueDateVariables): Promise<CardSnapshot> {
    await caches.cancelCardQueries(SUBTASK_LISTS);
    const snapshot = caches.snapshotCardQueries(SUBTASK_LISTS);
    caches.patchCardInCaches({ cardId: v.cardId }, (card) => ({ ...card, due_date: v.dueDate }));
    patchSubtaskLists(caches.client, v.cardId, { due_date: v.dueDate });
    return snapshot;
  }

  async function send(v: DueDateVariables): Promise<unknown> {
    return deps.queue.cardFieldViaQueue({ op: "due-date", cardId: v.cardId, dueDate: v.dueDate, cascadeSubtasks: v.cascade_subtasks === true });
  }

  /** The service's card after the change, merged into the copies; a failed read keeps the optimistic value. */
  async function after(v: DueDateVariables): Promise<void> {
    try {
      const card = cardOfAnswer(await reread(v.cardId));
      if (!card) return;
      caches.applyServerCardToCaches(card);
      patchSubtaskLists(caches.client, v.cardId, { due_date: card.due_date ?? null });
    } catch (error) {
      console.warn("Error re-reading the card after its due date changed", error);
    }
  }

  /** The whole change: copies, send, re-read; the copies go back when it does not go through. */
  async function write(v: DueDateVariables): Promise<unknown> {
    const snapshot = await before(v);
    let answer: unknown;
    try {
      answer = await send(v);
    } catch (error) {
      caches.restoreSnapshots(snapshot);
      throw error;
    }
    await after(v);
    return answer;
  }

  return { write };
}
