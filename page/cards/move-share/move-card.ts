// Moving a card to a column of another environment (or a subtask out of its
// task) as a mutation of the page's card store.
import { useMutation } from "@tanstack/react-query";
import { cardStore } from "../page-cards";
import { createMoveSteps, type MoveVariables } from "./move-steps";

export type { MoveOptions, MoveVariables } from "./move-steps";

function useMoveMutation(kind: "card" | "subtask") {
  const steps = createMoveSteps({ client: cardStore.caches.client, caches: cardStore.caches, writes: cardStore.writes }, kind);
  return useMutation({
    // The outbox keeps the move while offline and sends it when the service can be reached.
    networkMode: "always",
    mutationFn: (v: MoveVariables) => steps.send(v),
    onSuccess: (answer, v) => steps.success(answer, v),
    onError: (error) => steps.failure(error),
    onSettled: (_a, _e, v) => steps.settled(v),
  });
}

export const useMoveCardEnvironment = () => useMoveMutation("card");
export const useMoveSubtaskEnvironment = () => useMoveMutation("subtask");
