import { describe, expect, it } from "vitest";
import { addAttempt, atLeastOne, configOf, DEFAULT_WEEK, defaultForms, noReturnRefusal, readAutomations } from "./automation-forms";

const text = (_key: string, value: string) => value;

describe("automation forms", () => {
  it("fills every missing field with its default and leaves types not returned off", () => {
    const { forms, enabled, legacyNoReturn } = readAutomations(
      [
        { type: "out_of_hours", enabled: true, config: { start: "08:00", days: [true, true, true, true, true] } },
        { type: "re_engagement", enabled: false, config: { steps: [] } },
        { type: "no_return", enabled: true, config: { hours: 12 } },
      ],
      text,
    );
    expect(forms.out_of_hours).toMatchObject({ start: "08:00", end: "18:00", days: DEFAULT_WEEK });
    expect(forms.re_engagement.steps).toMatchObject([{ days: 3, message: expect.stringContaining("tempinho") }]);
    expect(forms.no_return).toMatchObject({ action: "message", hours: 12, attempts: 3, grace_hours: 24, pipeline_id: null });
    expect(enabled).toEqual({ out_of_hours: true, welcome: false, re_engagement: false, absence: false, no_return: true });
    expect(legacyNoReturn).toBe(true);
  });

  it.each([
    ["after 7 days", [7], 10],
    ["with none", [], 3],
  ])("adds an attempt %s", (_, days, next) => {
    const steps = days.map((d, i) => ({ localId: `s${i}`, days: d, message: "" }));
    expect(addAttempt(steps).at(-1)!.days).toBe(next);
  });

  it.each([
    ["0", 1],
    ["abc", 1],
    ["4.7", 4],
    ["12", 12],
  ])("reads the number %s as %i", (value, read) => expect(atLeastOne(value)).toBe(read));

  it.each([
    ["message", "", 5, "message"],
    ["move", "", null, "column"],
    ["message_then_move", "Oi", null, "column"],
    ["move", "", 5, null],
    ["message", "Oi", null, null],
  ] as const)("a no-reply %s with text %j and column %s is refused for %s", (action, message, pipeline_id, refusal) => {
    const form = { ...defaultForms(text).no_return, action, message, pipeline_id };
    expect(noReturnRefusal(form)).toBe(refusal);
  });

  it("sends the no-reply fields of its action, and steps without their local ids", () => {
    const forms = defaultForms(text);
    forms.no_return = { ...forms.no_return, action: "move", pipeline_id: 9 };
    expect(configOf("no_return", forms)).toEqual({ action: "move", hours: 24, attempts: 3, pipeline_id: 9 });
    forms.no_return.action = "message_then_move";
    expect(configOf("no_return", forms)).toMatchObject({ message: expect.any(String), pipeline_id: 9, grace_hours: 24 });
    expect(configOf("re_engagement", forms)).toEqual({ steps: [{ days: 3, message: expect.any(String) }] });
  });
});
