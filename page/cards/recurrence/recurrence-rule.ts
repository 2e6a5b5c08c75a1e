// The recurrence rule of a card or task template: the record as the service
// reads it back (`recurrent_info`), the form the page writes, the one-line
// summary. When it runs is `recurrence-schedule`, shared with the service.
import { z } from "zod";
import type { RecurrenceSchedule } from "./recurrence-schedule";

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
  weak_days: whole.nullish().catch(null),
  week_of_month: z.string().nullish().catch(null),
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

/** The rule in the flat form of the one schedule the page and the service share. */
export function scheduleOfInfo(info: RecurrenceInfo): RecurrenceSchedule {
  const type = info.type;
  return {
    frequency: type?.frequency ?? null,
    interval: type?.interval ?? null,
    week_days: type?.week_days ?? null,
    mouth_day: type?.mouth_day ?? null,
    weak_days: type?.weak_days ?? null,
    week_of_month: type?.week_of_month ?? null,
    start_date: info.start_date ?? null,
    end_date: info.end_date ?? null,
    anchor_date: info.anchor_date ?? null,
    time: info.time ?? null,
  };
}
