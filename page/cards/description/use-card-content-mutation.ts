// The description write: one outbox operation on the card's chain, so it
// goes out behind the card's earlier changes and waits while offline.
import { useMutation, type QueryKey } from "@tanstack/react-query";
import { queryClient } from "../../core/query";
import { extractMentions } from "../../editor";
import { cardOfAnswer, type CardAnswer } from "../card-api";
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
    mutationFn: async (call: CardContentCall) =>
      (await cardStore.cardQueue.cardFieldViaQueue({
        op: "editor-content",
        cardId: contentCardId(call.cardId),
        content: call.content,
        mentions: mentionedPeople(call.content),
      })) as CardAnswer | null,
    onMutate: async (call) => {
      const keys = [...scopes, ...(call.invalidateScopes ?? [])];
      await Promise.all(keys.map((queryKey) => queryClient.cancelQueries({ queryKey })));
      return { keys, snapshot: keys.flatMap((queryKey) => queryClient.getQueriesData({ queryKey })) };
    },
    onSuccess: (answer) => {
      const card = cardOfAnswer(answer);
      if (card) cardStore.caches.applyServerCardToCaches(card);
    },
    onError: (_error, _call, context) => {
      for (const [key, data] of context?.snapshot ?? []) queryClient.setQueryData(key, data);
    },
    onSettled: (_answer, _error, _call, context) => {
      for (const queryKey of context?.keys ?? scopes) void queryClient.invalidateQueries({ queryKey, refetchType: "none" });
    },
  });
}
