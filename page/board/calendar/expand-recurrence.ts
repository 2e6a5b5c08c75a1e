// The days on which a recurring card will next fall inside a calendar range,
// drawn before the service creates the copies. The schedule itself is the
// recurrence rule's own (`nextOccurrence`): the calendar only walks it.
import { addDays, startOfDay } from "date-fns";
import { nextOccurrence, type RecurrenceInfo } from "../../cards";

/**
 * Local midnights of the rule's runs from `rangeStart` to `rangeEnd` (both
 * days included) that are still to come: a run earlier today whose time has
 * passed is not drawn, so such a rule shows from tomorrow on.
 */
export function expandRecurrence(rule: RecurrenceInfo, rangeStart: Date, rangeEnd: Date, now: Date = new Date()): Date[] {
  if (!rule.type?.frequency) return [];
  const last = startOfDay(rangeEnd).getTime();
  const firstDay = startOfDay(rangeStart);
  // just before the range's first day, or now when that is later
  let after = new Date(Math.max(firstDay.getTime() - 1, now.getTime()));
  const days: Date[] = [];
  // one run a day at most: the range's length bounds the walk
  for (let guard = 0; guard <= Math.ceil((last - firstDay.getTime()) / 86_400_000) + 1; guard += 1) {
    const run = nextOccurrence(rule, after);
    if (!run) break;
    const day = startOfDay(run);
    if (day.getTime() > last) break;
    days.push(day);
    // the next run is on a later day
    after = new Date(addDays(day, 1).getTime() - 1);
  }
  return days;
}
