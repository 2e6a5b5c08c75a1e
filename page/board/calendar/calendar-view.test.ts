import { describe, expect, it } from "vitest";
import { emptyFilters, type CardFilters } from "../../grid";
import { queryForTab } from "../header/view-tabs";
import { calendarFiltersOf, calendarParamsOf, perDayParams, type CalendarParams } from "./calendar-view";

const shown = { from: "2031-03-01", to: "2031-04-12" };
const lists = { responsible: ["none"], priority: ["Alta"], status: [], tags: ["no_tags"], created_by: ["4"] };

describe("perDayParams", () => {
  it.each<[string, Partial<CardFilters>, ReturnType<typeof perDayParams>]>([
    ["no date filter: the shown range", {}, { from: shown.from, to: shown.to, filters: lists }],
    ["a due start alone: that start and no shown range", { duedate_from: "2031-03-03" }, { from: "2031-03-03", filters: lists }],
    ["a due range", { duedate_from: "2031-03-03", duedate_to: "2031-03-09" }, { from: "2031-03-03", to: "2031-03-09", filters: lists }],
    ["a due end without a start is not sent", { duedate_to: "2031-03-09" }, { from: shown.from, to: shown.to, filters: lists }],
    ["a creation start: no due bounds at all", { created_from: "2031-01-01", created_to: "2031-01-31" }, { filters: { ...lists, created_from: "2031-01-01", created_to: "2031-01-31" } }],
    ["a conclusion end without its start is not sent", { conclusion_to: "2031-01-31" }, { from: shown.from, to: shown.to, filters: lists }],
  ])("%s", (_name, dates, expected) => {
    expect(perDayParams({ ...emptyFilters, ...lists, ...dates }, shown)).toEqual(expected);
  });

  it("waits for the grid's range when no date filter starts", () => {
    expect(perDayParams({ ...emptyFilters, ...lists }, null)).toEqual({ filters: lists });
  });
});

describe("calendar address parameters", () => {
  it("a record written to the address reads back the same, empty values cleared", () => {
    const record: CardFilters = { ...emptyFilters, ...lists, duedate_from: "2031-03-03", created_to: "2031-01-31" };
    const written = calendarParamsOf(record);
    expect(written.calendar_status).toBeNull();
    expect(written.calendar_to).toBeNull();
    const read = Object.fromEntries(Object.entries(written).map(([k, v]) => [k, v ?? (k.endsWith("_from") || k.endsWith("_to") ? "" : [])])) as CalendarParams;
    expect(calendarFiltersOf(read)).toEqual(record);
  });
});

describe("leaving the calendar by a tab", () => {
  it("leaves its parameters behind: the calendar keeps its own record", () => {
    const query = queryForTab("calendar", "charts", "?calendar_tags=no_tags&calendar_from=2031-03-03&task_id=x", "env-uuid", sessionStorage);
    expect(query.toString()).toBe("task_id=x");
  });
});
