import { useCallback } from "react";
import { useMutation } from "@tanstack/react-query";
import { queryClient } from "../../core/query";
import { cardStore } from "../page-cards";
import { createCardUpdate, type CardUpdateOptions, type CardUpdateVariables } from "./card-update";

export const pageCardUpdate = createCardUpdate({ client: queryClient, writes: cardStore.writes, caches: cardStore.caches });

/**
 * Saves a card's own fields optimistically through the outbox; it runs
 * offline too, since the outbox keeps the change. Rejects with the service's
 * error; callers show their own messages.
 */
export function useUpdateCardMutation(cardId: number | string, options: CardUpdateOptions = {}, cardUuid?: string | null) {
  const { defaultInvalidateScopes, defaultInvalidateQueryKeys } = options;
  const mutationFn = useCallback(
    (variables: CardUpdateVariables) =>
      pageCardUpdate.update({ cardId, cardUuid: cardUuid ?? null }, variables, {
        ...(defaultInvalidateScopes ? { defaultInvalidateScopes } : {}),
        ...(defaultInvalidateQueryKeys ? { defaultInvalidateQueryKeys } : {}),
      }),
    [cardId, cardUuid, defaultInvalidateScopes, defaultInvalidateQueryKeys],
  );
  return useMutation({ networkMode: "always", mutationFn });
}
