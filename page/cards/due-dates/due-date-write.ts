// The due-date write of tiles, rows, cells and calendars: every cached copy
// (subtask lists included) first, then the "due-date" op on the card's outbox
// chain; the service's own answer (a cascade question included) reaches the
// caller unchanged, and the copies go back when it does not go through.
import type { QueryClient, QueryKey } from "@tanstack/react-query";
import type { CardCaches } from "../card-caches";
import type { CardWrites } from "../card-write";
import { cardOfAnswer, getWithRelation } from "../card-api";

export interface DueDateVariables {
  cardId: number;
  dueDate: string;
  parentCardId?: number | null;
  cascade_subtasks?: boolean;
}

export interface DueDateDeps {
  writes: Pick<CardWrites, "write">;
  caches: Pick<CardCaches, "applyServerCardToCaches"> & { client: QueryClient };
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

  /** The whole change: copies (subtask lists included), send, re-read; a refusal puts the copies back. */
  async function write(v: DueDateVariables): Promise<unknown> {
    const written = await deps.writes.write({
      card: { id: v.cardId },
      patch: { due_date: v.dueDate },
      send: { op: "due-date", cardId: v.cardId, dueDate: v.dueDate, cascadeSubtasks: v.cascade_subtasks === true },
      families: SUBTASK_LISTS,
      place: () => patchSubtaskLists(caches.client, v.cardId, { due_date: v.dueDate }),
    });
    const answer = await written.answer;
    await after(v);
    return answer;
  }

  return { write };
}
