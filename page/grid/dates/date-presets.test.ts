import { format } from "date-fns";
import { describe, expect, it } from "vitest";
import { dateRangePresets, parseDay, pastPresets, sameDayRange, type PresetId } from "./date-presets";

const shown = (moment: Date) =>
  Object.fromEntries(dateRangePresets(moment).map((p) => [p.id, `${format(p.from, "yyyy-MM-dd HH:mm:ss")} ${format(p.to, "yyyy-MM-dd HH:mm:ss.SSS")}`]));

describe("dateRangePresets", () => {
  // Wednesday 15 May 2024, late in the day: every preset starts from that day's start.
  const presets = shown(new Date(2024, 4, 15, 22, 30));
  it.each<[PresetId, string, string]>([
    ["today", "2024-05-15", "2024-05-15"],
    ["yesterday", "2024-05-14", "2024-05-14"],
    ["this_week", "2024-05-12", "2024-05-18"],
    ["last_week", "2024-05-05", "2024-05-11"],
    ["last_7_days", "2024-05-09", "2024-05-15"],
    ["last_15_days", "2024-05-01", "2024-05-15"],
    ["last_30_days", "2024-04-16", "2024-05-15"],
    ["next_7_days", "2024-05-15", "2024-05-21"],
    ["next_15_days", "2024-05-15", "2024-05-29"],
    ["next_30_days", "2024-05-15", "2024-06-13"],
    ["this_month", "2024-05-01", "2024-05-31"],
    ["last_month", "2024-04-01", "2024-04-30"],
    ["next_month", "2024-06-01", "2024-06-30"],
    ["this_year", "2024-01-01", "2024-12-31"],
  ])("%s runs from %s to %s", (id, first, last) => {
    expect(presets[id]).toBe(`${first} 00:00:00 ${last} 23:59:59.999`);
  });

  it("weeks run Sunday to Saturday also on a Sunday and across a year", () => {
    expect(shown(new Date(2024, 11, 29))["this_week"]).toBe("2024-12-29 00:00:00 2025-01-04 23:59:59.999");
    expect(shown(new Date(2025, 0, 4))["last_week"]).toBe("2024-12-22 00:00:00 2024-12-28 23:59:59.999");
    expect(shown(new Date(2024, 0, 31))["next_month"]).toBe("2024-02-01 00:00:00 2024-02-29 23:59:59.999");
  });
});

describe("sameDayRange", () => {
  const may = (day: number, hour = 0) => new Date(2024, 4, day, hour);
  it.each([
    ["the same days at other hours", { from: may(1, 9), to: may(31, 3) }, { from: may(1), to: may(31, 23) }, true],
    ["a lone day against that one day", { from: may(3) }, { from: may(3, 10), to: may(3, 20) }, true],
    ["another last day", { from: may(1), to: may(30) }, { from: may(1), to: may(31) }, false],
    ["no start", { from: undefined }, { from: may(1) }, false],
  ])("%s", (_name, a, b, same) => {
    expect(sameDayRange(a, b)).toBe(same);
  });
});

describe("parseDay", () => {
  it.each([
    ["2024-02-29", new Date(2024, 1, 29)],
    ["2023-02-29", undefined],
    ["29/02/2024", undefined],
    ["", undefined],
  ])("%j", (text, date) => {
    expect(parseDay(text)).toEqual(date);
  });
});

describe("pastPresets", () => {
  const moment = new Date(2024, 4, 15, 10, 0);
  const past = pastPresets(dateRangePresets(moment), moment);
  it("offers nothing that looks ahead", () => {
    expect(past.map((p) => p.id)).not.toContain("next_7_days");
    expect(past.map((p) => p.id)).not.toContain("next_month");
  });
  it.each<[PresetId, string]>([
    ["this_month", "2024-05-15"],
    ["this_week", "2024-05-15"],
    ["this_year", "2024-05-15"],
    ["last_month", "2024-04-30"],
  ])("%s ends on %s", (id, last) => {
    expect(format(past.find((p) => p.id === id)!.to, "yyyy-MM-dd")).toBe(last);
  });
});
