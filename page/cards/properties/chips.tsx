// The two chips at the top of the panel: the priority and the due date, each
// saved as soon as it is chosen.
import { useState } from "react";
import { format } from "date-fns";
import { Flag } from "lucide-react";
import { i18n } from "../../core/translations/translations";
import { Button, cn } from "../../core/ui";
import { normalizePriority, priorityOptions, PRIORITY_COLORS, type CardPriority } from "../card-record";
import { DateTimePicker } from "../due-dates/DateTimePicker";
import { hasTimeOfDay, isOverdue, parseFlexibleDate, toServerDateTime } from "../card-times";
import { useMinuteTick } from "../status/minute-tick";
import { EditableChip, PriorityOptions, type EditableChipProps } from "./EditableChip";

const t = (key: string, fallback: string) => i18n.t(key, fallback);

/** A chip of the panel: its name above it, its editor in a popover where it may be edited. */
function PanelChip({ label, ...chip }: Omit<EditableChipProps, "triggerClassName">) {
  return (
    <div className="flex min-w-0 flex-col gap-1 rounded-lg border bg-background p-2">
      <span className="text-xs text-muted-foreground">{label}</span>
      <EditableChip label={label} triggerClassName="rounded text-left hover:bg-muted" {...chip} />
    </div>
  );
}

export function PriorityChip({ priority, canEdit, onChoose }: { priority: string | null | undefined; canEdit: boolean; onChoose: (next: CardPriority | null) => void }) {
  const [open, setOpen] = useState(false);
  const current = normalizePriority(priority);
  const option = priorityOptions.find((o) => o.value === current);
  const shown = (
    <span data-slot="priority-chip-value" className="flex items-center gap-1.5 text-sm">
      {option ? (
        <>
          <Flag className="size-3.5" style={{ color: PRIORITY_COLORS[option.value] }} fill={PRIORITY_COLORS[option.value]} aria-hidden />
          {t(option.key, option.value)}
        </>
      ) : (
        "—"
      )}
    </span>
  );
  return (
    <PanelChip
      label={t("priority_text", "Prioridade")}
      canEdit={canEdit}
      open={open}
      onOpenChange={setOpen}
      contentClassName="w-44 p-1"
      editor={
        <PriorityOptions
          current={current}
          onChoose={(next) => {
            setOpen(false);
            onChoose(next);
          }}
        />
      }
    >
      {shown}
    </PanelChip>
  );
}

export function DueDateChip({
  dueDate,
  overdueFromService,
  canEdit,
  onChoose,
}: {
  dueDate: string | null | undefined;
  overdueFromService: boolean;
  canEdit: boolean;
  /** A date text "yyyy-MM-dd HH:mm:ss", or null to clear; answers whether it was saved. */
  onChoose: (next: string | null) => Promise<boolean>;
}) {
  useMinuteTick();
  const [open, setOpen] = useState(false);
  // shown at once; a failed save puts the previous date back
  const [pending, setPending] = useState<{ value: string | null } | null>(null);
  const text = pending ? pending.value : (dueDate ?? null);
  const date = parseFlexibleDate(text);
  const overdue = date ? isOverdue(date, overdueFromService) : false;
  // a picked day or a clear closes the picker; typed hours and minutes keep it open until left
  const choose = (value: string | null, close: boolean) => {
    if (close) setOpen(false);
    setPending({ value });
    void onChoose(value).finally(() => setPending(null));
  };
  const shown = (
    <span data-slot="due-date-chip-value" className={cn("flex items-center gap-1.5 text-sm", overdue && "text-red-600")}>
      {date ? format(date, hasTimeOfDay(date) ? "dd/MM HH:mm" : "dd/MM") : "—"}
      {overdue && <span className="rounded-full bg-red-100 px-1.5 text-xs text-red-700">{t("overdue", "Vencido")}</span>}
    </span>
  );
  return (
    <PanelChip
      label={t("due_date", "Prazo")}
      canEdit={canEdit}
      open={open}
      onOpenChange={setOpen}
      contentClassName="w-auto p-2"
      editor={
        <>
          <DateTimePicker value={date} onChange={(next, via) => choose(toServerDateTime(next), via === "day")} onClear={() => choose(null, true)} canEdit />
          <div className="flex justify-end pt-1">
            <Button type="button" size="sm" variant="ghost" onClick={() => setOpen(false)}>
              {t("close_text", "Fechar")}
            </Button>
          </div>
        </>
      }
    >
      {shown}
    </PanelChip>
  );
}
