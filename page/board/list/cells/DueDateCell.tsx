// The row's due date, labelled like the board's ("Hoje", "Amanhã" …) and
// refreshed every minute; a date picker sets it, 300 ms after the last change.
import { CalendarDays } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import {
  DateTimePicker,
  EditableChip,
  parseFlexibleDate,
  reportDueDateRefusal,
  toServerDateTime,
  useDueDateCascade,
  useMinuteTick,
} from "../../../cards";
import { toast } from "../../../core/ui";
import type { ListRow } from "../list-row";
import { CellHoverActions } from "./CellHoverActions";
import { DUE_DATE_TRIGGER_CLASS, DueDateText } from "./cell-looks";
import { copyToClipboard, dueDateCopyText } from "./copy-text";
import { pendingDueDate, pendingDueDates, usePendingValues } from "./pending-values";
import { useRowUpdate } from "./row-update";
import { useTrailingWrite } from "./trailing-write";

export const DUE_DATE_WRITE_DELAY_MS = 300;

export function DueDateCell({ row, canEdit }: { row: ListRow; canEdit: boolean }) {
  const { t } = useTranslation();
  useMinuteTick();
  usePendingValues(pendingDueDates);
  const update = useRowUpdate(row);
  const { withCascade, cascadeDialog } = useDueDateCascade();
  const [open, setOpen] = useState(false);
  const later = useTrailingWrite(DUE_DATE_WRITE_DELAY_MS);
  const key = String(row.id);
  const pending = pendingDueDate(key);
  const text = pending ? pending.value : row.dueDate;
  const date = parseFlexibleDate(text);
  // a row the service does not know yet has no id to date
  const editable = canEdit && row.id > 0;

  const change = (value: string | null) => {
    pendingDueDates.set(key, { value, confirmedAt: 0 });
    if (value === null) setOpen(false);
    later((mounted) => {
      // a cell gone can no longer ask about the subtasks: their dates stay
      (mounted ? withCascade((extra) => update({ dueDate: value, ...extra })) : update({ dueDate: value }))
        .then(() => {
          pendingDueDates.set(key, { value, confirmedAt: Date.now() });
          toast.success(value === null ? t("date_removed_successfully", "Data removida com sucesso!") : t("date_updated_successfully", "Data atualizada com sucesso!"));
        })
        .catch((error: unknown) => {
          pendingDueDates.delete(key);
          console.error("[DueDateCell] update failed", error);
          if (!reportDueDateRefusal(error)) toast.error(t("error_updating_date", "Erro ao atualizar data."));
        });
    });
  };

  const shown = <DueDateText date={date} overdue={row.is_overdue} t={t} />;
  return (
    <div data-slot="list-due-date-cell" className="group/cell relative flex h-full w-full items-center">
      <EditableChip
        label={t("due_date_text", "Prazo de entrega")}
        canEdit={editable}
        open={open}
        onOpenChange={setOpen}
        modal
        triggerClassName={DUE_DATE_TRIGGER_CLASS}
        contentClassName="w-auto p-2"
        editor={<DateTimePicker value={date} onChange={(next) => change(toServerDateTime(next))} onClear={() => change(null)} canEdit />}
      >
        {shown}
      </EditableChip>
      {!open && date && (
        <CellHoverActions
          {...(editable ? { onEdit: () => setOpen(true), editIcon: <CalendarDays className="size-3.5" aria-hidden /> } : {})}
          onCopy={() => void copyToClipboard(dueDateCopyText(text), t("date_copied", "Data copiada!"))}
        />
      )}
      {cascadeDialog}
    </div>
  );
}
