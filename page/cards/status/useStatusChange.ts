// The status change of the page's controls, bound to the page's card store,
// with its toasts; a refusal for open items is handed to the caller's dialog.
import { useCallback, useState } from "react";
import { i18n } from "../../core/translations";
import { toast } from "../../core/ui";
import { cardStore } from "../page-cards";
import { changeCardStatus, type StatusChange } from "./change-status";
import type { PendingItems } from "./pending-items";

export const STATUS_ERROR: [string, string] = ["error_updating_task_status", "Erro ao atualizar status da tarefa."];

const pageDeps = { writes: cardStore.writes, caches: cardStore.caches };

/** Runs a change with its toasts; answers the open items when the service wants them completed first. */
export async function runStatusChange(change: StatusChange): Promise<{ ok: boolean; pending?: PendingItems }> {
  const outcome = await changeCardStatus(pageDeps, change);
  if (outcome.kind === "done" || outcome.kind === "queued") {
    toast.success(i18n.t(...change.next.success));
    return { ok: true };
  }
  if (outcome.kind === "pending-items") return { ok: false, pending: outcome.pending };
  toast.error(i18n.t(...STATUS_ERROR));
  return { ok: false };
}

export function useStatusChange() {
  const [pending, setPending] = useState<PendingItems | null>(null);
  const run = useCallback(async (change: StatusChange) => {
    const result = await runStatusChange(change);
    if (result.pending) setPending(result.pending);
    return result.ok;
  }, []);
  return { run, pending, setPending };
}

/** After the open items were completed: their lists again (shown or not), before the card itself. */
export async function refetchChildLists(cardId: number | string): Promise<void> {
  const client = cardStore.caches.client;
  await Promise.all([["checklist", cardId], ["subtask", cardId]].map((queryKey) => client.refetchQueries({ queryKey, type: "all" })));
}
