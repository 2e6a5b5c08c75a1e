import type { WpMessage } from "../api/wp-records";

const dayKey = (iso: string | undefined) => {
  if (!iso) return null;
  const moment = new Date(iso);
  return Number.isNaN(moment.getTime()) ? null : `${moment.getFullYear()}-${moment.getMonth()}-${moment.getDate()}`;
};

/** Whether a day separator goes before the message: it has a date, and the one before has none or another day. */
export function startsDay(messages: WpMessage[], index: number): boolean {
  const day = dayKey(messages[index]?.date);
  if (day === null) return false;
  return index === 0 || dayKey(messages[index - 1]?.date) !== day;
}

const pad = (value: number) => String(value).padStart(2, "0");

/** "Hoje", "Ontem", else the date as day, month and year. */
export function dayLabel(iso: string, now = new Date()): string {
  const moment = new Date(iso);
  const start = (date: Date) => new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();
  const days = Math.round((start(now) - start(moment)) / 86_400_000);
  if (days === 0) return "Hoje";
  if (days === 1) return "Ontem";
  return `${pad(moment.getDate())}/${pad(moment.getMonth() + 1)}/${moment.getFullYear()}`;
}
