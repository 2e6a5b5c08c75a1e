// The recurrence dialog's fields: how they are filled when it opens, the
// bounds typed numbers are kept in, when the rule may be saved and the rule
// it writes.
import {
  DEFAULT_RECURRENCE_TIME,
  MAX_RECURRENCE_QUANTITY,
  type RecurrenceCardType,
  type RecurrenceForm,
  type RecurrenceInfo,
  type RecurrenceRule,
} from "./recurrence-rule";

export const DEFAULT_RECURRENCE_FORM: RecurrenceForm = {
  frequency: "weekly",
  interval: 1,
  quantity: 1,
  time: DEFAULT_RECURRENCE_TIME,
  week_days: [1],
  mouth_day: "1",
};

/** A typed number kept within bounds; anything unreadable becomes the lower bound. */
export function clampNumber(text: string | number, min: number, max = Number.POSITIVE_INFINITY): number {
  const value = Math.floor(Number(text));
  if (!Number.isFinite(value)) return min;
  return Math.min(max, Math.max(min, value));
}

export const clampInterval = (text: string | number) => clampNumber(text, 1, 999);
export const clampQuantity = (text: string | number) => clampNumber(text, 1, MAX_RECURRENCE_QUANTITY);
export const clampMonthDay = (text: string | number) => String(clampNumber(text, 1, 31));

const dayOf = (text: string | null | undefined) => (text ? text.slice(0, 10) : undefined);

function normalised(form: Partial<RecurrenceForm> & Pick<RecurrenceForm, "frequency">): RecurrenceForm {
  const days = form.week_days && form.week_days.length > 0 ? [...new Set(form.week_days)].sort((a, b) => a - b) : [1];
  return {
    frequency: form.frequency,
    interval: clampInterval(form.interval ?? 1),
    quantity: clampQuantity(form.quantity ?? 1),
    time: form.time ? form.time.slice(0, 5) : DEFAULT_RECURRENCE_TIME,
    week_days: days,
    mouth_day: form.mouth_day ? clampMonthDay(form.mouth_day) : "1",
    start_date: dayOf(form.start_date),
    end_date: dayOf(form.end_date),
  };
}

/** The fields when the dialog opens: the draft in draft mode, else the saved rule, else the defaults. */
export function initialForm(options: { draft?: boolean; draftValue?: RecurrenceForm | null; info?: RecurrenceInfo | null }): RecurrenceForm {
  if (options.draft && options.draftValue) return normalised(options.draftValue);
  const type = options.info?.type;
  if (type?.frequency) {
    return normalised({
      frequency: type.frequency,
      interval: type.interval ?? 1,
      quantity: options.info?.quantity ?? 1,
      time: options.info?.time ?? undefined,
      week_days: type.week_days ?? undefined,
      mouth_day: type.mouth_day ? String(type.mouth_day) : undefined,
      start_date: options.info?.start_date ?? undefined,
      end_date: options.info?.end_date ?? undefined,
    });
  }
  return { ...DEFAULT_RECURRENCE_FORM, week_days: [...DEFAULT_RECURRENCE_FORM.week_days!] };
}

/** The form as it travels: weekdays only for weekly, the day only for monthly, dates only when set. */
export function draftOf(form: RecurrenceForm): RecurrenceForm {
  return {
    frequency: form.frequency,
    interval: form.interval,
    quantity: form.quantity,
    time: form.time,
    ...(form.frequency === "weekly" ? { week_days: form.week_days ?? [] } : {}),
    ...(form.frequency === "monthly" ? { mouth_day: form.mouth_day ?? "1" } : {}),
    ...(form.start_date ? { start_date: form.start_date } : {}),
    ...(form.end_date ? { end_date: form.end_date } : {}),
  };
}

export function canSaveForm(form: RecurrenceForm, placementKnown: boolean): boolean {
  if (!placementKnown || !form.time || form.interval < 1) return false;
  return form.frequency !== "weekly" || (form.week_days ?? []).length > 0;
}

export function ruleOf(
  form: RecurrenceForm,
  target: { cardType: RecurrenceCardType; id: number; environmentId?: number | null; pipelineId?: number | null },
): RecurrenceRule {
  return {
    card_type: target.cardType,
    ...(target.cardType === "model" ? { model_id: target.id } : { card_id: target.id }),
    ...draftOf(form),
    ...(target.environmentId ? { environment_id: target.environmentId } : {}),
    ...(target.pipelineId ? { pipeline_id: target.pipelineId } : {}),
  };
}
