// Deleting a subtask or a checklist item: the row leaves the cached lists and
// the counters at once, and comes back when the service refuses.
import { i18n } from "../../core/translations";
import { toast } from "../../core/ui";
import { deleteCard } from "../card-api";
import { serverIdOf } from "../card-record";
import type { ChildListCache } from "./child-list-cache";
import { removeRow, rowKeyOf, type ChildRow } from "../child-rows";

export interface ChildRowWriteDeps {
  lists: ChildListCache;
  adjustCounters: (pending: number, done?: number) => void;
  /** The toast of a refused delete. */
  errorText: string;
}

export async function removeChildRow(row: ChildRow, { lists, adjustCounters, errorText }: ChildRowWriteDeps): Promise<boolean> {
  const id = serverIdOf(row.id);
  if (id === undefined) return false;
  const pending = !row.date_conclusion;
  if (pending) adjustCounters(-1);
  else adjustCounters(0, -1);
  if (pending) lists.bumpParent(-1);
  try {
    await lists.write(
      (data) => removeRow(data, rowKeyOf(row)),
      () => deleteCard(id, false),
    );
    toast.success(i18n.t("task_deleted_successfully", "Tarefa deletada com sucesso"));
    return true;
  } catch {
    if (pending) {
      adjustCounters(1);
      lists.bumpParent(1);
    } else adjustCounters(0, 1);
    toast.error(errorText);
    return false;
  } finally {
    void lists.refetch();
  }
}
