import type { Db } from "../db/database.js";

export interface StaffAuditEntry {
  staff_user_id: number | null;
  action: string;
  subject: string;
  detail: Record<string, unknown>;
  created_at: string;
}

/** Writes down one staff change with who made it. */
export function recordStaffAction(db: Db, staffUserId: number, action: string, subject: string, detail: Record<string, unknown>, at: string): void {
  db.prepare("INSERT INTO staff_audit_log (staff_user_id, action, subject, detail, created_at) VALUES (?, ?, ?, ?, ?)").run(
    staffUserId,
    action,
    subject,
    JSON.stringify(detail),
    at,
  );
}

/** The log, oldest first. */
export function staffAuditLog(db: Db): StaffAuditEntry[] {
  const rows = db.prepare("SELECT staff_user_id, action, subject, detail, created_at FROM staff_audit_log ORDER BY id").all() as (Omit<StaffAuditEntry, "detail"> & {
    detail: string;
  })[];
  return rows.map((row) => ({ ...row, detail: JSON.parse(row.detail) as Record<string, unknown> }));
}
