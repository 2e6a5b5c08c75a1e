// The run time of a rule: two scrolling columns, hours and minutes.
import { Clock } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button, Popover, PopoverContent, PopoverTrigger, cn } from "../../core/ui";
import { DEFAULT_RECURRENCE_TIME } from "./recurrence-rule";

const two = (n: number) => String(n).padStart(2, "0");
const HOURS = Array.from({ length: 24 }, (_, i) => two(i));
const MINUTES = Array.from({ length: 60 }, (_, i) => two(i));

function TimeColumn({ label, values, chosen, onChoose }: { label: string; values: string[]; chosen: string; onChoose: (value: string) => void }) {
  const list = useRef<HTMLDivElement>(null);
  useEffect(() => {
    // the chosen entry sits in the middle when the popover opens
    const item = list.current?.querySelector<HTMLElement>(`[data-value="${chosen}"]`);
    if (item && list.current) list.current.scrollTop = item.offsetTop - list.current.clientHeight / 2 + item.clientHeight / 2;
    // only on opening: a choice keeps the column where the user left it
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  return (
    <div
      ref={list}
      role="listbox"
      aria-label={label}
      className="h-[220px] w-14 overflow-y-auto overscroll-contain py-1"
      onWheel={(event) => {
        if (list.current) list.current.scrollTop += event.deltaY;
      }}
    >
      {values.map((value) => (
        <button
          key={value}
          type="button"
          role="option"
          aria-selected={value === chosen}
          data-value={value}
          onClick={() => onChoose(value)}
          className={cn(
            "block w-full rounded px-2 py-1 text-center text-sm tabular-nums hover:bg-muted",
            value === chosen && "bg-vorn text-white hover:bg-vorn",
          )}
        >
          {value}
        </button>
      ))}
    </div>
  );
}

export function RecurrenceTimePicker({ value, onChange, disabled }: { value: string; onChange: (time: string) => void; disabled?: boolean }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const shown = value ? value.slice(0, 5) : DEFAULT_RECURRENCE_TIME;
  const [hours, minutes] = shown.split(":") as [string, string];
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <Button type="button" variant="outline" className="w-32 justify-between tabular-nums" disabled={disabled} data-slot="recurrence-time">
          {shown}
          <Clock className="size-4 text-muted-foreground" aria-hidden />
        </Button>
      </PopoverTrigger>
      <PopoverContent className="flex w-auto gap-1 p-1" align="start">
        <TimeColumn label={t("recurrence_hours", "Horas")} values={HOURS} chosen={hours} onChoose={(h) => onChange(`${h}:${minutes}`)} />
        <TimeColumn label={t("recurrence_minutes", "Minutos")} values={MINUTES} chosen={minutes} onChoose={(m) => onChange(`${hours}:${m}`)} />
      </PopoverContent>
    </Popover>
  );
}
