import { COLLAB_FIELDS, FIXED_PERIODS, SUMMARY_KINDS, WORK_FIELDS, type EmailNotificationPreferences, type FixedPeriod } from "./email-records";
import type { EmailPreferencesPatch } from "./email-api";

/** What the section edits: the record with the address as typed and the custom times as a list. */
export interface EmailForm extends Omit<EmailNotificationPreferences, "summary_times" | "preferred_notification_email"> {
  address: string;
  summary_times: string[];
}

export type SaveKey = "general" | "summary" | "work" | "collab";

export function formFromRecord(record: EmailNotificationPreferences, accountEmail: string | undefined): EmailForm {
  const { preferred_notification_email: address, summary_times: times, ...rest } = record;
  return { ...rest, email_task_limit: record.email_task_limit || 5, address: address ?? accountEmail ?? "", summary_times: Array.isArray(times) ? [...times] : [] };
}

const ADDRESS = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** Saved as typed: empty (the account's address) or something shaped like an address. */
export function addressSavable(text: string): boolean {
  const trimmed = text.trim();
  return trimmed === "" || ADDRESS.test(trimmed);
}

const pick = <K extends keyof EmailForm>(form: EmailForm, keys: readonly K[]) => Object.fromEntries(keys.map((key) => [key, form[key]])) as Pick<EmailForm, K>;

/** The payload of one save key, from the form as it is after the change. */
export function payloadOf(key: SaveKey, form: EmailForm): EmailPreferencesPatch {
  switch (key) {
    case "general":
      return { preferred_notification_email: form.address.trim() === "" ? null : form.address.trim(), email_task_limit: form.email_task_limit };
    case "summary":
      return {
        summary_interval: form.summary_interval,
        ...pick(form, SUMMARY_KINDS),
        ...pick(form, FIXED_PERIODS.map((p) => p.field)),
        summary_times: form.summary_times.length > 0 ? [...form.summary_times] : null,
      };
    case "work":
      return pick(form, WORK_FIELDS);
    case "collab":
      return pick(form, COLLAB_FIELDS);
  }
}

export const TIME_TEXT = /^\d{2}:\d{2}$/;

/** The switched-on fixed period that already sends at this time, if any. */
export function reservedPeriod(form: EmailForm, time: string) {
  return FIXED_PERIODS.find((period) => form[period.field] && period.time === time);
}

export function canAddTime(form: EmailForm, time: string): boolean {
  return TIME_TEXT.test(time) && !form.summary_times.includes(time) && !reservedPeriod(form, time);
}

/** Switching a fixed period on takes its time out of the custom list. */
export function withFixedPeriod(form: EmailForm, field: FixedPeriod, on: boolean): EmailForm {
  const time = FIXED_PERIODS.find((period) => period.field === field)?.time;
  return { ...form, [field]: on, summary_times: on ? form.summary_times.filter((t) => t !== time) : form.summary_times };
}
