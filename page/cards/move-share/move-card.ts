// Moving a card to a column of another environment (or a subtask out of its
// task) as a mutation of the page's card store.
import { useMutation } from "@tanstack/react-query";
import { cardStore } from "../page-cards";
import { createMoveSteps, type MoveVariables } from "./move-steps";

export type { MoveOptions, MoveVariables } from "./move-steps";

function useMoveMutation(kind: "card" | "subtask") {
  const steps = createMoveSteps({ client: cardStore.caches.client, caches: cardStore.caches, queue: cardStore.cardQueue }, kind);
  return useMutation({
    // The outbox keeps the move while offline and sends it when the service can be reached.
    networkMode: "always",
    mutationFn: (v: MoveVariables) => steps.send(v),
    onMutate: (v) => steps.before(v),
    onSuccess: (answer, v) => steps.success(answer, v),
    onError: (error, _v, saved) => steps.failure(error, saved),
    onSettled: (_a, _e, v) => steps.settled(v),
  });
}

export const useMoveCardEnvironment = () => useMoveMutation("card");
export const useMoveSubtaskEnvironment = () => useMoveMutation("subtask");
