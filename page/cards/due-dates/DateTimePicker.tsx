// A one-month calendar with hour and minute fields, for card dates.
import { format } from "date-fns";
import { Clock } from "lucide-react";
import { useRef, useState, type KeyboardEvent, type RefObject } from "react";
import { useTranslation } from "react-i18next";
import { Calendar } from "../../core/ui/calendar";
import { hasTimeOfDay } from "../card-times";
import { TIME_MAX, pickDay, setTimePart, typedTimeText } from "./picker-rules";

export interface DateTimePickerProps {
  value: Date | null;
  /** `via` tells a picked day from typed hours or minutes, which leave the picker open. */
  onChange: (date: Date, via: "day" | "time") => void;
  onClear?: () => void;
  canEdit?: boolean;
  maxDate?: Date | null;
}

const capitalised = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);
const two = (n: number) => String(n).padStart(2, "0");

function TimeField({
  part,
  value,
  disabled,
  onCommit,
  inputRef,
  next,
}: {
  part: "hours" | "minutes";
  value: number | null;
  disabled: boolean;
  onCommit: (value: number) => void;
  inputRef?: RefObject<HTMLInputElement | null>;
  /** The field a typed ":" moves to, so "14:30" can be typed in one go. */
  next?: RefObject<HTMLInputElement | null>;
}) {
  const { t } = useTranslation();
  const shown = value === null ? "" : two(value);
  // what is being typed, until the value itself changes
  const [typed, setTyped] = useState({ from: shown, text: shown });
  const text = typed.from === shown ? typed.text : shown;
  const setText = (next: string) => setTyped({ from: shown, text: next });

  const commit = (digits: string) => {
    if (digits === "") return setText(shown);
    const n = Number(digits);
    // the new value shows once it is taken; a refused one (past the limit) leaves the old text
    setText(shown);
    if (n !== value) onCommit(n);
  };

  return (
    <input
      ref={inputRef}
      aria-label={part === "hours" ? t("hours", "Horas") : t("minutes", "Minutos")}
      inputMode="numeric"
      disabled={disabled}
      value={text}
      placeholder="00"
      className="h-8 w-10 rounded-md border border-input bg-background text-center text-sm tabular-nums outline-none focus-visible:ring-[3px] focus-visible:ring-ring/50 disabled:opacity-50"
      onFocus={(event) => event.currentTarget.select()}
      onChange={(event) => {
        const digits = typedTimeText(event.currentTarget.value, TIME_MAX[part]);
        // a refused value puts the field back to the current one, so leaving it sets nothing
        if (digits === null) setText(shown);
        else if (digits.length === 2) commit(digits);
        else setText(digits);
      }}
      onBlur={() => commit(text)}
      onKeyDown={(event: KeyboardEvent<HTMLInputElement>) => {
        if (event.key === "Enter") event.currentTarget.blur();
        if (event.key === ":" && next?.current) {
          event.preventDefault();
          commit(text);
          next.current.focus();
        }
      }}
    />
  );
}

export function DateTimePicker({ value, onChange, onClear, canEdit = true, maxDate }: DateTimePickerProps) {
  const { t } = useTranslation();
  const minutesField = useRef<HTMLInputElement>(null);
  const change = (next: Date | null, via: "day" | "time") => {
    if (next && (!maxDate || next.getTime() <= maxDate.getTime())) onChange(next, via);
  };
  const limit = maxDate ? format(maxDate, hasTimeOfDay(maxDate) ? "dd/MM/yyyy HH:mm" : "dd/MM/yyyy") : null;

  return (
    <div className="w-fit">
      <Calendar
        mode="single"
        selected={value ?? undefined}
        defaultMonth={value ?? undefined}
        disabled={maxDate ? { after: maxDate } : undefined}
        formatters={{ formatWeekdayName: (day, options) => capitalised(format(day, "EEEEEE", { locale: options?.locale })) }}
        onSelect={(day: Date | undefined) => {
          if (!day) onClear?.();
          else change(pickDay(day, value, maxDate), "day");
        }}
      />
      <div className="flex items-center gap-2 border-t px-3 py-2">
        <Clock className="size-4 text-muted-foreground" aria-hidden />
        <TimeField part="hours" value={value ? value.getHours() : null} disabled={!canEdit} next={minutesField} onCommit={(h) => change(setTimePart(value, "hours", h, maxDate), "time")} />
        <span aria-hidden>:</span>
        <TimeField
          part="minutes"
          value={value ? value.getMinutes() : null}
          disabled={!canEdit}
          inputRef={minutesField}
          onCommit={(m) => change(setTimePart(value, "minutes", m, maxDate), "time")}
        />
        {value && onClear ? (
          <button type="button" className="ml-auto text-xs font-medium text-muted-foreground hover:text-foreground" onClick={onClear}>
            {t("clear", "Limpar")}
          </button>
        ) : null}
      </div>
      {limit ? <p className="px-3 pb-2 text-xs text-muted-foreground">{t("due_date_max_hint", "No máximo {{date}} (prazo da tarefa)", { date: limit })}</p> : null}
    </div>
  );
}
