// The comment writes that change the card's cached copies, through the card
// write primitive: the counter and the list change at once and come back
// exactly as they were when the service refuses.
import type { CardCaches } from "../card-caches";
import type { Card } from "../card-record";
import type { CardWrites } from "../card-write";
import { serviceCount, withoutComment } from "./comment-list-cache";
import { cardCommentsKey, type CardComment } from "./comment-record";

export interface CommentWriteDeps {
  writes: Pick<CardWrites, "write">;
  caches: Pick<CardCaches, "client" | "patchCardInCaches">;
}

export const commentCard = (cardId: number, cardUuid?: string) => ({ id: cardId, ...(cardUuid ? { uuid: cardUuid } : {}) });

/** The card's comment counter moved by `delta`, never below 0. */
export const countedBy = (delta: number) => (card: Card) => ({ comments_count: Math.max(0, (typeof card.comments_count === "number" ? card.comments_count : 0) + delta) });

/** The counter as the service counts it, on every cached copy. */
export function setServiceCount(caches: CommentWriteDeps["caches"], cardId: number, count: number, cardUuid?: string): void {
  caches.patchCardInCaches({ cardId, ...(cardUuid ? { cardUuid } : {}) }, (c) => ({ ...c, comments_count: count }));
}

/** Deletes a comment on the card's chain; the list loses it and the counter drops at once. */
export async function deleteComment(deps: CommentWriteDeps, cardId: number, cardUuid: string | undefined, comment: Pick<CardComment, "id">): Promise<unknown> {
  const key = cardCommentsKey(cardId);
  const { removed } = withoutComment(deps.caches.client.getQueryData(key), comment.id);
  const write = await deps.writes.write({
    card: commentCard(cardId, cardUuid),
    ...(removed ? { patch: countedBy(-1) } : {}),
    send: { op: "comment-delete", cardId, commentId: comment.id },
    changes: [[key, (cache) => withoutComment(cache, comment.id).cache]],
  });
  const answer = await write.answer;
  const count = serviceCount(answer);
  if (count !== undefined) setServiceCount(deps.caches, cardId, count, cardUuid);
  return answer;
}
