import { describe, expect, it } from "vitest";
import {
  describeRecurrence,
  infoFromForm,
  nextOccurrence,
  parseRecurrenceInfo,
  type RecurrenceInfo,
  type Translate,
} from "./recurrence-rule";

// The Portuguese defaults with i18next's interpolation, as the page shows them without a loaded translation.
const t: Translate = (_key, fallback, values) =>
  fallback.replace(/\{\{(\w+)\}\}/g, (_match, name: string) => String(values?.[name] ?? ""));

const rule = (type: NonNullable<RecurrenceInfo["type"]>, rest: Partial<RecurrenceInfo> = {}): RecurrenceInfo => ({ type, ...rest });

describe("describeRecurrence", () => {
  it.each([
    [rule({ frequency: "weekly", interval: 2, week_days: [3, 1] }, { time: "08:30", quantity: 3 }), "A cada 2 semanas (Seg, Qua) às 08:30 · 3 cards"],
    [rule({ frequency: "monthly", interval: 1, mouth_day: 31 }), "Mensalmente no dia 31"],
    [rule({ frequency: "daily" }, { time: "09:00" }), "Diariamente às 09:00"],
    [rule({ frequency: "daily", interval: 3 }, { quantity: 0 }), "A cada 3 dias"],
    [rule({ frequency: "weekly", interval: 1, week_days: [] }, { time: "07:05:00" }), "Semanalmente às 07:05"],
    [rule({ frequency: "weekly", week_days: [6, 0, 9] }), "Semanalmente (Dom, Sáb, 9)"],
    [rule({ frequency: "monthly", interval: 4, mouth_day: 5 }, { quantity: 2 }), "A cada 4 meses no dia 5 · 2 cards"],
    [rule({ frequency: "yearly", interval: 1 }), "Anualmente"],
    [rule({ frequency: "yearly", interval: 2, week_days: [1] }), "A cada 2 anos"],
    [rule({ frequency: null }), ""],
    [null, ""],
  ])("%# reads %j", (info, text) => {
    expect(describeRecurrence(info, t)).toBe(text);
  });

  it("reads a rule straight from the wire, numbers sent as text included", () => {
    const info = parseRecurrenceInfo({
      type: { frequency: "weekly", interval: "2", week_days: ["1", 3], mouth_day: null },
      time: "08:30",
      quantity: "3",
      start_date: "2027-01-04 00:00:00",
      created_by: 1,
    });
    expect(info?.start_date).toBe("2027-01-04");
    expect(describeRecurrence(info, t)).toBe("A cada 2 semanas (Seg, Qua) às 08:30 · 3 cards");
    expect(parseRecurrenceInfo({ type: { frequency: "hourly" } })?.type?.frequency).toBeNull();
    expect(parseRecurrenceInfo(null)).toBeNull();
  });

  it("summarises the dialog's flat form the same way", () => {
    const form = { frequency: "monthly", interval: 1, quantity: 1, time: "10:00", mouth_day: "15", week_days: [1] } as const;
    expect(describeRecurrence(infoFromForm({ ...form, week_days: [...form.week_days] }), t)).toBe("Mensalmente no dia 15 às 10:00");
  });
});

const at = (year: number, month: number, day: number, hours = 0, minutes = 0) => new Date(year, month - 1, day, hours, minutes);

describe("nextOccurrence", () => {
  // 2027-01-04 is a Monday.
  const biweekly = rule({ frequency: "weekly", interval: 2, week_days: [1, 3] }, { time: "08:30", start_date: "2027-01-04" });

  it.each<[string, RecurrenceInfo, Date, Date | null]>([
    ["weekly: the start day itself, before the time", biweekly, at(2027, 1, 4, 8, 0), at(2027, 1, 4, 8, 30)],
    ["weekly: strictly after a run", biweekly, at(2027, 1, 4, 8, 30), at(2027, 1, 6, 8, 30)],
    ["weekly: the off week is skipped", biweekly, at(2027, 1, 6, 9, 0), at(2027, 1, 18, 8, 30)],
    ["weekly: before the start waits for it", biweekly, at(2026, 12, 1), at(2027, 1, 4, 8, 30)],
    ["weekly: no day chosen never runs", rule({ frequency: "weekly", week_days: [] }), at(2027, 1, 1), null],
    ["weekly every week on Sunday", rule({ frequency: "weekly", week_days: [0] }, { time: "07:00" }), at(2027, 1, 4), at(2027, 1, 10, 7, 0)],
    ["daily: later today", rule({ frequency: "daily" }, { time: "18:00" }), at(2027, 3, 10, 12, 0), at(2027, 3, 10, 18, 0)],
    ["daily: tomorrow once today's time passed", rule({ frequency: "daily" }), at(2027, 3, 10, 12, 0), at(2027, 3, 11, 9, 0)],
    ["daily every 3 days from the start", rule({ frequency: "daily", interval: 3 }, { start_date: "2027-03-01" }), at(2027, 3, 2), at(2027, 3, 4, 9, 0)],
    ["daily every 2 days from the saving day", rule({ frequency: "daily", interval: 2 }, { anchor_date: "2027-03-01" }), at(2027, 3, 2, 10), at(2027, 3, 3, 9)],
    ["monthly on the 15th", rule({ frequency: "monthly", mouth_day: 15 }), at(2027, 3, 15, 10), at(2027, 4, 15, 9)],
    ["monthly every 3 months from the start month", rule({ frequency: "monthly", interval: 3, mouth_day: 1 }, { start_date: "2027-01-01" }), at(2027, 2, 1), at(2027, 4, 1, 9)],
    ["monthly without a day runs on the start's day", rule({ frequency: "monthly" }, { start_date: "2027-01-20" }), at(2027, 2, 1), at(2027, 2, 20, 9)],
    ["yearly on the start's day", rule({ frequency: "yearly" }, { start_date: "2026-06-10" }), at(2027, 6, 10, 10), at(2028, 6, 10, 9)],
    ["yearly every 2 years", rule({ frequency: "yearly", interval: 2 }, { start_date: "2026-06-10" }), at(2026, 6, 11), at(2028, 6, 10, 9)],
    ["no frequency, no run", rule({ frequency: null }), at(2027, 1, 1), null],
    ["past the end date, no run", rule({ frequency: "daily" }, { end_date: "2027-01-10" }), at(2027, 1, 10, 10), null],
    ["the end date's own day still runs", rule({ frequency: "daily" }, { end_date: "2027-01-10" }), at(2027, 1, 10, 8), at(2027, 1, 10, 9)],
  ])("%s", (_name, info, after, expected) => {
    expect(nextOccurrence(info, after)).toEqual(expected);
  });

  // A day the month lacks falls on its last day, in every form of the rule, and never drifts.
  it.each<[string, RecurrenceInfo, Date, Date]>([
    ["the 31st in February", rule({ frequency: "monthly", mouth_day: 31 }), at(2027, 1, 31, 10), at(2027, 2, 28, 9)],
    ["the 31st in a leap February", rule({ frequency: "monthly", mouth_day: 31 }), at(2028, 1, 31, 10), at(2028, 2, 29, 9)],
    ["back to the 31st after February", rule({ frequency: "monthly", mouth_day: 31 }), at(2027, 2, 28, 10), at(2027, 3, 31, 9)],
    ["the 31st in April", rule({ frequency: "monthly", mouth_day: 31 }), at(2027, 4, 1), at(2027, 4, 30, 9)],
    ["the 31st as text from the wire", parseRecurrenceInfo({ type: { frequency: "monthly", mouth_day: "31" } })!, at(2027, 6, 1), at(2027, 6, 30, 9)],
    ["every 2 months on the 31st", rule({ frequency: "monthly", interval: 2, mouth_day: 31 }, { start_date: "2026-12-31" }), at(2027, 1, 1), at(2027, 2, 28, 9)],
    ["every 2 months, then a long month", rule({ frequency: "monthly", interval: 2, mouth_day: 31 }, { start_date: "2026-12-31" }), at(2027, 2, 28, 10), at(2027, 4, 30, 9)],
    ["a start on the 31st without a day", rule({ frequency: "monthly" }, { start_date: "2027-01-31" }), at(2027, 2, 1), at(2027, 2, 28, 9)],
    ["a 30th in February", rule({ frequency: "monthly", mouth_day: 30 }), at(2027, 2, 1), at(2027, 2, 28, 9)],
    ["yearly from 29 February", rule({ frequency: "yearly" }, { start_date: "2028-02-29" }), at(2028, 3, 1), at(2029, 2, 28, 9)],
    ["yearly from 29 February, back in a leap year", rule({ frequency: "yearly" }, { start_date: "2028-02-29" }), at(2031, 3, 1), at(2032, 2, 29, 9)],
  ])("monthly clamp: %s", (_name, info, after, expected) => {
    expect(nextOccurrence(info, after)).toEqual(expected);
  });

  it("walks a year of the 31st without drifting", () => {
    const info = rule({ frequency: "monthly", mouth_day: 31 }, { time: "08:00" });
    const days: number[] = [];
    let cursor = at(2027, 1, 1);
    for (let i = 0; i < 12; i += 1) {
      const next = nextOccurrence(info, cursor)!;
      days.push(next.getDate());
      cursor = next;
    }
    expect(days).toEqual([31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]);
  });
});
