// The page's creation mutation over its query cache and card queue.
import { useMutation } from "@tanstack/react-query";
import { queryClient } from "../../core/query";
import { cardStore } from "../page-cards";
import { createCardCreator, type CreateCardRequest } from "./create-card";

/** Cards whose create the service has not answered yet. */
export const cardsBeingCreated = new Set<string>();

export const createCardOptimistically = createCardCreator({
  client: queryClient,
  writes: cardStore.writes,
  isOnline: () => (typeof navigator === "undefined" ? true : navigator.onLine),
  creating: cardsBeingCreated,
});

/**
 * The creation mutation of the board's quick add and the creation dialog. It
 * runs offline too: the outbox keeps the create until it can be sent, and the
 * mutation settles with the service's answer.
 */
export function useCreateCard() {
  return useMutation({
    mutationFn: (request: CreateCardRequest) => createCardOptimistically(request),
    networkMode: "always",
  });
}
