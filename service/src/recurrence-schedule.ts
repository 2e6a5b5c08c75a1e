/**
 * When a recurrence runs: the page's own schedule (the calendars draw the
 * days the clock here makes copies on), read in the rule's time zone: a run
 * "at 08:30" is 08:30 on the wall clock of the person who set it, whatever
 * the server's zone.
 */
import { dayIn, nextRunAfter as nextRunIn, type RecurrenceSchedule } from "../../page/cards/recurrence/recurrence-schedule.js";

export { dayIn };

export interface Schedule extends RecurrenceSchedule {
  frequency: "daily" | "weekly" | "monthly" | "yearly";
  interval: number;
  time: string;
  week_days: number[];
  mouth_day: number | null;
  weak_days: number | null;
  week_of_month: "first" | "last" | null;
  start_date: string | null;
  end_date: string | null;
  anchor_date: string;
  time_zone: string;
}

/** Whether the zone name is one the platform knows. */
export function isTimeZone(zone: string): boolean {
  try {
    new Intl.DateTimeFormat("en-US", { timeZone: zone });
    return true;
  } catch {
    return false;
  }
}

/** The first run strictly after `after`, or null when the rule has none left. */
export const nextRunAfter = (s: Schedule, after: Date): Date | null => nextRunIn(s, after, s.time_zone);
