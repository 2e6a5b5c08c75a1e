import { describe, expect, it } from "vitest";
import { normalizeWpMessage } from "../api/wp-records";
import { dayLabel, startsDay } from "./day-separators";

describe("day separators", () => {
  const at = (created_at: string) => normalizeWpMessage({ id: created_at, created_at });
  const thread = [at("2026-12-15T10:00:00"), at("2026-12-15T18:00:00"), at("quando"), at("2026-12-15T19:00:00"), at("2026-12-16T08:00:00")];

  it("go before the first message of each day and after an undated one", () => {
    expect(thread.map((_, index) => startsDay(thread, index))).toEqual([true, false, false, true, true]);
  });

  it.each([
    ["2026-12-17T08:00:00", "Hoje"],
    ["2026-12-16T23:00:00", "Ontem"],
    ["2026-12-01T12:00:00", "01/12/2026"],
  ])("%s reads %s", (iso, label) => expect(dayLabel(iso, new Date(2026, 11, 17, 12))).toBe(label));
});
