import type { DndSchedule } from "./preference-records";

const WEEKDAYS: Record<string, number> = { Sun: 0, Mon: 1, Tue: 2, Wed: 3, Thu: 4, Fri: 5, Sat: 6 };

const minutesOf = (hhmm: string) => {
  const [h, m] = hhmm.split(":");
  return Number(h) * 60 + Number(m);
};

/** Whether the schedule's window is open at `now` in the schedule's zone. A zone the browser rejects never silences. */
export function isInDndSchedule(schedule: DndSchedule, now: Date = new Date()): boolean {
  if (!schedule.enabled || schedule.days.length === 0 || !schedule.start || !schedule.end) return false;
  let parts: Intl.DateTimeFormatPart[];
  try {
    parts = new Intl.DateTimeFormat("en-US", {
      timeZone: schedule.timezone || undefined,
      weekday: "short",
      hour: "2-digit",
      minute: "2-digit",
      hour12: false,
    }).formatToParts(now);
  } catch {
    return false;
  }
  const part = (type: string) => parts.find((p) => p.type === type)?.value;
  const weekdayText = part("weekday");
  const hour = part("hour");
  const minute = part("minute");
  if (weekdayText === undefined || hour === undefined || minute === undefined) return false;
  const weekday = WEEKDAYS[weekdayText] ?? -1;
  const current = (Number(hour) % 24) * 60 + Number(minute);
  const start = minutesOf(schedule.start);
  const end = minutesOf(schedule.end);
  if (start <= end) return start <= current && current < end && schedule.days.includes(weekday);
  if (current >= start) return schedule.days.includes(weekday);
  if (current < end) return schedule.days.includes((weekday + 6) % 7);
  return false;
}
