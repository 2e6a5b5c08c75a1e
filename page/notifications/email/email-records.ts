import { z } from "zod";

export const SUMMARY_KINDS = ["summary_daily", "summary_weekly", "summary_overdue"] as const;
export const FIXED_PERIODS = [
  { field: "summary_morning", time: "06:00", key: "summary_morning_label", label: "Manhã (06:00)" },
  { field: "summary_afternoon", time: "12:00", key: "summary_afternoon_label", label: "Tarde (12:00)" },
  { field: "summary_evening", time: "18:00", key: "summary_evening_label", label: "Noite (18:00)" },
] as const;
export const WORK_FIELDS = ["work_shared_with_me", "work_assigned_to_me", "work_deadline_reached", "work_deadline_changed", "work_completed"] as const;
export const COLLAB_FIELDS = ["collab_added_as_collaborator", "collab_details_changed", "collab_completed"] as const;
export const TASK_LIMITS = [5, 10, 25, 50] as const;
export const SUMMARY_INTERVALS = [30, 60, 180, 360] as const;

export type SummaryKind = (typeof SUMMARY_KINDS)[number];
export type FixedPeriod = (typeof FIXED_PERIODS)[number]["field"];
export type WorkField = (typeof WORK_FIELDS)[number];
export type CollabField = (typeof COLLAB_FIELDS)[number];
export type EmailFlag = SummaryKind | FixedPeriod | WorkField | CollabField;

export interface EmailNotificationPreferences extends Record<EmailFlag, boolean> {
  preferred_notification_email: string | null;
  email_task_limit: number;
  summary_interval: number | null;
  summary_times: string[] | null;
}

const flag = z.boolean().catch(false);
const flags = Object.fromEntries(
  [...SUMMARY_KINDS, ...FIXED_PERIODS.map((p) => p.field), ...WORK_FIELDS, ...COLLAB_FIELDS].map((name) => [name, flag]),
) as Record<EmailFlag, typeof flag>;

/** Any interval that is not a positive number means no repetition. */
export const normaliseInterval = (value: unknown): number | null => (typeof value === "number" && Number.isFinite(value) && value > 0 ? value : null);

export const emailPreferencesSchema = z.object({
  preferred_notification_email: z.string().nullish().catch(null).transform((v) => v ?? null),
  email_task_limit: z.number().nullish().catch(null).transform((v) => v ?? 5),
  summary_interval: z.unknown().optional().transform(normaliseInterval),
  summary_times: z.array(z.string()).nullish().catch(null).transform((v) => v ?? null),
  ...flags,
});
