import { describe, expect, it } from "vitest";
import { formatDueDate, isOverdue, parseFlexibleDate, toServerDateTime, withTimeOfDay } from "../card-times";
import { pickDay, setTimePart, typedTimeText } from "./picker-rules";

const t = (_key: string, fallback: string) => fallback;
const at = (y: number, mo: number, d: number, h = 0, mi = 0, s = 0, ms = 0) => new Date(y, mo - 1, d, h, mi, s, ms);

describe("reading a due date", () => {
  it.each([
    ["", null],
    ["   ", null],
    ["2026-05-04 14:30:00", at(2026, 5, 4, 14, 30)],
    ["2026-05-04T14:30:00", at(2026, 5, 4, 14, 30)],
    ["2026-05-04", at(2026, 5, 4)],
    ["04/05/2026", at(2026, 5, 4)],
    ["04/05/2026 10:00", at(2026, 5, 4)],
    ["2026/05/04", at(2026, 5, 4)],
    ["04-05-2026", at(2026, 5, 4)],
    ["04/05/26", at(2026, 5, 4)],
    ["31/02/2026", null],
    ["2026-13-01", null],
    ["04/05", null],
    ["amanhã", null],
  ])("%j reads as %s", (text, expected) => {
    expect(parseFlexibleDate(text)).toEqual(expected);
  });

  it("writes local time without a zone, and a day with a time of day at 0 seconds", () => {
    expect(toServerDateTime(at(2026, 3, 10, 7, 5, 9))).toBe("2026-03-10 07:05:09");
    expect(toServerDateTime(withTimeOfDay(at(2026, 3, 10, 18, 30, 12), 9, 0))).toBe("2026-03-10 09:00:00");
  });
});

describe("the label of a due date", () => {
  const now = at(2026, 3, 10, 8, 59, 59);
  it.each([
    ["today without a time, all day", at(2026, 3, 10), at(2026, 3, 10, 23, 59, 59), "Hoje", "green"],
    ["today at 09:00 before 09:00", at(2026, 3, 10, 9, 0), now, "Hoje 09:00", "green"],
    ["today at 09:00 once 09:00 has passed", at(2026, 3, 10, 9, 0), at(2026, 3, 10, 9, 0, 0, 50), "Hoje 09:00", "red"],
    ["tomorrow", at(2026, 3, 11), now, "Amanhã", "green"],
    ["tomorrow with a time", at(2026, 3, 11, 14, 15), now, "Amanhã 14:15", "green"],
    ["later this year", at(2026, 4, 2), now, "02/04", "gray"],
    ["next year", at(2027, 1, 5, 10, 0), now, "05/01/27 10:00", "gray"],
    ["yesterday", at(2026, 3, 9), now, "Ontem", "red"],
    ["earlier this year", at(2026, 2, 1), now, "01/02", "red"],
    ["last year", at(2025, 12, 20), now, "20/12/25", "red"],
  ])("%s", (_case, date, moment, text, color) => {
    expect(formatDueDate(date, t, false, moment)).toEqual({ text, color });
  });

  it("a missing date is overdue only when the service says so", () => {
    expect(isOverdue(null, true)).toBe(true);
    expect(isOverdue(null, false)).toBe(false);
  });
});

describe("the picker's rules", () => {
  const max = at(2026, 3, 10, 14, 0);
  it("a chosen day keeps the value's time, and a limit caps it", () => {
    expect(pickDay(at(2026, 3, 8), at(2026, 3, 1, 18, 30))).toEqual(at(2026, 3, 8, 18, 30));
    expect(pickDay(at(2026, 3, 8), null)).toEqual(at(2026, 3, 8));
    expect(pickDay(at(2026, 3, 10), at(2026, 3, 1, 18, 30), max)).toEqual(max);
  });

  it("hours past the limit are ignored; within it they set the time", () => {
    expect(setTimePart(at(2026, 3, 10, 14, 0), "hours", 15, max)).toBeNull();
    expect(setTimePart(at(2026, 3, 10, 14, 0), "hours", 9, max)).toEqual(at(2026, 3, 10, 9, 0));
    expect(setTimePart(at(2026, 3, 10, 9, 0), "minutes", 45)).toEqual(at(2026, 3, 10, 9, 45));
  });

  it.each([
    ["7", 23, "7"],
    ["30", 23, null],
    ["59", 59, "59"],
    ["60", 59, null],
    ["1a", 23, "1"],
    ["123", 23, "12"],
    ["", 23, ""],
  ])("typing %j (max %i) keeps %j", (typed, max, kept) => {
    expect(typedTimeText(typed, max)).toBe(kept);
  });
});
