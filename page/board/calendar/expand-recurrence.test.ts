import { describe, expect, it } from "vitest";
import { parseRecurrenceInfo } from "../../cards";
import { localDayKey } from "./date-key";
import { expandRecurrence } from "./expand-recurrence";

const rule = (value: Record<string, unknown>) => parseRecurrenceInfo(value)!;
const days = (dates: Date[]) => dates.map(localDayKey);
const at = (text: string) => new Date(text);

describe("expandRecurrence", () => {
  it.each([
    [
      "daily every 2 days from 1 March, asked on 3 March after its time",
      { type: { frequency: "daily", interval: 2 }, start_date: "2027-03-01", time: "08:00" },
      ["2027-03-01", "2027-03-10", "2027-03-03T09:00"],
      ["2027-03-05", "2027-03-07", "2027-03-09"],
    ],
    [
      "daily with its time later today: today is drawn",
      { type: { frequency: "daily" }, start_date: "2027-03-01", time: "18:00" },
      ["2027-03-01", "2027-03-05", "2027-03-03T09:00"],
      ["2027-03-03", "2027-03-04", "2027-03-05"],
    ],
    [
      "daily at midnight: from tomorrow on",
      { type: { frequency: "daily" }, start_date: "2027-03-01", time: "00:00" },
      ["2027-03-01", "2027-03-05", "2027-03-03T09:00"],
      ["2027-03-04", "2027-03-05"],
    ],
    [
      "monthly on the 31st falls on the last day of shorter months",
      { type: { frequency: "monthly", mouth_day: "31" }, start_date: "2027-01-01", time: "09:00" },
      ["2027-01-01", "2028-03-31", "2026-12-01T10:00"],
      ["2027-01-31", "2027-02-28", "2027-03-31", "2027-04-30", "2027-05-31", "2027-06-30", "2027-07-31", "2027-08-31", "2027-09-30", "2027-10-31", "2027-11-30", "2027-12-31", "2028-01-31", "2028-02-29", "2028-03-31"],
    ],
    [
      "weekly every other week on Monday and Wednesday, counted from the start's week",
      { type: { frequency: "weekly", interval: 2, week_days: [1, 3] }, start_date: "2027-03-01", time: "09:00" },
      ["2027-03-01", "2027-03-28", "2027-02-01T10:00"],
      ["2027-03-01", "2027-03-03", "2027-03-15", "2027-03-17"],
    ],
    [
      "yearly on the start's day",
      { type: { frequency: "yearly" }, start_date: "2027-06-10", time: "09:00" },
      ["2027-01-01", "2029-12-31", "2027-01-01T10:00"],
      ["2027-06-10", "2028-06-10", "2029-06-10"],
    ],
    [
      "an end date inside the range stops the runs",
      { type: { frequency: "daily" }, start_date: "2027-03-01", end_date: "2027-03-04", time: "09:00" },
      ["2027-03-01", "2027-03-10", "2027-02-01T10:00"],
      ["2027-03-01", "2027-03-02", "2027-03-03", "2027-03-04"],
    ],
    ["a range wholly past gives nothing", { type: { frequency: "daily" }, time: "09:00" }, ["2027-03-01", "2027-03-10", "2027-04-01T10:00"], []],
    ["a rule without frequency gives nothing", { type: {}, time: "09:00" }, ["2027-03-01", "2027-03-10", "2027-02-01T10:00"], []],
  ])("%s", (_name, value, [from, to, now], expected) => {
    expect(days(expandRecurrence(rule(value), at(`${from}T00:00`), at(`${to}T00:00`), at(now!)))).toEqual(expected);
  });

  it("gives local midnights", () => {
    const [first] = expandRecurrence(rule({ type: { frequency: "daily" }, time: "15:45" }), at("2027-03-01T00:00"), at("2027-03-02T00:00"), at("2027-02-01T00:00"));
    expect([first!.getHours(), first!.getMinutes()]).toEqual([0, 0]);
  });
});
