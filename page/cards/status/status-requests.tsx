// Status changes asked outside a status control (the debug handle, and views
// without a control of their own): the same change, and one pending-items
// dialog for the page.
import { createStore, useStore } from "zustand";
import { serverIdOf } from "../card-record";
import { PendingItemsDialog } from "./PendingItemsDialog";
import type { PendingItems } from "./pending-items";
import { transitionTo, type CardStatusState } from "./status-transitions";
import { refetchChildLists, runStatusChange } from "./useStatusChange";

export interface StatusRequest {
  id: number | string;
  uuid?: string | null;
  /** The card's current `date_conclusion` and `progress`, put back on a refusal. */
  status?: string | null;
  progress?: string | null;
}

interface OpenQuestion {
  request: StatusRequest;
  pending: PendingItems;
}

const question = createStore<{ open: OpenQuestion | null }>()(() => ({ open: null }));
const setQuestion = (open: OpenQuestion | null) => question.setState({ open });

/** Changes a card's status; open items are asked about in the page's dialog. Answers whether it went through. */
export async function requestCardStatus(request: StatusRequest, state: CardStatusState): Promise<boolean> {
  const previous = { dateConclusion: request.status ?? null, progress: request.progress ?? null };
  const result = await runStatusChange({ id: request.id, uuid: request.uuid ?? null, previous, next: transitionTo(state) });
  if (result.pending) setQuestion({ request, pending: result.pending });
  return result.ok;
}

export function StatusRequestsHost() {
  const open = useStore(question, (state) => state.open);
  if (!open) return null;
  const { request, pending } = open;
  return (
    <PendingItemsDialog
      open
      onOpenChange={(next) => !next && setQuestion(null)}
      cardId={serverIdOf(request.id) ?? Number(request.id)}
      cardUuid={request.uuid}
      pending={pending}
      onConcluded={() => {
        void refetchChildLists(request.id).then(() => requestCardStatus(request, "completed"));
      }}
    />
  );
}
