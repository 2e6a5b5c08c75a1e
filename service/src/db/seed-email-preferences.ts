import { saveEmailPreferences } from "../models/email-notification-preferences.js";
import type { Db } from "./database.js";
import { FRAME_DEMO } from "./seed-frame.js";

/** The manager's e-mail choices differ between their two companies, so switching shows each one's own. */
export function writeEmailPreferencesSeed(db: Db, at: string, manager: number, demoEnterpriseId: number): void {
  saveEmailPreferences(
    db,
    manager,
    demoEnterpriseId,
    { email_task_limit: 10, summary_weekly: true, summary_morning: true, summary_times: ["08:30", "14:00"], summary_interval: 60, work_completed: true },
    at,
  );
  const branchId = db.prepare("SELECT id FROM enterprises WHERE uuid = ?").pluck().get(FRAME_DEMO.branch.uuid) as number;
  saveEmailPreferences(db, manager, branchId, { preferred_notification_email: "marcos.filial@demo.vorn.test", email_task_limit: 25, summary_daily: false, summary_overdue: false }, at);
}
