// The due date of a tile or row: its label, and a picker to change it.
import { CalendarDays } from "lucide-react";
import { useState, type MouseEvent } from "react";
import { useTranslation } from "react-i18next";
import type { TFunction } from "i18next";
import { iconSpace } from "../../core/components";
import { Popover, PopoverContent, PopoverTrigger, Tooltip, TooltipContent, TooltipTrigger, cn, toast } from "../../core/ui";
import { useMinuteTick } from "../status/minute-tick";
import { pushToMultiMap } from "../status/pending-queue";
import { isTemporaryCardId } from "../status/status-transitions";
import { dueDateColorClass, formatDueDate, parseFlexibleDate, toServerDateTime } from "../card-times";
import { reportDueDateRefusal } from "./due-date-refusal";
import { useDueDateCascade } from "./useDueDateCascade";
import { useUpdateDueDateMutation } from "./useUpdateDueDateMutation";
import { lazyPart } from "../../core/boot/lazy-named";

// The calendar loads when first opened.
const DateTimePicker = lazyPart(() => import("./DateTimePicker"), "DateTimePicker");

export interface DateModalButtonProps {
  cardId: number | string;
  date?: string | null;
  isOverlay?: boolean;
  shouldInvalidate?: boolean;
  onSave?: (formatted: string) => Promise<unknown> | unknown;
  parentCardId?: number | null;
  disabled?: boolean;
  maxDate?: Date | null;
  overdueFromBackend?: boolean;
}

const stop = (event: MouseEvent) => event.stopPropagation();

export function DateModalButton({ cardId, date, isOverlay = false, onSave, parentCardId, disabled = false, maxDate, overdueFromBackend = false }: DateModalButtonProps) {
  const { t } = useTranslation();
  useMinuteTick();
  const [shown, setShown] = useState<{ from: string | null | undefined; value: Date | null }>(() => ({ from: date, value: parseFlexibleDate(date) }));
  // the card's date wins whenever it changes
  const value = shown.from === date ? shown.value : parseFlexibleDate(date);
  const [open, setOpen] = useState(false);
  const [mounted, setMounted] = useState(false);
  const mutation = useUpdateDueDateMutation();
  const { cascadeDialog, withCascade } = useDueDateCascade();
  const inert = disabled || isOverlay;

  const save = async (next: Date) => {
    if (isOverlay) return;
    const old = value;
    setShown({ from: date, value: next });
    const text = toServerDateTime(next);
    try {
      if (onSave) await onSave(text);
      else if (isTemporaryCardId(cardId)) pushToMultiMap(cardId, { type: "dueDate", dueDate: text });
      else
        await withCascade((extra) =>
          mutation.mutateAsync({ cardId: Number(cardId), dueDate: text, ...(parentCardId !== undefined ? { parentCardId } : {}), ...extra }),
        );
      toast.success(t("success_edit_date", "Sucesso ao editar data"));
    } catch (error) {
      console.error("Error updating date", error);
      setShown({ from: date, value: old });
      if (!reportDueDateRefusal(error)) toast.error(t("error_updating_date", "Erro ao atualizar data."));
    }
  };

  const trigger = dueDateTrigger(value, t, overdueFromBackend, inert);

  return (
    <span onClick={stop} onPointerDown={stop} className="inline-flex">
      <Popover
        open={open && !isOverlay}
        onOpenChange={(next) => {
          if (isOverlay) return;
          if (next) setMounted(true);
          setOpen(next);
        }}
        modal
      >
        <Tooltip>
          <TooltipTrigger asChild>
            <PopoverTrigger asChild>{trigger}</PopoverTrigger>
          </TooltipTrigger>
          <TooltipContent>{t("due_date", "Prazo de entrega")}</TooltipContent>
        </Tooltip>
        {mounted ? (
          <PopoverContent align="start" className="w-auto p-0" onClick={stop}>
            <DateTimePicker value={value} onChange={(next) => void save(next)} canEdit={!disabled} maxDate={maxDate ?? null} />
          </PopoverContent>
        ) : null}
      </Popover>
      {cascadeDialog}
    </span>
  );
}

function dueDateTrigger(value: Date | null, t: TFunction, overdueFromBackend: boolean, inert: boolean, closed?: Record<string, unknown>, bareIcon = false) {
  const label = value ? formatDueDate(value, t, overdueFromBackend) : null;
  return label ? (
    <button
      type="button"
      disabled={inert}
      data-due-color={label.color}
      className={cn("rounded-md px-1.5 py-0.5 text-xs hover:bg-muted disabled:cursor-not-allowed", dueDateColorClass(label.color))}
      {...closed}
    >
      {label.text}
    </button>
  ) : (
    <button
      type="button"
      disabled={inert}
      aria-label={t("due_date", "Prazo de entrega")}
      className="inline-flex size-6 items-center justify-center rounded-full border border-dashed border-gray-400 text-gray-500 hover:bg-muted disabled:cursor-not-allowed disabled:opacity-80"
      {...closed}
    >
      {bareIcon ? iconSpace("size-3.5") : <CalendarDays className="size-3.5" />}
    </button>
  );
}

const CLOSED_PICKER = { "aria-haspopup": "dialog", "aria-expanded": false, "data-state": "closed" };

export type DueDateFaceProps = Pick<DateModalButtonProps, "date" | "isOverlay" | "disabled" | "overdueFromBackend"> & {
  /** The drawing view's translator: a translation hook per face costs each of hundreds of tiles as it mounts. */
  t: TFunction;
  /** The empty date's icon as its space only, for a button not shown yet. */
  bareIcon?: boolean;
};

/**
 * The button as it stands closed, without its picker: for views that draw
 * many cards and mount the picker once one is pointed at.
 */
export function DueDateFace({ date, isOverlay = false, disabled = false, overdueFromBackend = false, t, bareIcon = false }: DueDateFaceProps) {
  useMinuteTick();
  return (
    <span onClick={stop} onPointerDown={stop} className="inline-flex">
      {dueDateTrigger(parseFlexibleDate(date), t, overdueFromBackend, disabled || isOverlay, CLOSED_PICKER, bareIcon)}
    </span>
  );
}
