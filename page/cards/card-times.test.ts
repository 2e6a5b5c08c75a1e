import { describe, expect, it } from "vitest";
import { inTimeZone } from "../core/testing/fixed-zone";
import { stampTooltip, sortByCreation } from "./activity/relative-time";
import { parseFlexibleDate } from "./card-times";
import { shortDate } from "./properties/CardBody";

inTimeZone("America/Sao_Paulo");

// Service stamps are UTC; São Paulo is three hours behind.
describe("card times in São Paulo", () => {
  it.each([
    ["header, created at noon UTC", () => shortDate("2026-12-17 12:00:00", true, "dd/MM/yyyy HH:mm"), "17/12/2026 09:00"],
    ["header, created just after midnight UTC is the day before", () => shortDate("2026-11-08 01:00:00", true), "07 nov"],
    ["header, an ISO stamp with microseconds", () => shortDate("2026-11-08T01:00:00.000000Z", true), "07 nov"],
    ["header, the completion is the wall time written", () => shortDate("2026-11-08 01:00:00", false), "08 nov"],
    ["history and comment time", () => stampTooltip("2026-12-17 12:00:00", "pt-BR"), "17/12/2026 09:00"],
    ["history and comment time in English", () => stampTooltip("2026-12-17 12:00:00", "en"), "12/17/2026 09:00 AM"],
    ["a due date is local wall time and does not shift", () => String(parseFlexibleDate("2026-12-17 12:00:00")?.getHours()), "12"],
  ])("%s", (_, shown, expected) => {
    expect(shown()).toBe(expected);
  });

  it("orders a service stamp and an ISO one by their moments", () => {
    const items = [
      { id: 1, created_at: "2026-12-17 12:00:00" },
      { id: 2, created_at: "2026-12-17T11:30:00.000Z" },
    ];
    expect(sortByCreation(items, "asc").map((c) => c.id)).toEqual([2, 1]);
  });
});
