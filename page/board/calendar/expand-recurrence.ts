// The days on which a recurring card will next fall inside a calendar range,
// drawn before the service creates the copies. The schedule is the one the
// service's clock runs (`recurrenceDays`): the calendar only asks it.
import { recurrenceDays, scheduleOfInfo, type RecurrenceInfo } from "../../cards";
import { dayFromKey, localDayKey } from "./date-key";

/**
 * Local midnights of the rule's runs from `rangeStart` to `rangeEnd` (both
 * days included) that are still to come: a run earlier today whose time has
 * passed is not drawn, so such a rule (and one without a time) shows from
 * tomorrow on. A rule without a start counts its intervals from the day it
 * was saved, else from the range's first day.
 */
export function expandRecurrence(rule: RecurrenceInfo, rangeStart: Date, rangeEnd: Date, now: Date = new Date()): Date[] {
  return recurrenceDays(scheduleOfInfo(rule), localDayKey(rangeStart), localDayKey(rangeEnd), now).map((day) => dayFromKey(day)!);
}
