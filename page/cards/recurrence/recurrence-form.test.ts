import { describe, expect, it } from "vitest";
import { canSaveForm, clampInterval, clampMonthDay, clampQuantity, initialForm, ruleOf } from "./recurrence-form";
import type { RecurrenceForm } from "./recurrence-rule";

describe("recurrence dialog fields", () => {
  it.each([
    ["interval 0", clampInterval("0"), 1],
    ["interval unreadable", clampInterval(""), 1],
    ["interval 3", clampInterval("3"), 3],
    ["quantity 80", clampQuantity("80"), 50],
    ["quantity -2", clampQuantity("-2"), 1],
    ["day 45", clampMonthDay("45"), "31"],
    ["day 0", clampMonthDay("0"), "1"],
  ])("%s", (_name, value, expected) => {
    expect(value).toEqual(expected);
  });

  it.each<[string, Parameters<typeof initialForm>[0], Partial<RecurrenceForm>]>([
    ["the defaults without a rule", {}, { frequency: "weekly", interval: 1, quantity: 1, time: "09:00", week_days: [1], mouth_day: "1" }],
    [
      "a saved rule, time and dates cut to size",
      { info: { type: { frequency: "monthly", interval: 0, mouth_day: 31 }, time: "18:00:00", quantity: 90, start_date: "2027-01-31 00:00" } },
      { frequency: "monthly", interval: 1, quantity: 50, time: "18:00", mouth_day: "31", week_days: [1], start_date: "2027-01-31" },
    ],
    ["a rule without days gets Monday", { info: { type: { frequency: "weekly", week_days: [] } } }, { week_days: [1], time: "09:00" }],
    [
      "the draft in draft mode, before the saved rule",
      { draft: true, draftValue: { frequency: "daily", interval: 2, quantity: 1, time: "07:15" }, info: { type: { frequency: "yearly" } } },
      { frequency: "daily", interval: 2, time: "07:15" },
    ],
    ["a rule without a frequency is no rule", { info: { type: { frequency: null }, time: "10:00" } }, { frequency: "weekly", time: "09:00" }],
  ])("opens with %s", (_name, options, expected) => {
    expect(initialForm(options)).toMatchObject(expected);
  });

  const weekly: RecurrenceForm = { frequency: "weekly", interval: 2, quantity: 3, time: "08:30", week_days: [1, 3], mouth_day: "1" };
  it.each<[string, RecurrenceForm, boolean, boolean]>([
    ["a full weekly rule", weekly, true, true],
    ["weekly with every day unticked", { ...weekly, week_days: [] }, true, false],
    ["without its environment and column", weekly, false, false],
    ["monthly needs no days", { ...weekly, frequency: "monthly", week_days: [] }, true, true],
    ["without a time", { ...weekly, time: "" }, true, false],
  ])("saving %s: %s", (_name, form, placement, can) => {
    expect(canSaveForm(form, placement)).toBe(can);
  });

  it("writes only what the frequency uses, and the id by the card type", () => {
    expect(ruleOf(weekly, { cardType: "card", id: 7, environmentId: 2, pipelineId: 9 })).toEqual({
      card_type: "card",
      card_id: 7,
      frequency: "weekly",
      interval: 2,
      quantity: 3,
      time: "08:30",
      week_days: [1, 3],
      environment_id: 2,
      pipeline_id: 9,
    });
    expect(ruleOf({ ...weekly, frequency: "monthly", mouth_day: "31", end_date: "2027-12-31" }, { cardType: "model", id: 4 })).toEqual({
      card_type: "model",
      model_id: 4,
      frequency: "monthly",
      interval: 2,
      quantity: 3,
      time: "08:30",
      mouth_day: "31",
      end_date: "2027-12-31",
    });
  });
});
