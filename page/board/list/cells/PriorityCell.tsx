// The row's priority chip; a list of the four priorities sets it (the current one again clears it).
// Quick successive choices send one write, 300 ms after the last.
import { Plus } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { EditableChip, normalizePriority, PriorityOptions, priorityOptions } from "../../../cards";
import { toast } from "../../../core/ui";
import type { ListRow } from "../list-row";
import { PRIORITY_CELL_CLASS, PriorityPill, priorityTriggerClass, RemovePriorityButton } from "./cell-looks";
import { pendingPriorities, rowKeyOf, shownText, usePendingValues } from "./pending-values";
import { isWritableRow, useRowUpdate } from "./row-update";
import { useTrailingWrite } from "./trailing-write";

export const PRIORITY_WRITE_DELAY_MS = 300;

export function PriorityCell({ row, canEdit }: { row: ListRow; canEdit: boolean }) {
  const { t } = useTranslation();
  usePendingValues(pendingPriorities);
  const update = useRowUpdate(row);
  const [open, setOpen] = useState(false);
  const later = useTrailingWrite(PRIORITY_WRITE_DELAY_MS);
  const key = rowKeyOf(row);
  const rowValue = normalizePriority(row.priority) ?? "";
  const current = normalizePriority(shownText(pendingPriorities, key, rowValue));
  useEffect(() => {
    if (pendingPriorities.get(key) === rowValue) pendingPriorities.delete(key);
  }, [key, rowValue]);
  const editable = canEdit && isWritableRow(row);
  const option = priorityOptions.find((o) => o.value === current);

  const choose = (next: string) => {
    setOpen(false);
    pendingPriorities.set(key, next);
    later(() => {
      update({ priority: next === "" ? null : next })
        .then(() => toast.success(t("priority_updated_successfully", "Prioridade atualizada com sucesso!")))
        .catch(() => {
          pendingPriorities.delete(key);
          toast.error(t("error_updating_priority", "Erro ao atualizar prioridade."));
        });
    });
  };

  const chip = option ? (
    <PriorityPill priority={option.value} t={t} />
  ) : editable ? (
    <span className="hidden size-6 items-center justify-center rounded text-gray-400 group-hover/cell:inline-flex" aria-hidden>
      <Plus className="size-3.5" />
    </span>
  ) : null;

  if (!editable) return <div className="flex h-full items-center">{chip}</div>;
  return (
    <div data-slot="list-priority-cell" className={PRIORITY_CELL_CLASS}>
      <EditableChip
        label={t("priority_text", "Prioridade")}
        canEdit
        open={open}
        onOpenChange={setOpen}
        triggerClassName={priorityTriggerClass(Boolean(option))}
        contentClassName="w-[130px] p-1"
        editor={<PriorityOptions current={current} onChoose={(next) => choose(next ?? "")} />}
      >
        {chip}
      </EditableChip>
      {option && <RemovePriorityButton t={t} onClick={() => choose("")} />}
    </div>
  );
}
