import { describe, expect, it } from "vitest";
import { isInDndSchedule } from "./dnd-schedule";
import { normaliseDnd, type DndSchedule } from "./preference-records";

const schedule = (over: Partial<DndSchedule> = {}): DndSchedule => ({ enabled: true, start: "22:00", end: "08:00", days: [1], timezone: "UTC", ...over });
// 2026-12-14 is a Monday.
const at = (iso: string) => new Date(iso);

describe("isInDndSchedule", () => {
  it.each([
    ["Monday 23:00, overnight window of Monday", schedule(), "2026-12-14T23:00:00Z", true],
    ["Tuesday 07:00, the night that began on Monday", schedule(), "2026-12-15T07:00:00Z", true],
    ["Monday 07:00, the night began on Sunday", schedule(), "2026-12-14T07:00:00Z", false],
    ["Tuesday 23:00, Tuesday is not chosen", schedule(), "2026-12-15T23:00:00Z", false],
    ["the end minute is already open again", schedule(), "2026-12-15T08:00:00Z", false],
    ["the start minute is silent", schedule(), "2026-12-14T22:00:00Z", true],
    ["a daytime window, inside", schedule({ start: "09:00", end: "17:00", days: [1] }), "2026-12-14T12:30:00Z", true],
    ["a daytime window, after", schedule({ start: "09:00", end: "17:00", days: [1] }), "2026-12-14T17:00:00Z", false],
    ["start equal to end never opens", schedule({ start: "10:00", end: "10:00", days: [0, 1, 2, 3, 4, 5, 6] }), "2026-12-14T10:00:00Z", false],
    ["a zone the browser rejects never silences", schedule({ timezone: "Mars/Olympus", days: [0, 1, 2, 3, 4, 5, 6] }), "2026-12-14T23:00:00Z", false],
    ["read in the schedule's zone: 23:00 in São Paulo is 02:00 UTC Tuesday", schedule({ timezone: "America/Sao_Paulo" }), "2026-12-15T02:00:00Z", true],
    ["read in the schedule's zone: Tokyo is already Tuesday 08:00", schedule({ timezone: "Asia/Tokyo" }), "2026-12-14T23:00:00Z", false],
    ["midnight counts as minute 0 of the day", schedule({ start: "00:00", end: "01:00", days: [2] }), "2026-12-15T00:00:00Z", true],
    ["off", schedule({ enabled: false }), "2026-12-14T23:00:00Z", false],
    ["no days", schedule({ days: [] }), "2026-12-14T23:00:00Z", false],
  ])("%s", (_name, value, when, expected) => {
    expect(isInDndSchedule(value, at(when))).toBe(expected);
  });

  it("reads stored values with defaults; days out of range read as none, so the schedule is off", () => {
    expect(normaliseDnd({ enabled: true, start: "22:00", end: "08:00", days: [7, -1] })).toMatchObject({ enabled: false, days: [] });
    expect(normaliseDnd({ enabled: true, start: "22:00", end: "08:00" })).toMatchObject({ enabled: true, days: [0, 1, 2, 3, 4, 5, 6] });
    expect(normaliseDnd({ enabled: true, start: "", end: "08:00" }).enabled).toBe(false);
    expect(normaliseDnd(undefined).timezone).not.toBe("");
  });
});
