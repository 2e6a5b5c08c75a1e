import { format, parse, subDays } from "date-fns";

/** Two local calendar days, "yyyy-MM-dd", both included. */
export interface Period {
  from: string;
  to: string;
}

export const PRESET_DAYS = [7, 30, 90] as const;

export const localDay = (date: Date) => format(date, "yyyy-MM-dd");

/** The last `days` days up to today. */
export function presetPeriod(days: number, today: Date = new Date()): Period {
  return { from: localDay(subDays(today, days - 1)), to: localDay(today) };
}

export function isPresetSelected(period: Period, days: number, today: Date = new Date()): boolean {
  const preset = presetPeriod(days, today);
  return period.from === preset.from && period.to === preset.to;
}

/** "yyyy-MM-dd" as "dd/MM/yyyy"; anything else as it came. */
export function shownDay(day: string, pattern = "dd/MM/yyyy"): string {
  const date = parse(day, "yyyy-MM-dd", new Date());
  return Number.isNaN(date.getTime()) ? day : format(date, pattern);
}
