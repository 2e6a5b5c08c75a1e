import { describe, expect, it } from "vitest";
import {
  describeRecurrence,
  infoFromForm,
  parseRecurrenceInfo,
  type RecurrenceInfo,
  type Translate,
} from "./recurrence-rule";

// The Portuguese defaults with i18next's interpolation, as the page shows them without a loaded translation.
const t: Translate = (_key, fallback, values) =>
  fallback.replace(/\{\{(\w+)\}\}/g, (_match, name: string) => String(values?.[name] ?? ""));

const rule = (type: NonNullable<RecurrenceInfo["type"]>, rest: Partial<RecurrenceInfo> = {}): RecurrenceInfo => ({ type, ...rest });

describe("describeRecurrence", () => {
  it.each([
    [rule({ frequency: "weekly", interval: 2, week_days: [3, 1] }, { time: "08:30", quantity: 3 }), "A cada 2 semanas (Seg, Qua) às 08:30 · 3 cards"],
    [rule({ frequency: "monthly", interval: 1, mouth_day: 31 }), "Mensalmente no dia 31"],
    [rule({ frequency: "daily" }, { time: "09:00" }), "Diariamente às 09:00"],
    [rule({ frequency: "daily", interval: 3 }, { quantity: 0 }), "A cada 3 dias"],
    [rule({ frequency: "weekly", interval: 1, week_days: [] }, { time: "07:05:00" }), "Semanalmente às 07:05"],
    [rule({ frequency: "weekly", week_days: [6, 0, 9] }), "Semanalmente (Dom, Sáb, 9)"],
    [rule({ frequency: "monthly", interval: 4, mouth_day: 5 }, { quantity: 2 }), "A cada 4 meses no dia 5 · 2 cards"],
    [rule({ frequency: "yearly", interval: 1 }), "Anualmente"],
    [rule({ frequency: "yearly", interval: 2, week_days: [1] }), "A cada 2 anos"],
    [rule({ frequency: null }), ""],
    [null, ""],
  ])("%# reads %j", (info, text) => {
    expect(describeRecurrence(info, t)).toBe(text);
  });

  it("reads a rule straight from the wire, numbers sent as text included", () => {
    const info = parseRecurrenceInfo({
      type: { frequency: "weekly", interval: "2", week_days: ["1", 3], mouth_day: null },
      time: "08:30",
      quantity: "3",
      start_date: "2027-01-04 00:00:00",
      created_by: 1,
    });
    expect(info?.start_date).toBe("2027-01-04");
    expect(describeRecurrence(info, t)).toBe("A cada 2 semanas (Seg, Qua) às 08:30 · 3 cards");
    expect(parseRecurrenceInfo({ type: { frequency: "hourly" } })?.type?.frequency).toBeNull();
    expect(parseRecurrenceInfo(null)).toBeNull();
  });

  it("summarises the dialog's flat form the same way", () => {
    const form = { frequency: "monthly", interval: 1, quantity: 1, time: "10:00", mouth_day: "15", week_days: [1] } as const;
    expect(describeRecurrence(infoFromForm({ ...form, week_days: [...form.week_days] }), t)).toBe("Mensalmente no dia 15 às 10:00");
  });
});
