// The row's priority chip; a list of the four priorities sets it (the current one again clears it).
// Quick successive choices send one write, 300 ms after the last.
import { Check, Flag, Plus, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { normalizePriority, priorityOptions, PRIORITY_COLORS } from "../../../cards";
import { cn, Popover, PopoverContent, PopoverTrigger, toast } from "../../../core/ui";
import type { ListRow } from "../list-row";
import { pendingPriorities, rowKeyOf, shownText, usePendingValues } from "./pending-values";
import { isWritableRow, useRowUpdate } from "./row-update";

export const PRIORITY_WRITE_DELAY_MS = 300;

export function PriorityCell({ row, canEdit }: { row: ListRow; canEdit: boolean }) {
  const { t } = useTranslation();
  usePendingValues(pendingPriorities);
  const update = useRowUpdate(row);
  const [open, setOpen] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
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
    clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      update({ priority: next === "" ? null : next })
        .then(() => toast.success(t("priority_updated_successfully", "Prioridade atualizada com sucesso!")))
        .catch(() => {
          pendingPriorities.delete(key);
          toast.error(t("error_updating_priority", "Erro ao atualizar prioridade."));
        });
    }, PRIORITY_WRITE_DELAY_MS);
  };

  const chip = option ? (
    <span
      data-slot="priority-chip"
      className="inline-flex h-6 items-center gap-1 rounded-full px-2 text-xs font-medium"
      style={{ backgroundColor: `${PRIORITY_COLORS[option.value]}22`, color: PRIORITY_COLORS[option.value] }}
    >
      <Flag className="size-3" fill={PRIORITY_COLORS[option.value]} aria-hidden />
      {t(option.key, option.value)}
    </span>
  ) : editable ? (
    <span className="hidden size-6 items-center justify-center rounded text-gray-400 group-hover/cell:inline-flex" aria-hidden>
      <Plus className="size-3.5" />
    </span>
  ) : null;

  if (!editable) return <div className="flex h-full items-center">{chip}</div>;
  return (
    <div data-slot="list-priority-cell" className="group/cell flex h-full w-full items-center gap-0.5">
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <button type="button" aria-label={t("priority_text", "Prioridade")} className={cn("flex h-full items-center", !option && "w-full")}>
          {chip}
        </button>
      </PopoverTrigger>
      <PopoverContent className="w-[130px] p-1" align="start">
        <ul role="listbox" aria-label={t("priority_text", "Prioridade")}>
          {priorityOptions.map((o) => (
            <li key={o.value}>
              <button
                type="button"
                role="option"
                aria-selected={o.value === current}
                onClick={() => choose(o.value === current ? "" : o.value)}
                className="flex w-full items-center gap-2 rounded px-2 py-1.5 text-sm hover:bg-gray-100"
              >
                <Flag className="size-3.5" style={{ color: o.color }} fill={o.color} aria-hidden />
                <span className="flex-1 text-left">{t(o.key, o.value)}</span>
                {o.value === current && <Check className="size-3.5" aria-hidden />}
              </button>
            </li>
          ))}
        </ul>
      </PopoverContent>
    </Popover>
      {option && (
        <button
          type="button"
          aria-label={t("remove_priority", "Remover prioridade")}
          onClick={() => choose("")}
          className="inline-flex size-5 items-center justify-center rounded-full text-gray-400 hover:bg-black/10 hover:text-gray-700"
        >
          <X className="size-3" aria-hidden />
        </button>
      )}
    </div>
  );
}
