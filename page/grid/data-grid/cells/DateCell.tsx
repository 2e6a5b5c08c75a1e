// A calendar day: shown in the platform's short local form, picked on a
// calendar and stored as "yyyy-MM-dd" of that local day in any time zone.
import { lazy, Suspense } from "react";
import { Popover, PopoverAnchor, PopoverContent } from "../../../core/ui";
import { readGridDate, toLocalDay } from "../model/grid-dates";
import { POPOVER_ATTR, writeCell, type VariantCellProps } from "./cell-props";

const Calendar = lazy(() => import("../../../core/ui/calendar").then((m) => ({ default: m.Calendar })));

// one formatter for every cell: making one per call is most of a date cell's cost
let formatter: Intl.DateTimeFormat | null = null;
const shortDay = () => (formatter ??= new Intl.DateTimeFormat());

/** What a date cell shows: the day in the platform's short form. */
export function dayText(value: unknown): string {
  const date = readGridDate(value);
  return date ? shortDay().format(date) : "";
}

export function DateCell(p: VariantCellProps) {
  const date = readGridDate(p.value);
  const shown = <span className="block w-full min-w-0 truncate">{dayText(p.value)}</span>;
  if (!p.editing) return shown;
  return (
    <Popover open onOpenChange={(open) => !open && p.actions.stopEditing()}>
      <PopoverAnchor asChild>{shown}</PopoverAnchor>
      <PopoverContent {...POPOVER_ATTR} align="start" className="w-auto p-0">
        <Suspense fallback={<div className="h-72 w-64" />}>
          <Calendar
            mode="single"
            captionLayout="dropdown"
            selected={date ?? undefined}
            defaultMonth={date ?? new Date()}
            autoFocus
            onSelect={(day: Date | undefined) => {
              if (day) {
                const text = toLocalDay(day);
                if (text !== (date ? toLocalDay(date) : null)) writeCell(p, text);
              }
              p.actions.stopEditing();
            }}
          />
        </Suspense>
      </PopoverContent>
    </Popover>
  );
}
