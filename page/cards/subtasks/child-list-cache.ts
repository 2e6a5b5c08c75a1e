// The rewrite, held write and refresh of every cached list of one parent.
import { cancelRefetches } from "../../core/query";
import type { QueryClient, QueryKey } from "@tanstack/react-query";
import { cardStore } from "../page-cards";
import { typingChildTitle, type ChildPages } from "../child-rows";

export class ChildListCache {
  constructor(
    private readonly client: QueryClient,
    readonly parentKey: QueryKey,
    /** The parent's counter of open children in the card caches. */
    private readonly counterField: "subtasks_count" | "checklist_subtasks_count",
    private readonly parentId: number,
    /** The service's counters of the parent's children. */
    private readonly readAmount: (parentId: number) => Promise<{ amount_subtask_pending: number }>,
  ) {}

  async cancel(): Promise<void> {
    await cancelRefetches(this.client, this.parentKey);
  }

  rewrite(change: (data: ChildPages | undefined) => ChildPages | undefined): void {
    for (const [key, data] of this.client.getQueriesData<ChildPages>({ queryKey: this.parentKey })) {
      const next = change(data);
      if (next !== data) this.client.setQueryData(key, next);
    }
  }

  /**
   * A change to every list of the parent, sent through the card write
   * primitive: the lists are held while it is drawn, and a refusal puts them
   * back before it reaches the caller.
   */
  write<T>(change: (data: ChildPages | undefined) => ChildPages | undefined, send: () => Promise<T>): Promise<T> {
    return cardStore.writes.direct({ changes: [[this.parentKey, (data) => change(data as ChildPages | undefined)]], send });
  }

  rewriteOne(key: QueryKey, change: (data: ChildPages | undefined) => ChildPages | undefined): void {
    this.client.setQueryData<ChildPages>(key, (data) => change(data));
  }

  /** The parent's open-children counter on its tile and in its details; never below 0. */
  bumpParent(delta: number): void {
    if (delta === 0) return;
    const field = this.counterField;
    cardStore.caches.patchCardInCaches({ cardId: this.parentId }, (card) => ({ ...card, [field]: Math.max(0, Number(card[field] ?? 0) + delta) }));
  }

  /**
   * Every list of the parent again (while a title is being typed only those
   * not on screen), and the parent's counter as the service counts it: a board
   * refetched while a write was on its way holds a count without that write's
   * bump, and further bumps would only add to the error.
   */
  refetch(): Promise<void> {
    const field = this.counterField;
    const settled = this.readAmount(this.parentId).then(
      ({ amount_subtask_pending: pending }) => cardStore.caches.patchCardInCaches({ cardId: this.parentId }, (card) => (card[field] === pending ? card : { ...card, [field]: pending })),
      () => undefined, // offline: the bumps stand until the next answer
    );
    const lists = this.client.invalidateQueries({ queryKey: this.parentKey, refetchType: typingChildTitle() ? "inactive" : "active" });
    return Promise.all([settled, lists]).then(() => undefined);
  }

  markStale(refetchType: "none" | "inactive" | "active" = "none"): Promise<void> {
    return this.client.invalidateQueries({ queryKey: this.parentKey, refetchType });
  }
}
