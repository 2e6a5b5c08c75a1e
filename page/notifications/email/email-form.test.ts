import { describe, expect, it } from "vitest";
import { addressSavable, canAddTime, formFromRecord, payloadOf, reservedPeriod, withFixedPeriod } from "./email-form";
import { emailPreferencesSchema } from "./email-records";

const record = emailPreferencesSchema.parse({
  email_task_limit: 10,
  summary_interval: 60,
  summary_daily: true,
  summary_morning: false,
  summary_times: ["06:00", "09:15"],
  work_assigned_to_me: true,
});

describe("the address rule", () => {
  it.each([
    ["", true],
    ["   ", true],
    ["ana@empresa.com", true],
    [" ana@empresa.com.br ", true],
    ["ana", false],
    ["ana@empresa", false],
    ["ana@@empresa.com", false],
    ["ana maria@empresa.com", false],
    ["@empresa.com", false],
  ])("%j is savable: %s", (text, savable) => {
    expect(addressSavable(text)).toBe(savable);
  });

  it("an empty address is sent as none, a typed one trimmed", () => {
    const form = formFromRecord(record, "me@demo.vorn.test");
    expect(form.address).toBe("me@demo.vorn.test");
    expect(payloadOf("general", { ...form, address: "  " })).toEqual({ preferred_notification_email: null, email_task_limit: 10 });
    expect(payloadOf("general", { ...form, address: " a@b.co " })).toEqual({ preferred_notification_email: "a@b.co", email_task_limit: 10 });
  });
});

describe("reading the record", () => {
  it.each([
    [{ summary_interval: 0 }, null],
    [{ summary_interval: -30 }, null],
    [{ summary_interval: "60" }, null],
    [{ summary_interval: 180 }, 180],
    [{}, null],
  ])("interval %j reads %s", (raw, interval) => {
    expect(emailPreferencesSchema.parse(raw).summary_interval).toBe(interval);
  });

  it("fills the defaults a missing record leaves out", () => {
    const form = formFromRecord(emailPreferencesSchema.parse({}), undefined);
    expect(form).toMatchObject({ email_task_limit: 5, address: "", summary_times: [], work_assigned_to_me: false });
  });
});

describe("summary times", () => {
  const form = formFromRecord(record, undefined);
  it("switching a fixed period on takes its time out of the custom list in the same save", () => {
    const next = withFixedPeriod(form, "summary_morning", true);
    expect(payloadOf("summary", next)).toEqual({
      summary_interval: 60,
      summary_daily: true,
      summary_weekly: false,
      summary_overdue: false,
      summary_morning: true,
      summary_afternoon: false,
      summary_evening: false,
      summary_times: ["09:15"],
    });
    expect(payloadOf("summary", withFixedPeriod(next, "summary_morning", false)).summary_times).toEqual(["09:15"]);
  });

  it("an empty list is sent as none", () => {
    expect(payloadOf("summary", { ...form, summary_times: [] }).summary_times).toBeNull();
  });

  it.each([
    ["10:30", true, undefined],
    ["09:15", false, undefined],
    ["9:15", false, undefined],
    ["12:00", true, undefined],
  ])("%s may be added: %s", (time, allowed) => {
    expect(canAddTime(form, time)).toBe(allowed);
  });

  it("the time of a switched-on period is refused and names the period", () => {
    const evening = { ...form, summary_evening: true };
    expect(canAddTime(evening, "18:00")).toBe(false);
    expect(reservedPeriod(evening, "18:00")?.label).toBe("Noite (18:00)");
    expect(reservedPeriod(form, "18:00")).toBeUndefined();
  });
});

describe("payload per key", () => {
  const form = formFromRecord(record, undefined);
  it("work and collaboration send every field of their group and nothing else", () => {
    expect(Object.keys(payloadOf("work", form))).toEqual(["work_shared_with_me", "work_assigned_to_me", "work_deadline_reached", "work_deadline_changed", "work_completed"]);
    expect(Object.keys(payloadOf("collab", form))).toEqual(["collab_added_as_collaborator", "collab_details_changed", "collab_completed"]);
  });
});
