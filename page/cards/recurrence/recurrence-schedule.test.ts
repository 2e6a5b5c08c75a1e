import { describe, expect, it } from "vitest";
import { nextRunAfter, recurrenceDays, type RecurrenceSchedule } from "./recurrence-schedule";

// 2027-01-04 is a Monday. Moments are local unless a zone is named.
const at = (year: number, month: number, day: number, hours = 0, minutes = 0) => new Date(year, month - 1, day, hours, minutes);
const rule = (frequency: string, rest: Omit<RecurrenceSchedule, "frequency"> = {}): RecurrenceSchedule => ({ frequency, time: "09:00", ...rest });
const biweekly = rule("weekly", { interval: 2, week_days: [1, 3], time: "08:30", start_date: "2027-01-04" });

describe("the next run of a rule", () => {
  it.each<[string, RecurrenceSchedule, Date, Date | null]>([
    ["weekly: the start day itself, before the time", biweekly, at(2027, 1, 4, 8, 0), at(2027, 1, 4, 8, 30)],
    ["weekly: strictly after a run", biweekly, at(2027, 1, 4, 8, 30), at(2027, 1, 6, 8, 30)],
    ["weekly: the off week is skipped", biweekly, at(2027, 1, 6, 9, 0), at(2027, 1, 18, 8, 30)],
    ["weekly: before the start waits for it", biweekly, at(2026, 12, 1), at(2027, 1, 4, 8, 30)],
    ["weekly without days: the anchor's weekday", rule("weekly", { week_days: [], anchor_date: "2027-01-06" }), at(2027, 1, 7), at(2027, 1, 13, 9)],
    ["weekly without days, every 2 weeks from the start's week", rule("weekly", { interval: 2, start_date: "2027-01-05" }), at(2027, 1, 6), at(2027, 1, 19, 9)],
    ["weekly every week on Sunday", rule("weekly", { week_days: [0], time: "07:00" }), at(2027, 1, 4), at(2027, 1, 10, 7, 0)],
    ["daily: later today", rule("daily", { time: "18:00" }), at(2027, 3, 10, 12, 0), at(2027, 3, 10, 18, 0)],
    ["daily: tomorrow once today's time passed", rule("daily"), at(2027, 3, 10, 12, 0), at(2027, 3, 11, 9, 0)],
    ["daily without a time: midnight, so tomorrow", rule("daily", { time: null }), at(2027, 3, 10, 0, 0), at(2027, 3, 11, 0, 0)],
    ["daily every 3 days from the start", rule("daily", { interval: 3, start_date: "2027-03-01" }), at(2027, 3, 2), at(2027, 3, 4, 9, 0)],
    ["daily every 2 days from the saving day", rule("daily", { interval: 2, anchor_date: "2027-03-01" }), at(2027, 3, 2, 10), at(2027, 3, 3, 9)],
    ["monthly on the 15th", rule("monthly", { mouth_day: 15 }), at(2027, 3, 15, 10), at(2027, 4, 15, 9)],
    ["monthly every 3 months from the start month", rule("monthly", { interval: 3, mouth_day: 1, start_date: "2027-01-01" }), at(2027, 2, 1), at(2027, 4, 1, 9)],
    ["monthly without a day runs on the start's day", rule("monthly", { start_date: "2027-01-20" }), at(2027, 2, 1), at(2027, 2, 20, 9)],
    ["monthly on the first Monday", rule("monthly", { weak_days: 1, week_of_month: "first" }), at(2027, 1, 5), at(2027, 2, 1, 9)],
    ["monthly on the last Friday", rule("monthly", { weak_days: 5, week_of_month: "last" }), at(2027, 1, 1), at(2027, 1, 29, 9)],
    ["monthly on the last Friday, when it is the 31st", rule("monthly", { weak_days: 5, week_of_month: "last" }), at(2027, 11, 27), at(2027, 12, 31, 9)],
    ["any other week of the month is the last", rule("monthly", { weak_days: 1, week_of_month: "second" }), at(2027, 1, 1), at(2027, 1, 25, 9)],
    ["the day of the month wins over a weekday", rule("monthly", { mouth_day: 10, weak_days: 1, week_of_month: "first" }), at(2027, 1, 1), at(2027, 1, 10, 9)],
    ["yearly on the start's day", rule("yearly", { start_date: "2026-06-10" }), at(2027, 6, 10, 10), at(2028, 6, 10, 9)],
    ["yearly every 2 years", rule("yearly", { interval: 2, start_date: "2026-06-10" }), at(2026, 6, 11), at(2028, 6, 10, 9)],
    ["no frequency, no run", rule(""), at(2027, 1, 1), null],
    ["an unknown frequency, no run", rule("hourly"), at(2027, 1, 1), null],
    ["past the end date, no run", rule("daily", { end_date: "2027-01-10" }), at(2027, 1, 10, 10), null],
    ["the end date's own day still runs", rule("daily", { end_date: "2027-01-10" }), at(2027, 1, 10, 8), at(2027, 1, 10, 9)],
  ])("%s", (_name, schedule, after, expected) => {
    expect(nextRunAfter(schedule, after)).toEqual(expected);
  });

  // A day the month lacks falls on its last day, in every form of the rule, and never drifts.
  it.each<[string, RecurrenceSchedule, Date, Date]>([
    ["the 31st in February", rule("monthly", { mouth_day: 31 }), at(2027, 1, 31, 10), at(2027, 2, 28, 9)],
    ["the 31st in a leap February", rule("monthly", { mouth_day: 31 }), at(2028, 1, 31, 10), at(2028, 2, 29, 9)],
    ["back to the 31st after February", rule("monthly", { mouth_day: 31 }), at(2027, 2, 28, 10), at(2027, 3, 31, 9)],
    ["every 2 months, then a long month", rule("monthly", { interval: 2, mouth_day: 31, start_date: "2026-12-31" }), at(2027, 2, 28, 10), at(2027, 4, 30, 9)],
    ["a start on the 31st without a day", rule("monthly", { start_date: "2027-01-31" }), at(2027, 2, 1), at(2027, 2, 28, 9)],
    ["yearly from 29 February", rule("yearly", { start_date: "2028-02-29" }), at(2028, 3, 1), at(2029, 2, 28, 9)],
    ["yearly from 29 February, back in a leap year", rule("yearly", { start_date: "2028-02-29" }), at(2031, 3, 1), at(2032, 2, 29, 9)],
  ])("monthly clamp: %s", (_name, schedule, after, expected) => {
    expect(nextRunAfter(schedule, after)).toEqual(expected);
  });

  it.each<[string, Partial<RecurrenceSchedule>, string, string | null]>([
    ["the wall clock of the rule's zone", { frequency: "daily", time: "23:30" }, "2027-01-01T00:00:00Z", "2027-01-01T14:30:00.000Z"],
    ["the day is the zone's day", { frequency: "weekly", week_days: [1], time: "08:00" }, "2027-01-03T22:00:00Z", "2027-01-03T23:00:00.000Z"],
  ])("in a zone: %s", (_name, change, after, expected) => {
    const schedule = { ...rule("daily"), anchor_date: "2027-01-01", ...change };
    expect(nextRunAfter(schedule, new Date(after), "Asia/Tokyo")?.toISOString() ?? null).toBe(expected);
  });
});

describe("the days of a rule inside a range", () => {
  it.each<[string, RecurrenceSchedule, [string, string, Date], string[]]>([
    ["daily every 2 days from 1 March, on 3 March after its time", rule("daily", { interval: 2, start_date: "2027-03-01", time: "08:00" }), ["2027-03-01", "2027-03-10", at(2027, 3, 3, 9)], ["2027-03-05", "2027-03-07", "2027-03-09"]],
    ["its time later today: today counts", rule("daily", { time: "18:00" }), ["2027-03-01", "2027-03-05", at(2027, 3, 3, 9)], ["2027-03-03", "2027-03-04", "2027-03-05"]],
    ["without a time: from tomorrow", rule("daily", { time: null }), ["2027-03-01", "2027-03-05", at(2027, 3, 3, 9)], ["2027-03-04", "2027-03-05"]],
    ["without a start, intervals count from the range's first day", rule("daily", { interval: 3 }), ["2027-03-02", "2027-03-12", at(2027, 3, 1)], ["2027-03-02", "2027-03-05", "2027-03-08", "2027-03-11"]],
    ["without a start, from the saving day when known", rule("daily", { interval: 3, anchor_date: "2027-03-01" }), ["2027-03-02", "2027-03-12", at(2027, 3, 1)], ["2027-03-04", "2027-03-07", "2027-03-10"]],
    ["the first Monday of each month", rule("monthly", { weak_days: 1, week_of_month: "first" }), ["2027-01-01", "2027-04-30", at(2026, 12, 1)], ["2027-01-04", "2027-02-01", "2027-03-01", "2027-04-05"]],
    ["the last Friday every 2 months", rule("monthly", { interval: 2, weak_days: 5, week_of_month: "last", start_date: "2027-01-01" }), ["2027-01-01", "2027-06-30", at(2026, 12, 1)], ["2027-01-29", "2027-03-26", "2027-05-28"]],
    ["the 31st in shorter months", rule("monthly", { mouth_day: 31, start_date: "2027-01-01" }), ["2027-01-01", "2027-04-30", at(2026, 12, 1)], ["2027-01-31", "2027-02-28", "2027-03-31", "2027-04-30"]],
    ["an end date inside the range", rule("daily", { start_date: "2027-03-01", end_date: "2027-03-03" }), ["2027-03-01", "2027-03-10", at(2027, 2, 1)], ["2027-03-01", "2027-03-02", "2027-03-03"]],
    ["a range wholly past", rule("daily"), ["2027-03-01", "2027-03-10", at(2027, 4, 1)], []],
  ])("%s", (_name, schedule, [from, to, now], expected) => {
    expect(recurrenceDays(schedule, from, to, now)).toEqual(expected);
  });
});
