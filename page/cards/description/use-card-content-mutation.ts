// The description write: one outbox operation on the card's chain through the
// card write primitive, so it goes out behind the card's earlier changes and
// waits while offline.
import { useMutation, type QueryKey } from "@tanstack/react-query";
import { queryClient } from "../../core/query";
import { extractMentions } from "../../editor";
import { cardOfAnswer, type CardAnswer } from "../card-api";
import { cardRefOf } from "../card-write";
import { cardStore } from "../page-cards";

/** The families whose cached copies carry the description. */
export const CONTENT_SCOPES: QueryKey[] = [["cardData"], ["cardDataV2"]];

export interface CardContentCall {
  /** The card's uuid, else its service id. */
  cardId: string | number;
  content: string;
  invalidateScopes?: QueryKey[];
}

/** A text id with a dash is a uuid and travels as text; any other id as a number. */
export const contentCardId = (id: string | number): string | number => (typeof id === "string" && id.includes("-") ? id : Number(id));

/** The people a description mentions, as the service is told (group mentions are not people). */
export const mentionedPeople = (content: string): number[] =>
  extractMentions(content).flatMap((m) => (typeof m.user_id === "number" ? [m.user_id] : []));

export function useCardContentMutation({ scopes = CONTENT_SCOPES }: { scopes?: QueryKey[] } = {}) {
  return useMutation({
    networkMode: "always",
    // the text is drawn by the editor itself: the write holds the copies and merges the answer
    mutationFn: async (call: CardContentCall) => {
      const cardId = contentCardId(call.cardId);
      const write = await cardStore.writes.write({
        card: cardRefOf(cardId),
        send: { op: "editor-content", cardId, content: call.content, mentions: mentionedPeople(call.content) },
        families: [...scopes, ...(call.invalidateScopes ?? [])],
      });
      return (await write.answer) as CardAnswer | null;
    },
    onSuccess: (answer) => {
      const card = cardOfAnswer(answer);
      if (card) cardStore.caches.applyServerCardToCaches(card);
    },
    onSettled: (_answer, _error, call) => {
      for (const queryKey of [...scopes, ...(call.invalidateScopes ?? [])]) void queryClient.invalidateQueries({ queryKey, refetchType: "none" });
    },
  });
}
