import { describe, expect, it } from "vitest";
import { toDateKey } from "./date-key";

describe("toDateKey", () => {
  it.each([
    ["a service date-time late in the evening keeps its own day", "2027-03-01 23:30:00", "2027-03-01"],
    ["a bare day", "2027-03-01", "2027-03-01"],
    ["a local moment with T", "2027-03-01T23:30:00", "2027-03-01"],
    ["a local date", new Date(2027, 2, 1, 23, 59), "2027-03-01"],
    ["a number", new Date(2027, 2, 1, 12).getTime(), "2027-03-01"],
    ["an unreadable text", "amanhã", undefined],
    ["an invalid date", new Date(Number.NaN), undefined],
    ["nothing", null, undefined],
  ])("%s", (_name, value, expected) => {
    expect(toDateKey(value)).toBe(expected);
  });
});
