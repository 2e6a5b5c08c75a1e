// The recurrence rule of a card or task template: the record as the service
// reads it back (`recurrent_info`), the form the page writes, the one-line
// summary and the schedule itself. The calendar expands recurring cards with
// `nextOccurrence`, so every screen agrees on when a rule runs.
import { z } from "zod";

export const RECURRENCE_FREQUENCIES = ["daily", "weekly", "monthly", "yearly"] as const;
export type RecurrenceFrequency = (typeof RECURRENCE_FREQUENCIES)[number];

export const DEFAULT_RECURRENCE_TIME = "09:00";
export const MAX_RECURRENCE_QUANTITY = 50;
/** Where a rule lives: on a card or on a task template. */
export type RecurrenceCardType = "card" | "model";

const whole = z.union([z.number(), z.string().regex(/^\d+$/)]).transform(Number);
const dayText = z.string().transform((value) => value.slice(0, 10));

const recurrenceTypeSchema = z.looseObject({
  frequency: z.enum(RECURRENCE_FREQUENCIES).nullish().catch(null),
  interval: whole.nullish().catch(null),
  week_days: z.array(whole).nullish().catch(null),
  mouth_day: whole.nullish().catch(null),
});

/** `recurrent_info` of a card or template, as the service reads it back. */
export const recurrenceInfoSchema = z.looseObject({
  type: recurrenceTypeSchema.nullish(),
  time: z.string().nullish(),
  quantity: whole.nullish().catch(null),
  start_date: dayText.nullish(),
  end_date: dayText.nullish(),
  /** The day the schedule counts its intervals from when it has no start: the day the rule was saved. */
  anchor_date: dayText.nullish(),
  environment_id: z.number().nullish(),
  pipeline_id: z.number().nullish(),
  created_by: z.number().nullish(),
});
export type RecurrenceInfo = z.infer<typeof recurrenceInfoSchema>;

/** The rule read from the wire, or null when there is none or it cannot be read. */
export function parseRecurrenceInfo(value: unknown): RecurrenceInfo | null {
  if (value === null || value === undefined) return null;
  const parsed = recurrenceInfoSchema.safeParse(value);
  return parsed.success ? parsed.data : null;
}

/** The rule as the dialog edits it and as a draft travels (flat, without its target). */
export interface RecurrenceForm {
  frequency: RecurrenceFrequency;
  interval: number;
  quantity: number;
  time: string;
  week_days?: number[];
  mouth_day?: string;
  start_date?: string;
  end_date?: string;
}

/** The rule as it is written (PUT /card/recurrent/config). */
export interface RecurrenceRule extends RecurrenceForm {
  card_type: RecurrenceCardType;
  card_id?: number;
  model_id?: number;
  environment_id?: number;
  pipeline_id?: number;
  time_zone?: string;
}

/** The read-back shape of a flat form, so one summary and one schedule serve both. */
export function infoFromForm(form: RecurrenceForm): RecurrenceInfo {
  return {
    type: {
      frequency: form.frequency,
      interval: form.interval,
      week_days: form.frequency === "weekly" ? form.week_days ?? null : null,
      mouth_day: form.frequency === "monthly" && form.mouth_day ? Number(form.mouth_day) : null,
    },
    time: form.time,
    quantity: form.quantity,
    start_date: form.start_date ?? null,
    end_date: form.end_date ?? null,
  };
}

export type Translate = (key: string, fallback: string, values?: Record<string, unknown>) => string;

const FREQUENCY_TEXTS: Record<RecurrenceFrequency, { one: [string, string]; many: [string, string] }> = {
  daily: { one: ["recurrence_daily", "Diariamente"], many: ["recurrence_every_n_days", "A cada {{count}} dias"] },
  weekly: { one: ["recurrence_weekly", "Semanalmente"], many: ["recurrence_every_n_weeks", "A cada {{count}} semanas"] },
  monthly: { one: ["recurrence_monthly", "Mensalmente"], many: ["recurrence_every_n_months", "A cada {{count}} meses"] },
  yearly: { one: ["recurrence_yearly", "Anualmente"], many: ["recurrence_every_n_years", "A cada {{count}} anos"] },
};

/** Short day names, Sunday first, as the dialog's toggles and the summary show them. */
export const WEEKDAY_SHORT: ReadonlyArray<readonly [string, string]> = [
  ["weekday_sunday_short", "Dom"],
  ["weekday_monday_short", "Seg"],
  ["weekday_tuesday_short", "Ter"],
  ["weekday_wednesday_short", "Qua"],
  ["weekday_thursday_short", "Qui"],
  ["weekday_friday_short", "Sex"],
  ["weekday_saturday_short", "Sáb"],
];

/** The one-line summary of a rule ("A cada 2 semanas (Seg, Qua) às 08:30 · 3 cards"); empty without a frequency. */
export function describeRecurrence(info: RecurrenceInfo | null | undefined, t: Translate): string {
  const frequency = info?.type?.frequency;
  if (!info || !frequency) return "";
  const interval = info.type?.interval ?? 1;
  const texts = FREQUENCY_TEXTS[frequency];
  const head = interval > 1 ? t(texts.many[0], texts.many[1], { count: interval }) : t(texts.one[0], texts.one[1]);
  let detail = "";
  const days = info.type?.week_days ?? [];
  if (frequency === "weekly" && days.length > 0) {
    const names = [...days].sort((a, b) => a - b).map((day) => {
      const name = WEEKDAY_SHORT[day];
      return name ? t(name[0], name[1]) : String(day);
    });
    detail = ` (${names.join(", ")})`;
  }
  const monthDay = info.type?.mouth_day;
  if (frequency === "monthly" && monthDay) detail = ` ${t("recurrence_on_day", "no dia {{day}}", { day: monthDay })}`;
  const time = info.time ? ` ${t("recurrence_at", "às")} ${info.time.slice(0, 5)}` : "";
  const quantity = Math.max(1, info.quantity ?? 1);
  const cards = quantity > 1 ? ` · ${t("recurrence_qty_cards", "{{count}} cards", { count: quantity })}` : "";
  return head + detail + time + cards;
}

// Calendar days are counted as UTC day numbers of the local date, so a
// daylight-saving change never shifts which day a run falls on.
const DAY_MS = 86_400_000;

interface CalendarDay {
  year: number;
  month: number; // 0-11
  day: number;
}

function dayNumber({ year, month, day }: CalendarDay): number {
  return Math.floor(Date.UTC(year, month, day) / DAY_MS);
}

function fromDayNumber(n: number): CalendarDay {
  const date = new Date(n * DAY_MS);
  return { year: date.getUTCFullYear(), month: date.getUTCMonth(), day: date.getUTCDate() };
}

function parseDay(text: string | null | undefined): CalendarDay | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(text ?? "");
  if (!match) return null;
  return { year: Number(match[1]), month: Number(match[2]) - 1, day: Number(match[3]) };
}

function lastDayOf(year: number, month: number): number {
  return new Date(Date.UTC(year, month + 1, 0)).getUTCDate();
}

/** A day of the month that a month may lack (31, 30, 29 February) falls on that month's last day. */
function clampedDay(year: number, month: number, day: number): CalendarDay {
  return { year, month, day: Math.min(Math.max(1, day), lastDayOf(year, month)) };
}

function parseTime(text: string | null | undefined): { hours: number; minutes: number } {
  const match = /^(\d{1,2}):(\d{2})/.exec(text ?? "") ?? /^(\d{1,2}):(\d{2})/.exec(DEFAULT_RECURRENCE_TIME)!;
  return { hours: Math.min(23, Number(match[1])), minutes: Math.min(59, Number(match[2])) };
}

/** Sunday of the week holding the day, as a day number (1970-01-01 was a Thursday). */
function weekStart(n: number): number {
  return n - ((n + 4) % 7);
}

const mod = (value: number, by: number) => ((value % by) + by) % by;

/**
 * The first run of the rule strictly after `after`, in the local time zone,
 * or null when the rule has no frequency or its end date has passed.
 * Intervals count from the start date, else from the day the rule was saved,
 * else from 1 January 1970. A monthly day (or a yearly start day) the month
 * lacks runs on the month's last day, and the next month goes back to the
 * asked day: the 31st gives 31 Jan, 28 Feb, 31 Mar.
 */
export function nextOccurrence(info: RecurrenceInfo, after: Date): Date | null {
  const frequency = info.type?.frequency;
  if (!frequency) return null;
  const interval = Math.max(1, Math.floor(info.type?.interval ?? 1));
  const { hours, minutes } = parseTime(info.time);
  const start = parseDay(info.start_date);
  const end = parseDay(info.end_date);
  const anchor = start ?? parseDay(info.anchor_date) ?? { year: 1970, month: 0, day: 1 };
  const startNumber = start ? dayNumber(start) : -Infinity;
  const endNumber = end ? dayNumber(end) : Infinity;

  const runAt = (day: CalendarDay) => new Date(day.year, day.month, day.day, hours, minutes, 0, 0);
  const fits = (day: CalendarDay) => {
    const n = dayNumber(day);
    return n >= startNumber && runAt(day).getTime() > after.getTime();
  };
  const firstDay = Math.max(dayNumber({ year: after.getFullYear(), month: after.getMonth(), day: after.getDate() }), startNumber);

  let found: CalendarDay | null = null;
  if (frequency === "daily" || frequency === "weekly") {
    const anchorNumber = dayNumber(anchor);
    const weekDays = new Set(frequency === "weekly" ? info.type?.week_days ?? [] : []);
    if (frequency === "weekly" && weekDays.size === 0) return null;
    // Two whole cycles always hold a run.
    const span = frequency === "daily" ? 2 * interval + 1 : 14 * interval + 7;
    for (let n = firstDay; n <= firstDay + span && !found; n += 1) {
      const day = fromDayNumber(n);
      const onCycle =
        frequency === "daily"
          ? mod(n - anchorNumber, interval) === 0
          : weekDays.has(mod(n + 4, 7)) && mod((weekStart(n) - weekStart(anchorNumber)) / 7, interval) === 0;
      if (onCycle && fits(day)) found = day;
    }
  } else {
    const first = fromDayNumber(firstDay);
    const stepMonths = frequency === "monthly" ? interval : 12 * interval;
    const wantedDay = frequency === "monthly" ? info.type?.mouth_day ?? anchor.day : anchor.day;
    const anchorMonth = anchor.year * 12 + anchor.month;
    let month = first.year * 12 + first.month;
    // Step to the first month on the cycle, then at most two cycles on.
    month += mod(anchorMonth - month, stepMonths);
    for (let i = 0; i < 3 && !found; i += 1, month += stepMonths) {
      const day = clampedDay(Math.floor(month / 12), mod(month, 12), wantedDay);
      if (fits(day)) found = day;
    }
  }
  if (!found || dayNumber(found) > endNumber) return null;
  return runAt(found);
}
