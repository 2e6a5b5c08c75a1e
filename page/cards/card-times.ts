// How due dates are read from any text a card carries, written for the
// service and labelled on tiles, rows and cells.
import { addDays, endOfDay, format, isSameDay, isValid, parseISO, subDays } from "date-fns";

/** The service's date form everywhere: local time, no zone. */
export const SERVER_DATE_TIME = "yyyy-MM-dd HH:mm:ss";

const ISO_LIKE = /^\d{4}-\d{2}-\d{2}(?:[T ]\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?(?:Z|[+-]\d{2}:?\d{2})?)?$/;

/** A date from the card's text: ISO (with a blank or "T"), "dd/MM/yyyy" or "yyyy/MM/dd"; none when unreadable. */
export function parseFlexibleDate(text: string | null | undefined): Date | null {
  const value = (text ?? "").trim();
  if (value === "") return null;
  if (ISO_LIKE.test(value)) {
    const date = parseISO(value.replace(" ", "T"));
    return isValid(date) ? date : null;
  }
  const day = value.split(" ")[0]!;
  const parts = day.includes("/") ? day.split("/") : day.split("-");
  if (parts.length !== 3 || parts.some((p) => !/^\d+$/.test(p))) return null;
  const [a, b, c] = parts.map(Number) as [number, number, number];
  const [year, month, date] = parts[0]!.length === 4 ? [a, b, c] : [c < 100 ? 2000 + c : c, b, a];
  const result = new Date(year, month - 1, date);
  // 31/02 rolls over in the Date constructor: that is no date
  return result.getFullYear() === year && result.getMonth() === month - 1 && result.getDate() === date ? result : null;
}

export const toServerDateTime = (date: Date): string => format(date, SERVER_DATE_TIME);

/** 00:00 counts as a date without a time of day. */
export const hasTimeOfDay = (date: Date): boolean => date.getHours() !== 0 || date.getMinutes() !== 0;

/** The date (today when none) at the given hours and minutes, 0 seconds. */
export function withTimeOfDay(date: Date | null | undefined, hours: number, minutes: number): Date {
  const base = date ? new Date(date) : new Date();
  base.setHours(hours, minutes, 0, 0);
  return base;
}

/** Past its moment: the time given, else the end of its day; without a date the service's word. */
export function isOverdue(date: Date | null | undefined, overdueFromBackend = false, now: Date = new Date()): boolean {
  if (!date) return overdueFromBackend;
  const due = hasTimeOfDay(date) ? date : endOfDay(date);
  return due.getTime() < now.getTime();
}

export type DueDateColor = "green" | "red" | "gray";

export interface DueDateLabel {
  text: string;
  color: DueDateColor;
}

type Translate = (key: string, fallback: string) => string;

const dayText = (date: Date, now: Date) => format(date, date.getFullYear() === now.getFullYear() ? "dd/MM" : "dd/MM/yy");

/** "Hoje", "Amanhã", "Ontem" or the day, with the time when it has one, coloured by how near and whether past. */
export function formatDueDate(date: Date, t: Translate, overdueFromBackend = false, now: Date = new Date()): DueDateLabel {
  let label: DueDateLabel;
  if (isSameDay(date, now)) label = { text: t("today", "Hoje"), color: "green" };
  else if (isSameDay(date, addDays(now, 1))) label = { text: t("tomorrow", "Amanhã"), color: "green" };
  else if (isSameDay(date, subDays(now, 1))) label = { text: t("yesterday", "Ontem"), color: "red" };
  else label = { text: dayText(date, now), color: date.getTime() > now.getTime() ? "gray" : "red" };
  if (isOverdue(date, overdueFromBackend, now)) label.color = "red";
  if (hasTimeOfDay(date)) label.text += ` ${format(date, "HH:mm")}`;
  return label;
}

const COLOR_CLASSES: Record<DueDateColor, string> = {
  green: "text-green-600 font-medium",
  red: "text-red-600 font-medium",
  gray: "text-gray-600 font-medium",
};

export const dueDateColorClass = (color: DueDateColor): string => COLOR_CLASSES[color];
