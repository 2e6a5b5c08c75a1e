import { format, isSameDay, parse } from "date-fns";
import { ArrowDownUp, Check, X } from "lucide-react";
import type { ReactNode } from "react";
import type { DateRange } from "react-day-picker";
import { Calendar } from "../../core/ui/calendar";
import { Button, cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, Popover, PopoverContent, PopoverTrigger } from "../../core/ui";
import type { DateRangePreset } from "./date-presets";

export interface DateRangeButtonProps {
  icon?: ReactNode;
  label: string;
  isActive?: boolean;
  hasActiveIndicator?: boolean;
}

export function DateRangeButton({ icon, label, isActive, hasActiveIndicator, ...rest }: DateRangeButtonProps & Omit<React.ComponentProps<"button">, "children">) {
  return (
    <button
      type="button"
      {...rest}
      className={cn(
        "relative inline-flex h-8 items-center gap-1.5 rounded-full border border-gray-200 px-3 text-sm hover:bg-gray-50 dark:border-(--d3) dark:hover:bg-(--d2)",
        isActive && "border-violet-300 bg-violet-50 dark:bg-(--d2)",
        rest.className,
      )}
    >
      {icon}
      {label}
      {hasActiveIndicator && <span data-slot="active-dot" className="absolute -top-0.5 -right-0.5 size-2 rounded-full bg-violet-600" />}
    </button>
  );
}

export interface SortOption {
  key: string;
  label: string;
  order: string;
  sortBy: string;
}

export interface SortMenuProps {
  order: string;
  setOrder: (order: string) => void;
  sortBy: string;
  setSortBy: (sortBy: string) => void;
  options: SortOption[];
  label: string;
}

/** Choosing the marked option again clears the sort. */
export function SortMenu({ order, setOrder, sortBy, setSortBy, options, label }: SortMenuProps) {
  const first = options[0];
  const changed = first !== undefined && (order !== first.order || sortBy !== first.sortBy);
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <DateRangeButton icon={<ArrowDownUp className="size-4" />} label={label} isActive={changed} hasActiveIndicator={changed} />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end">
        {options.map((option) => {
          const marked = option.order === order && option.sortBy === sortBy;
          return (
            <DropdownMenuItem
              key={option.key}
              role="menuitemcheckbox"
              aria-checked={marked}
              onSelect={() => {
                setSortBy(marked ? "" : option.sortBy);
                setOrder(marked ? "" : option.order);
              }}
            >
              <Check className={cn("size-4", !marked && "invisible")} />
              {option.label}
            </DropdownMenuItem>
          );
        })}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

const DAY = "yyyy-MM-dd";
const readDay = (text: string) => (text ? parse(text, DAY, new Date()) : undefined);

export interface DateRangePickerProps {
  label: string;
  fromStr: string;
  toStr: string;
  onChange: (from: string, to: string) => void;
  onApplyPreset?: (id: string) => void;
  presets: DateRangePreset[];
  formatRange: (range: { from?: Date; to?: Date }) => string;
  clearLabel: string;
}

export function DateRangePicker({ label, fromStr, toStr, onChange, onApplyPreset, presets, formatRange, clearLabel }: DateRangePickerProps) {
  const from = readDay(fromStr);
  const to = readDay(toStr);
  const preset = from && to ? presets.find((p) => isSameDay(p.from, from) && isSameDay(p.to, to)) : undefined;
  const pick = (range: DateRange | undefined) => onChange(range?.from ? format(range.from, DAY) : "", range?.to ? format(range.to, DAY) : range?.from ? format(range.from, DAY) : "");
  return (
    <div className="flex flex-col gap-1.5">
      <span className="text-xs font-medium text-gray-500">{label}</span>
      <Popover>
        <div className="flex items-center gap-1">
          <PopoverTrigger asChild>
            <Button type="button" variant="outline" size="sm" className="flex-1 justify-start" data-slot="date-range-field">
              {preset ? preset.label : formatRange({ from, to })}
            </Button>
          </PopoverTrigger>
          {(fromStr || toStr) && (
            <Button type="button" variant="ghost" size="icon" aria-label={clearLabel} onClick={() => onChange("", "")}>
              <X className="size-4" />
            </Button>
          )}
        </div>
        <PopoverContent align="start" className="flex w-auto gap-2 p-2">
          <div className="flex flex-col gap-0.5" role="listbox" aria-label={label}>
            {presets.map((p) => (
              <Button
                key={p.id}
                type="button"
                role="option"
                aria-selected={p.id === preset?.id}
                variant={p.id === preset?.id ? "secondary" : "ghost"}
                size="sm"
                className="justify-start"
                onClick={() => {
                  onChange(format(p.from, DAY), format(p.to, DAY));
                  onApplyPreset?.(p.id);
                }}
              >
                {p.label}
              </Button>
            ))}
          </div>
          <Calendar mode="range" selected={{ from, to }} onSelect={pick} numberOfMonths={1} />
        </PopoverContent>
      </Popover>
    </div>
  );
}
