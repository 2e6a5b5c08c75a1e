import { describe, expect, it } from "vitest";
import { isWaiting, keepOrFirstSlot, momentOf, nearestQuarter, nextFullHour, readInstant, shortDay, slotLabel, timeSlotsFor } from "./scheduled-time";

const at = (y: number, mo: number, d: number, h = 0, mi = 0) => new Date(y, mo - 1, d, h, mi);
const day = (moment: { date: Date; time: string }) => [moment.date.getDate(), moment.time];

describe("scheduling times", () => {
  it("offers 96 quarter hours a day, labelled 9h and 9h15, and only later ones today", () => {
    const tomorrow = timeSlotsFor(at(2026, 3, 3), at(2026, 3, 2, 10, 20));
    expect(tomorrow).toHaveLength(96);
    expect(tomorrow.slice(36, 38)).toEqual([
      { value: "09:00", label: "9h" },
      { value: "09:15", label: "9h15" },
    ]);
    expect(timeSlotsFor(at(2026, 3, 2), at(2026, 3, 2, 10, 15))[0]!.value).toBe("10:30");
    expect(timeSlotsFor(at(2026, 3, 1), at(2026, 3, 2, 10, 15))).toEqual([]);
    expect(slotLabel("00:45")).toBe("0h45");
  });

  it.each([
    ["23:50 offers nothing more today", at(2026, 3, 2), "23:00", ""],
    ["a later day keeps a time it offers", at(2026, 3, 3), "07:00", "07:00"],
    ["a time gone today falls to the first slot left", at(2026, 3, 2), "10:00", ""],
  ])("at 23:50: %s", (_, date, time, kept) => {
    expect(timeSlotsFor(at(2026, 3, 2), at(2026, 3, 2, 23, 50))).toEqual([]);
    expect(keepOrFirstSlot(date, time, at(2026, 3, 2, 23, 50))).toBe(kept);
  });

  it.each([
    [at(2026, 3, 2, 10, 20), [2, "11:00"]],
    [at(2026, 3, 2, 10, 0), [2, "11:00"]],
    [at(2026, 3, 2, 23, 10), [3, "00:00"]],
  ])("the next full hour after %s", (now, expected) => {
    expect(day(nextFullHour(now))).toEqual(expected);
  });

  it.each([
    [at(2026, 3, 2, 10, 7), [2, "10:00"]],
    [at(2026, 3, 2, 10, 8), [2, "10:15"]],
    [at(2026, 3, 2, 10, 53), [2, "11:00"]],
    [at(2026, 3, 2, 23, 55), [3, "00:00"]],
  ])("edit rounding of %s to the nearest quarter", (moment, expected) => {
    expect(day(nearestQuarter(moment))).toEqual(expected);
  });

  it("reads a moment without zone as UTC and tells what still waits", () => {
    expect(readInstant("2026-03-02 11:00:00")!.toISOString()).toBe("2026-03-02T11:00:00.000Z");
    expect(readInstant("2026-03-02T11:00:00-03:00")!.toISOString()).toBe("2026-03-02T14:00:00.000Z");
    expect(readInstant("depois")).toBeNull();
    const now = new Date("2026-03-02T10:00:00Z");
    expect(isWaiting({ schedule_status: "failed", scheduled_at: "2026-03-01 10:00:00" }, now)).toBe(true);
    expect(isWaiting({ schedule_status: "sent", scheduled_at: "2099-01-01 10:00:00" }, now)).toBe(false);
    expect(isWaiting({ schedule_status: null, scheduled_at: "2026-03-02 10:30:00" }, now)).toBe(true);
    expect(isWaiting({ schedule_status: null, scheduled_at: "2026-03-02 09:30:00" }, now)).toBe(false);
  });

  it("joins a day and a time, and names a row's day within the week", () => {
    expect(momentOf(at(2026, 3, 2), "07:45")).toEqual(at(2026, 3, 2, 7, 45));
    expect(momentOf(at(2026, 3, 2), "")).toBeNull();
    // Monday 2 March 2026: Thursday of the same week, then the week after.
    expect(shortDay(at(2026, 3, 5), at(2026, 3, 2), "pt-BR")).toBe("Quinta");
    expect(shortDay(at(2026, 3, 9), at(2026, 3, 2), "pt-BR")).toBe("09/03");
  });
});
