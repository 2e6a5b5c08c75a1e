// Looks a list cell shares between its plain drawing (a row the pointer has
// not reached) and its live one, so a row switching over does not move.
import { Flag, X } from "lucide-react";
import type { TFunction } from "i18next";
import { dueDateColorClass, formatDueDate, PRIORITY_COLORS, priorityOptions, type CardPriority } from "../../../cards";
import { cn } from "../../../core/ui";

export const PRIORITY_CELL_CLASS = "group/cell flex h-full w-full items-center gap-0.5";
export const priorityTriggerClass = (chosen: boolean) => cn("flex h-full items-center", !chosen && "w-full");
export const DUE_DATE_TRIGGER_CLASS = "flex h-full w-full items-center text-left";

export function PriorityPill({ priority, t }: { priority: CardPriority; t: TFunction }) {
  const option = priorityOptions.find((o) => o.value === priority)!;
  const color = PRIORITY_COLORS[priority];
  return (
    <span
      data-slot="priority-chip"
      className="inline-flex h-6 items-center gap-1 rounded-full px-2 text-xs font-medium"
      style={{ backgroundColor: `${color}22`, color }}
    >
      <Flag className="size-3" fill={color} aria-hidden />
      {t(option.key, option.value)}
    </span>
  );
}

export function RemovePriorityButton({ t, onClick }: { t: TFunction; onClick?: () => void }) {
  return (
    <button
      type="button"
      aria-label={t("remove_priority", "Remover prioridade")}
      onClick={onClick}
      className="inline-flex size-5 items-center justify-center rounded-full text-gray-400 hover:bg-black/10 hover:text-gray-700"
    >
      <X className="size-3" aria-hidden />
    </button>
  );
}

/** The due date as the board labels it ("Hoje", "Amanhã" …), coloured by how near it is. */
export function DueDateText({ date, overdue, t }: { date: Date | null; overdue: boolean; t: TFunction }) {
  const label = date ? formatDueDate(date, t, overdue) : null;
  return (
    <span data-slot="due-date-text" className={cn("truncate text-sm", label && dueDateColorClass(label.color))}>
      {label?.text ?? ""}
    </span>
  );
}
