// The calendar's title as a button: a month and year picker in month views, a
// one-date calendar otherwise.
import { ChevronDown } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Calendar } from "../../core/ui/calendar";
import { cn, Popover, PopoverContent, PopoverTrigger, Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../core/ui";

export interface CalendarTitleNavigatorProps {
  title: string;
  currentDate: Date;
  onDateChange: (date: Date) => void;
  pickerMode?: "day" | "month";
  className?: string;
}

const YEARS_AROUND = 6;

export function CalendarTitleNavigator({ title, currentDate, onDateChange, pickerMode = "day", className }: CalendarTitleNavigatorProps) {
  const { t, i18n } = useTranslation();
  const [open, setOpen] = useState(false);
  const locale = (i18n.language || "pt-BR").startsWith("pt") ? "pt-BR" : "en-US";
  const year = currentDate.getFullYear();
  const month = currentDate.getMonth();
  const monthNames = Array.from({ length: 12 }, (_, m) => new Date(2000, m, 1).toLocaleString(locale, { month: "long" }));
  const years = Array.from({ length: 2 * YEARS_AROUND + 1 }, (_, i) => year - YEARS_AROUND + i);

  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <button
          type="button"
          data-slot="calendar-title"
          className={cn("flex items-center gap-1 rounded-lg px-2 py-1 text-lg font-semibold capitalize hover:bg-gray-100 dark:hover:bg-(--d3)", className)}
        >
          {title}
          <ChevronDown className="size-4 text-gray-500" aria-hidden="true" />
        </button>
      </PopoverTrigger>
      <PopoverContent align="start" sideOffset={6} className="w-auto p-2">
        {pickerMode === "month" ? (
          <div className="flex gap-2">
            <Select value={String(month)} onValueChange={(value) => onDateChange(new Date(year, Number(value), 1))}>
              <SelectTrigger aria-label={t("month_text", "Mês")} className="w-40 capitalize">
                <SelectValue />
              </SelectTrigger>
              <SelectContent>
                {monthNames.map((name, m) => (
                  <SelectItem key={name} value={String(m)} className="capitalize">
                    {name}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
            <Select value={String(year)} onValueChange={(value) => onDateChange(new Date(Number(value), month, 1))}>
              <SelectTrigger aria-label={t("year_text", "Ano")} className="w-24">
                <SelectValue />
              </SelectTrigger>
              <SelectContent>
                {years.map((y) => (
                  <SelectItem key={y} value={String(y)}>
                    {y}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
          </div>
        ) : (
          <Calendar
            mode="single"
            selected={currentDate}
            month={currentDate}
            onMonthChange={onDateChange}
            onSelect={(day) => {
              if (!day) return;
              onDateChange(day);
              setOpen(false);
            }}
          />
        )}
      </PopoverContent>
    </Popover>
  );
}
