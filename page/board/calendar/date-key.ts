import { format } from "date-fns";

const DAY_PREFIX = /^\d{4}-\d{2}-\d{2}/;

/** The local "yyyy-MM-dd" of a date. */
export const localDayKey = (date: Date): string => format(date, "yyyy-MM-dd");

/**
 * The calendar day of a value as "yyyy-MM-dd". A service date-time
 * ("yyyy-MM-dd HH:mm:ss", local time) keeps its own day whatever the time
 * zone; a text with "T" and numbers are read as moments and give their local day.
 */
export function toDateKey(value: Date | string | number | null | undefined): string | undefined {
  if (typeof value === "string") {
    if (DAY_PREFIX.test(value) && !value.includes("T")) return value.slice(0, 10);
    return toDateKey(new Date(value));
  }
  if (typeof value === "number") return toDateKey(new Date(value));
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? undefined : localDayKey(value);
  return undefined;
}

/** Local midnight of a "yyyy-MM-dd" day, undefined when it is not one. */
export function dayFromKey(key: string | null | undefined): Date | undefined {
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(key ?? "");
  if (!match) return undefined;
  const date = new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
  return date.getMonth() === Number(match[2]) - 1 ? date : undefined;
}

/** The date and time as the calendar and the service write it locally: "yyyy-MM-dd'T'HH:mm:ss". */
export const localDateTime = (date: Date): string => format(date, "yyyy-MM-dd'T'HH:mm:ss");
