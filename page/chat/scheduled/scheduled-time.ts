import { addDays, formatDistanceToNow, isSameDay, startOfDay, startOfWeek } from "date-fns";
import { enUS, ptBR } from "date-fns/locale";
import type { ScheduledMessage } from "../api/chat-records";

const QUARTER_MS = 15 * 60 * 1000;
const ZONED = /(Z|[+-]\d{2}:?\d{2})$/;

/** A moment of the service: a blank between date and time reads as "T", and a text without zone is UTC. */
export function readInstant(text: string | null | undefined): Date | null {
  if (!text) return null;
  const joined = text.trim().replace(" ", "T");
  const moment = new Date(ZONED.test(joined) ? joined : `${joined}Z`);
  return Number.isNaN(moment.getTime()) ? null : moment;
}

/** Still to be sent: pending or failed, or, without a status, a moment ahead. */
export function isWaiting(message: Pick<ScheduledMessage, "schedule_status" | "scheduled_at">, now: Date): boolean {
  const status = message.schedule_status;
  if (status === "pending" || status === "failed") return true;
  if (status === "sent") return false;
  const at = readInstant(message.scheduled_at);
  return at !== null && at.getTime() > now.getTime();
}

export interface TimeSlot {
  /** "HH:mm" */
  value: string;
  /** "9h", "9h15" */
  label: string;
}

const two = (n: number) => String(n).padStart(2, "0");

export function slotLabel(value: string): string {
  const [hours, minutes] = value.split(":").map(Number);
  return minutes === 0 ? `${hours}h` : `${hours}h${two(minutes!)}`;
}

const ALL_SLOTS: readonly TimeSlot[] = Array.from({ length: 96 }, (_, at) => {
  const value = `${two(Math.floor(at / 4))}:${two((at % 4) * 15)}`;
  return { value, label: slotLabel(value) };
});

/** The quarter-hour slots of a day; for today only those strictly after the current minute. */
export function timeSlotsFor(date: Date | null | undefined, now: Date = new Date()): TimeSlot[] {
  if (!date) return [];
  if (!isSameDay(date, now)) return startOfDay(date) < startOfDay(now) ? [] : [...ALL_SLOTS];
  const minute = now.getHours() * 60 + now.getMinutes();
  return ALL_SLOTS.filter((slot) => {
    const [h, m] = slot.value.split(":").map(Number);
    return h! * 60 + m! > minute;
  });
}

export interface DayAndTime {
  date: Date;
  time: string;
}

const dayAndTime = (moment: Date): DayAndTime => ({ date: startOfDay(moment), time: `${two(moment.getHours())}:${two(moment.getMinutes())}` });

/** The next full hour: the hour of one hour from now at minute 00; after 23:00 that is tomorrow. */
export function nextFullHour(now: Date): DayAndTime {
  const later = new Date(now.getTime() + 60 * 60 * 1000);
  later.setMinutes(0, 0, 0);
  return dayAndTime(later);
}

/** The nearest quarter hour; rounding up past midnight lands on the next day. */
export function nearestQuarter(moment: Date): DayAndTime {
  return dayAndTime(new Date(Math.round(moment.getTime() / QUARTER_MS) * QUARTER_MS));
}

/** The local moment of a day and an "HH:mm", or null when either is missing or malformed. */
export function momentOf(date: Date | null | undefined, time: string | null | undefined): Date | null {
  const match = time ? /^(\d{2}):(\d{2})$/.exec(time) : null;
  if (!date || !match) return null;
  const moment = new Date(date.getFullYear(), date.getMonth(), date.getDate(), Number(match[1]), Number(match[2]), 0, 0);
  return Number.isNaN(moment.getTime()) ? null : moment;
}

/** The time a changed date keeps: its own when offered that day, else the day's first slot (or none). */
export function keepOrFirstSlot(date: Date | null, time: string, now: Date): string {
  const slots = timeSlotsFor(date, now);
  return slots.some((slot) => slot.value === time) ? time : (slots[0]?.value ?? "");
}

const BRASILIA_ZONES = new Set(["America/Sao_Paulo"]);

/** The zone the times are read in: the machine's own. */
export function machineZone(): { brasilia: boolean; name: string } {
  const name = Intl.DateTimeFormat().resolvedOptions().timeZone || "UTC";
  return { brasilia: BRASILIA_ZONES.has(name), name: name.replace(/_/g, " ") };
}

const upperFirst = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

type Relative = "today" | "tomorrow" | "yesterday" | null;

export function relativeDay(moment: Date, now: Date): Relative {
  if (isSameDay(moment, now)) return "today";
  if (isSameDay(moment, addDays(now, 1))) return "tomorrow";
  if (isSameDay(moment, addDays(now, -1))) return "yesterday";
  return null;
}

/** A day group's title after "Hoje", "Amanhã" and "Ontem": the weekday, day and month written out. */
export function longDay(moment: Date, language: string): string {
  return upperFirst(new Intl.DateTimeFormat(language, { weekday: "long", day: "numeric", month: "long" }).format(moment));
}

/** A row's day: within the current week (from Sunday) its weekday without "-feira", else "dd/MM". */
export function shortDay(moment: Date, now: Date, language: string): string {
  const weekStart = startOfWeek(now, { weekStartsOn: 0 });
  if (moment >= weekStart && moment < addDays(weekStart, 7)) {
    return upperFirst(new Intl.DateTimeFormat(language, { weekday: "long" }).format(moment).replace(/-feira$/, ""));
  }
  return `${two(moment.getDate())}/${two(moment.getMonth() + 1)}`;
}

export const clockTime = (moment: Date) => `${two(moment.getHours())}:${two(moment.getMinutes())}`;

/** "em 40 minutos", "in 40 minutes": how far ahead, in the current language. */
export function distanceFromNow(moment: Date, language: string): string {
  return formatDistanceToNow(moment, { addSuffix: true, locale: language.startsWith("en") ? enUS : ptBR });
}

/** Latest first; an item without a moment compares as equal. */
export function byLatest<T>(moment: (item: T) => Date | null): (a: T, b: T) => number {
  return (a, b) => {
    const left = moment(a);
    const right = moment(b);
    if (!left || !right) return 0;
    return right.getTime() - left.getTime();
  };
}
