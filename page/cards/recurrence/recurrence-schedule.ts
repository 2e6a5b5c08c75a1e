// When a recurrence rule runs: the one schedule of the page's calendars and
// of the service's clock (the stand-in imports this file), so a day drawn as
// a coming copy is the day the copy is made. It imports nothing for that
// reason. Days are counted as UTC day numbers of the wall-clock date, so a
// daylight-saving change never shifts which day a run falls on; a rule is
// read on the wall clock of its time zone (the runtime's own when none).

/** A rule in its flat form (the fields of `recurrent_info.type` beside the dates and the time). */
export interface RecurrenceSchedule {
  frequency: string | null | undefined;
  interval?: number | null;
  /** Weekly: days 0 (Sunday) to 6; none means the anchor's weekday. */
  week_days?: readonly number[] | null;
  /** Monthly: the day of the month; a month that lacks it runs on its last day. */
  mouth_day?: number | null;
  /** Monthly without `mouth_day`: one weekday, with `week_of_month` "first" or else the last of the month. */
  weak_days?: number | null;
  week_of_month?: string | null;
  /** "yyyy-MM-dd" (more characters are ignored). */
  start_date?: string | null;
  end_date?: string | null;
  /** Where intervals count from without a start: the day the rule was saved. */
  anchor_date?: string | null;
  /** "HH:mm"; none is 00:00. */
  time?: string | null;
}

const DAY_MS = 86_400_000;

interface WallDay {
  y: number;
  m: number; // 1-12
  d: number;
}

const serial = (w: WallDay) => Math.round(Date.UTC(w.y, w.m - 1, w.d) / DAY_MS);
const fromSerial = (n: number): WallDay => {
  const date = new Date(n * DAY_MS);
  return { y: date.getUTCFullYear(), m: date.getUTCMonth() + 1, d: date.getUTCDate() };
};
const monthLength = (y: number, m: number) => new Date(Date.UTC(y, m, 0)).getUTCDate();
const positive = (value: number, by: number) => ((value % by) + by) % by;
/** 1970-01-01 (day 0) was a Thursday. */
const weekdayOf = (n: number) => positive(n + 4, 7);
const sundayOf = (n: number) => n - weekdayOf(n);

function readDay(text: string | null | undefined): number | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(text ?? "");
  if (!match) return null;
  const day = { y: Number(match[1]), m: Number(match[2]), d: Number(match[3]) };
  return day.m >= 1 && day.m <= 12 && day.d >= 1 && day.d <= 31 ? serial(day) : null;
}

/** The "yyyy-MM-dd" of a day number. */
export function dayKeyOf(n: number): string {
  const w = fromSerial(n);
  return `${w.y}-${String(w.m).padStart(2, "0")}-${String(w.d).padStart(2, "0")}`;
}

/** Minutes after midnight of the rule's time; none or unreadable is 00:00. */
function minutesOf(time: string | null | undefined): number {
  const match = /^(\d{1,2}):(\d{2})/.exec(time ?? "");
  return match ? Math.min(23, Number(match[1])) * 60 + Math.min(59, Number(match[2])) : 0;
}

/** The weekday's day of the month: its first, or its last, in that month. */
function weekdayInMonth(y: number, m: number, weekday: number, first: boolean): number {
  if (first) return 1 + positive(weekday - weekdayOf(serial({ y, m, d: 1 })), 7);
  const last = monthLength(y, m);
  return last - positive(weekdayOf(serial({ y, m, d: last })) - weekday, 7);
}

/** Whether the rule falls on day `n`, its intervals counted from `anchor` (time aside). */
function runsOn(rule: RecurrenceSchedule, n: number, anchor: number): boolean {
  if (n < anchor) return false;
  const interval = Math.max(1, Math.floor(rule.interval ?? 1) || 1);
  const day = fromSerial(n);
  const from = fromSerial(anchor);
  switch (rule.frequency) {
    case "daily":
      return positive(n - anchor, interval) === 0;
    case "weekly": {
      const days = rule.week_days?.length ? rule.week_days : [weekdayOf(anchor)];
      return days.includes(weekdayOf(n)) && positive((sundayOf(n) - sundayOf(anchor)) / 7, interval) === 0;
    }
    case "monthly": {
      const months = day.y * 12 + day.m - (from.y * 12 + from.m);
      if (months < 0 || positive(months, interval) !== 0) return false;
      if (rule.mouth_day) return day.d === Math.min(rule.mouth_day, monthLength(day.y, day.m));
      if (rule.week_of_month && rule.weak_days !== null && rule.weak_days !== undefined) {
        return day.d === weekdayInMonth(day.y, day.m, rule.weak_days, rule.week_of_month === "first");
      }
      return day.d === Math.min(from.d, monthLength(day.y, day.m));
    }
    case "yearly":
      return positive(day.y - from.y, interval) === 0 && day.m === from.m && day.d === Math.min(from.d, monthLength(day.y, day.m));
    default:
      return false;
  }
}

/** The wall clock of a moment: in the zone, else in the runtime's own. */
function wallClock(moment: Date, zone: string | undefined): { day: number; minutes: number; seconds: number } {
  if (!zone) {
    return {
      day: serial({ y: moment.getFullYear(), m: moment.getMonth() + 1, d: moment.getDate() }),
      minutes: moment.getHours() * 60 + moment.getMinutes(),
      seconds: moment.getSeconds(),
    };
  }
  const parts = new Intl.DateTimeFormat("en-US", {
    timeZone: zone,
    hourCycle: "h23",
    year: "numeric",
    month: "numeric",
    day: "numeric",
    hour: "numeric",
    minute: "numeric",
    second: "numeric",
  }).formatToParts(moment);
  const part = (type: string) => Number(parts.find((p) => p.type === type)?.value ?? 0);
  return { day: serial({ y: part("year"), m: part("month"), d: part("day") }), minutes: part("hour") * 60 + part("minute"), seconds: part("second") };
}

/** The moment the wall clock shows that day and time (the later side of a gap). */
function momentOf(n: number, minutes: number, zone: string | undefined): Date {
  const w = fromSerial(n);
  if (!zone) return new Date(w.y, w.m - 1, w.d, Math.floor(minutes / 60), minutes % 60, 0, 0);
  const wanted = Date.UTC(w.y, w.m - 1, w.d) + minutes * 60_000;
  let guess = wanted;
  for (let i = 0; i < 2; i += 1) {
    const shown = wallClock(new Date(guess), zone);
    guess += wanted - (shown.day * DAY_MS + shown.minutes * 60_000 + shown.seconds * 1000);
  }
  return new Date(guess);
}

/** The day a moment falls on in the zone (the runtime's own when none), "yyyy-MM-dd". */
export function dayIn(moment: Date, zone?: string): string {
  return dayKeyOf(wallClock(moment, zone).day);
}

/**
 * The days of the rule's runs still to come at `now`: from the latest of
 * `from`, the start date and today (tomorrow once today's time has passed)
 * up to `to` or the end date, whichever is earlier. Intervals count from the
 * start date, else the anchor date, else `from`.
 */
function* runDays(rule: RecurrenceSchedule, from: number, to: number, now: Date, zone: string | undefined): Generator<number> {
  if (!rule.frequency) return;
  const start = readDay(rule.start_date);
  const end = readDay(rule.end_date);
  const anchor = start ?? readDay(rule.anchor_date) ?? from;
  const clock = wallClock(now, zone);
  const today = clock.minutes >= minutesOf(rule.time) ? clock.day + 1 : clock.day;
  const last = Math.min(to, end ?? Infinity);
  for (let n = Math.max(from, start ?? -Infinity, today); n <= last; n += 1) if (runsOn(rule, n, anchor)) yield n;
}

/** The days ("yyyy-MM-dd") on which the rule falls from `from` to `to` (both included) that are still to come at `now`. */
export function recurrenceDays(rule: RecurrenceSchedule, from: string, to: string, now: Date, zone?: string): string[] {
  const first = readDay(from);
  const last = readDay(to);
  if (first === null || last === null) return [];
  return [...runDays(rule, first, last, now, zone)].map(dayKeyOf);
}

/** The first run strictly after `after`, or null when the rule has none left. */
export function nextRunAfter(rule: RecurrenceSchedule, after: Date, zone?: string): Date | null {
  const today = wallClock(after, zone).day;
  const interval = Math.max(1, Math.floor(rule.interval ?? 1) || 1);
  // two whole cycles of the longest frequency always hold a run
  const from = Math.max(today, readDay(rule.start_date) ?? -Infinity);
  const anchorless = { ...rule, anchor_date: rule.anchor_date ?? dayKeyOf(today) };
  for (const n of runDays(anchorless, from, from + 2 * interval * 366 + 31, after, zone)) return momentOf(n, minutesOf(rule.time), zone);
  return null;
}
