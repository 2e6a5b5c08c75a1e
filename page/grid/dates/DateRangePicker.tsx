import { CalendarIcon, X } from "lucide-react";
import { useState } from "react";
import { Button, cn, Popover, PopoverContent, PopoverTrigger } from "../../core/ui";
import { Calendar } from "../../core/ui/calendar";
import { parseDay, sameDayRange, toDayText, type DatePreset, type DateRange, type PresetId } from "./date-presets";

export interface DateRangePickerProps {
  label?: string;
  fromStr: string | null | undefined;
  toStr: string | null | undefined;
  /** Two "yyyy-MM-dd" texts; an empty text for a missing end. */
  onChange: (from: string, to: string) => void;
  onApplyPreset?: (id: PresetId) => void;
  presets?: DatePreset[];
  showPreset?: boolean;
  disableAfter?: Date;
  formatRange: (range: DateRange) => string;
  t: (key: string, fallback?: string) => string;
  className?: string;
}

export function presetOf(range: DateRange | undefined, presets: readonly DatePreset[] | undefined): DatePreset | undefined {
  return range ? presets?.find((preset) => sameDayRange(range, preset)) : undefined;
}

/** A labelled button opening presets beside a range calendar. */
export function DateRangePicker({ label, fromStr, toStr, onChange, onApplyPreset, presets, showPreset, disableAfter, formatRange, t, className }: DateRangePickerProps) {
  const [open, setOpen] = useState(false);
  const from = parseDay(fromStr);
  const value: DateRange | undefined = from ? { from, to: parseDay(toStr) } : undefined;
  const matching = presetOf(value, presets);
  const showPresets = Boolean(showPreset && presets && onApplyPreset);
  return (
    <div className={cn("flex flex-col gap-1", className)}>
      {label && <span className="text-xs font-medium text-muted-foreground">{label}</span>}
      <Popover open={open} onOpenChange={setOpen}>
        <PopoverTrigger asChild>
          <Button type="button" variant="outline" size="sm" className="justify-between" data-slot="date-range-field">
            <span>{value ? (matching ? t(matching.id, matching.id) : formatRange(value)) : t("select_a_date", "Selecione uma data")}</span>
            {value ? (
              <span
                role="button"
                aria-label={t("clear_text", "Limpar")}
                onClick={(event) => {
                  event.stopPropagation();
                  onChange("", "");
                  setOpen(false);
                }}
              >
                <X className="size-4" />
              </span>
            ) : (
              <CalendarIcon className="size-4" />
            )}
          </Button>
        </PopoverTrigger>
        <PopoverContent className="flex w-auto gap-2 p-2" align="start">
          {showPresets && (
            <div className="flex flex-col gap-1">
              {presets!.map((preset) => (
                <Button
                  key={preset.id}
                  type="button"
                  size="sm"
                  variant={matching?.id === preset.id ? "secondary" : "ghost"}
                  aria-pressed={matching?.id === preset.id}
                  onClick={() => onApplyPreset!(preset.id)}
                >
                  {t(preset.id, preset.id)}
                </Button>
              ))}
            </div>
          )}
          <Calendar
            mode="range"
            selected={value ? { from: value.from, to: value.to } : undefined}
            defaultMonth={value?.from}
            numberOfMonths={1}
            disabled={disableAfter ? { after: disableAfter } : undefined}
            onSelect={(range) => onChange(toDayText(range?.from), toDayText(range?.to))}
          />
        </PopoverContent>
      </Popover>
    </div>
  );
}
