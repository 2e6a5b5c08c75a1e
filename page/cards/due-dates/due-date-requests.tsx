// Due dates set outside a due-date button (the debug handle, and views
// without a button of their own): the same write, and the page's one cascade
// question.
import { useEffect } from "react";
import { i18n } from "../../core/translations";
import { toast } from "../../core/ui";
import type { CascadeFields } from "./cascade";
import { reportDueDateRefusal } from "./due-date-refusal";
import { useDueDateCascade } from "./useDueDateCascade";
import { pageDueDateWrite } from "./useUpdateDueDateMutation";

type Asker = <T>(write: (extra: CascadeFields) => Promise<T>) => Promise<T>;
let asker: Asker | null = null;

/** The write with the page's cascade question; without the page host a cascade question reaches the caller. */
export function sendDueDate(cardId: number, dueDate: string): Promise<unknown> {
  const write = (extra: CascadeFields) => pageDueDateWrite.write({ cardId, dueDate, ...extra });
  return asker ? asker(write) : write({});
}

/** Sets a card's due date ("yyyy-MM-dd HH:mm:ss"); later subtasks are asked about in the page's dialog. Answers whether it went through. */
export async function requestDueDate(cardId: number, dueDate: string): Promise<boolean> {
  try {
    await sendDueDate(cardId, dueDate);
    toast.success(i18n.t("success_edit_date", "Sucesso ao editar data"));
    return true;
  } catch (error) {
    console.error("Error updating date", error);
    if (!reportDueDateRefusal(error)) toast.error(i18n.t("error_updating_date", "Erro ao atualizar data."));
    return false;
  }
}

export function DueDateRequestsHost() {
  const { cascadeDialog, withCascade } = useDueDateCascade();
  useEffect(() => {
    asker = withCascade;
    return () => {
      if (asker === withCascade) asker = null;
    };
  }, [withCascade]);
  return cascadeDialog;
}
