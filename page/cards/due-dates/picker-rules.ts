// The date-and-time picker's rules, apart from its drawing.
import { withTimeOfDay } from "../card-times";

/** A chosen day keeps the value's time (none: 00:00); past `maxDate` it becomes `maxDate`. */
export function pickDay(day: Date, current: Date | null, maxDate?: Date | null): Date {
  const next = withTimeOfDay(day, current?.getHours() ?? 0, current?.getMinutes() ?? 0);
  return maxDate && next.getTime() > maxDate.getTime() ? new Date(maxDate) : next;
}

/** New hours or minutes (an empty value starts from today); none when that lies past `maxDate`. */
export function setTimePart(current: Date | null, part: "hours" | "minutes", value: number, maxDate?: Date | null): Date | null {
  const hours = part === "hours" ? value : (current?.getHours() ?? 0);
  const minutes = part === "minutes" ? value : (current?.getMinutes() ?? 0);
  const next = withTimeOfDay(current, hours, minutes);
  return maxDate && next.getTime() > maxDate.getTime() ? null : next;
}

export const TIME_MAX = { hours: 23, minutes: 59 } as const;

/** What a two-digit field keeps of a keystroke: digits, at most two; none when refused (above its maximum). */
export function typedTimeText(typed: string, max: number): string | null {
  const digits = typed.replace(/\D/g, "").slice(0, 2);
  return digits !== "" && Number(digits) > max ? null : digits;
}
