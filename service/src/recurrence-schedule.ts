/**
 * When a recurrence runs. The rule is read in its own time zone: a run "at
 * 08:30" is 08:30 on the wall clock of the person who set it, whatever the
 * server's zone. A monthly day the month lacks (31, 30, 29) runs on that
 * month's last day; so does a yearly rule started on 29 February.
 */
export interface Schedule {
  frequency: "daily" | "weekly" | "monthly" | "yearly";
  interval: number;
  time: string;
  week_days: number[];
  mouth_day: number | null;
  start_date: string | null;
  end_date: string | null;
  anchor_date: string;
  time_zone: string;
}

interface WallDay {
  y: number;
  m: number; // 1-12
  d: number;
}

const DAY_MS = 86_400_000;
const serial = (w: WallDay) => Math.round(Date.UTC(w.y, w.m - 1, w.d) / DAY_MS);
const fromSerial = (n: number): WallDay => {
  const date = new Date(n * DAY_MS);
  return { y: date.getUTCFullYear(), m: date.getUTCMonth() + 1, d: date.getUTCDate() };
};
const readDay = (text: string): WallDay => {
  const [y, m, d] = text.slice(0, 10).split("-").map(Number);
  return { y: y!, m: m!, d: d! };
};
const monthLength = (y: number, m: number) => new Date(Date.UTC(y, m, 0)).getUTCDate();
const positive = (value: number, by: number) => ((value % by) + by) % by;

/** Whether the rule has a run on that day (time aside). */
function runsOn(s: Schedule, day: WallDay): boolean {
  const anchor = readDay(s.start_date ?? s.anchor_date);
  const n = serial(day);
  switch (s.frequency) {
    case "daily":
      return positive(n - serial(anchor), s.interval) === 0;
    case "weekly": {
      // weeks start on Sunday; 1970-01-01 (serial 0) was a Thursday
      const weekday = positive(n + 4, 7);
      const sunday = (x: number) => x - positive(x + 4, 7);
      return s.week_days.includes(weekday) && positive((sunday(n) - sunday(serial(anchor))) / 7, s.interval) === 0;
    }
    case "monthly": {
      const months = day.y * 12 + day.m - (anchor.y * 12 + anchor.m);
      return positive(months, s.interval) === 0 && day.d === Math.min(s.mouth_day ?? anchor.d, monthLength(day.y, day.m));
    }
    case "yearly":
      return positive(day.y - anchor.y, s.interval) === 0 && day.m === anchor.m && day.d === Math.min(anchor.d, monthLength(day.y, day.m));
  }
}

/** The wall clock of a zone at a moment. */
function wallClock(moment: Date, zone: string) {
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
  return { y: part("year"), m: part("month"), d: part("day"), hh: part("hour"), mm: part("minute"), ss: part("second") };
}

/** The moment a zone's wall clock shows that day and time (the later side of a gap). */
function momentOf(day: WallDay, hh: number, mm: number, zone: string): Date {
  const wanted = Date.UTC(day.y, day.m - 1, day.d, hh, mm);
  let guess = wanted;
  for (let i = 0; i < 2; i += 1) {
    const w = wallClock(new Date(guess), zone);
    guess += wanted - Date.UTC(w.y, w.m - 1, w.d, w.hh, w.mm, w.ss);
  }
  return new Date(guess);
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
export function nextRunAfter(s: Schedule, after: Date): Date | null {
  if (s.frequency === "weekly" && s.week_days.length === 0) return null;
  const [hh, mm] = s.time.split(":").map(Number) as [number, number];
  const now = wallClock(after, s.time_zone);
  let n = serial(now);
  if (s.start_date) n = Math.max(n, serial(readDay(s.start_date)));
  const last = s.end_date ? serial(readDay(s.end_date)) : Infinity;
  // Two whole cycles of the longest frequency always hold a run.
  const limit = n + 2 * s.interval * 366 + 31;
  for (; n <= Math.min(limit, last); n += 1) {
    const day = fromSerial(n);
    if (!runsOn(s, day)) continue;
    const at = momentOf(day, hh, mm, s.time_zone);
    if (at.getTime() > after.getTime()) return at;
  }
  return null;
}

/** The day a moment falls on in a zone, "yyyy-MM-dd". */
export function dayIn(moment: Date, zone: string): string {
  const w = wallClock(moment, zone);
  return `${w.y}-${String(w.m).padStart(2, "0")}-${String(w.d).padStart(2, "0")}`;
}
