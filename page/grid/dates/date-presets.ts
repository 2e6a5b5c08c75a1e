// The fourteen date-range presets of the filter pickers, for a given moment.
import {
  addDays,
  addMonths,
  endOfDay,
  endOfMonth,
  endOfWeek,
  endOfYear,
  format,
  startOfDay,
  startOfMonth,
  startOfWeek,
  startOfYear,
  subDays,
  subMonths,
  subWeeks,
} from "date-fns";

export const PRESET_IDS = [
  "today",
  "yesterday",
  "this_week",
  "last_week",
  "last_7_days",
  "last_15_days",
  "last_30_days",
  "next_7_days",
  "next_15_days",
  "next_30_days",
  "this_month",
  "last_month",
  "next_month",
  "this_year",
] as const;
export type PresetId = (typeof PRESET_IDS)[number];

/** The presets that look ahead of today, left out where future days cannot be chosen. */
export const FUTURE_PRESETS: ReadonlySet<PresetId> = new Set(["next_7_days", "next_15_days", "next_30_days", "next_month"]);

export interface DateRange {
  from: Date | undefined;
  to?: Date | undefined;
}

export interface DatePreset {
  id: PresetId;
  /** The id, used as translation key. */
  label: PresetId;
  from: Date;
  to: Date;
}

const WEEK = { weekStartsOn: 0 } as const;

export function dateRangePresets(moment: Date = new Date()): DatePreset[] {
  const today = startOfDay(moment);
  const days = (first: Date, last: Date) => [startOfDay(first), endOfDay(last)] as const;
  const month = (day: Date) => [startOfMonth(day), endOfMonth(day)] as const;
  const ranges: Record<PresetId, readonly [Date, Date]> = {
    today: days(today, today),
    yesterday: days(subDays(today, 1), subDays(today, 1)),
    this_week: [startOfWeek(today, WEEK), endOfWeek(today, WEEK)],
    last_week: [startOfWeek(subWeeks(today, 1), WEEK), endOfWeek(subWeeks(today, 1), WEEK)],
    last_7_days: days(subDays(today, 6), today),
    last_15_days: days(subDays(today, 14), today),
    last_30_days: days(subDays(today, 29), today),
    next_7_days: days(today, addDays(today, 6)),
    next_15_days: days(today, addDays(today, 14)),
    next_30_days: days(today, addDays(today, 29)),
    this_month: month(today),
    last_month: month(subMonths(today, 1)),
    next_month: month(addMonths(today, 1)),
    this_year: [startOfYear(today), endOfYear(today)],
  };
  return PRESET_IDS.map((id) => ({ id, label: id, from: ranges[id][0], to: ranges[id][1] }));
}

/** The presets where no day after today can be chosen: none looking ahead, and none ending after today. */
export function pastPresets(presets: readonly DatePreset[], moment: Date = new Date()): DatePreset[] {
  const end = endOfDay(moment);
  return presets.filter((preset) => !FUTURE_PRESETS.has(preset.id)).map((preset) => (preset.to > end ? { ...preset, to: end } : preset));
}

/** The preset groups of the date-range group, each with its heading's key and text. */
export const PRESET_GROUPS: readonly { key: string; text: string; ids: readonly PresetId[] }[] = [
  { key: "date_preset_group_day", text: "Dia", ids: ["today", "yesterday"] },
  { key: "date_preset_group_week", text: "Semana", ids: ["this_week", "last_week"] },
  { key: "date_preset_group_recent", text: "Últimos dias", ids: ["last_7_days", "last_15_days", "last_30_days"] },
  { key: "date_preset_group_upcoming", text: "Próximos dias", ids: ["next_7_days", "next_15_days", "next_30_days"] },
  { key: "date_preset_group_month", text: "Mês", ids: ["this_month", "last_month", "next_month"] },
  { key: "date_preset_group_year", text: "Ano", ids: ["this_year"] },
];

const dayText = (date: Date) => format(date, "yyyy-MM-dd");

/** Whether two ranges cover the same first and last day. */
export function sameDayRange(a: DateRange | null | undefined, b: DateRange | null | undefined): boolean {
  if (!a?.from || !b?.from) return false;
  return dayText(a.from) === dayText(b.from) && dayText(a.to ?? a.from) === dayText(b.to ?? b.from);
}

const YMD = /^(\d{4})-(\d{2})-(\d{2})$/;

/** A "yyyy-MM-dd" text as a local date; anything else gives undefined. */
export function parseDay(text: string | null | undefined): Date | undefined {
  const match = YMD.exec(text ?? "");
  if (!match) return undefined;
  const date = new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
  return date.getMonth() === Number(match[2]) - 1 ? date : undefined;
}

export const toDayText = (date: Date | undefined): string => (date ? dayText(date) : "");
