import type { Db } from "../db/database.js";

export const SUMMARY_FLAGS = ["summary_daily", "summary_weekly", "summary_overdue", "summary_morning", "summary_afternoon", "summary_evening"] as const;
export const WORK_FLAGS = ["work_shared_with_me", "work_assigned_to_me", "work_deadline_reached", "work_deadline_changed", "work_completed"] as const;
export const COLLAB_FLAGS = ["collab_added_as_collaborator", "collab_details_changed", "collab_completed"] as const;
export const EMAIL_FLAGS = [...SUMMARY_FLAGS, ...WORK_FLAGS, ...COLLAB_FLAGS] as const;
export type EmailFlag = (typeof EMAIL_FLAGS)[number];

export interface EmailPreferences extends Record<EmailFlag, boolean> {
  preferred_notification_email: string | null;
  email_task_limit: number;
  summary_interval: number | null;
  summary_times: string[] | null;
}

export type EmailPreferencesChange = Partial<EmailPreferences>;

type Row = Record<EmailFlag, number> & {
  preferred_notification_email: string | null;
  email_task_limit: number;
  summary_interval: number | null;
  summary_times: string | null;
};

// the table's defaults, for a person who never saved
const DEFAULT_ROW: Row = {
  preferred_notification_email: null,
  email_task_limit: 5,
  summary_interval: null,
  summary_times: null,
  summary_daily: 1,
  summary_weekly: 0,
  summary_overdue: 1,
  summary_morning: 0,
  summary_afternoon: 0,
  summary_evening: 0,
  work_shared_with_me: 1,
  work_assigned_to_me: 1,
  work_deadline_reached: 1,
  work_deadline_changed: 1,
  work_completed: 0,
  collab_added_as_collaborator: 1,
  collab_details_changed: 0,
  collab_completed: 0,
};

function fromRow(row: Row): EmailPreferences {
  const flags = Object.fromEntries(EMAIL_FLAGS.map((flag) => [flag, row[flag] === 1])) as Record<EmailFlag, boolean>;
  const times = row.summary_times ? (JSON.parse(row.summary_times) as string[]) : null;
  return {
    preferred_notification_email: row.preferred_notification_email,
    email_task_limit: row.email_task_limit,
    summary_interval: row.summary_interval,
    summary_times: times && times.length > 0 ? times : null,
    ...flags,
  };
}

export function emailPreferencesOf(db: Db, userId: number, enterpriseId: number): EmailPreferences {
  const row = db.prepare("SELECT * FROM email_notification_preferences WHERE user_id = ? AND enterprise_id = ?").get(userId, enterpriseId) as Row | undefined;
  return fromRow(row ?? DEFAULT_ROW);
}

/** Writes the sent fields over the stored (or default) record. */
export function saveEmailPreferences(db: Db, userId: number, enterpriseId: number, change: EmailPreferencesChange, at: string): EmailPreferences {
  const next = { ...emailPreferencesOf(db, userId, enterpriseId), ...change };
  const columns = ["preferred_notification_email", "email_task_limit", "summary_interval", "summary_times", ...EMAIL_FLAGS] as const;
  const values = columns.map((column) => {
    if (column === "summary_times") return next.summary_times && next.summary_times.length > 0 ? JSON.stringify(next.summary_times) : null;
    const value = next[column];
    return typeof value === "boolean" ? (value ? 1 : 0) : value;
  });
  db.prepare(
    `INSERT INTO email_notification_preferences (user_id, enterprise_id, ${columns.join(", ")}, updated_at)
     VALUES (?, ?, ${columns.map(() => "?").join(", ")}, ?)
     ON CONFLICT (user_id, enterprise_id) DO UPDATE SET ${columns.map((c) => `${c} = excluded.${c}`).join(", ")}, updated_at = excluded.updated_at`,
  ).run(userId, enterpriseId, ...values, at);
  return next;
}
