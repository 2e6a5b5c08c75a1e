import type { Db } from "../db/database.js";
import type { EnterpriseRow } from "./enterprises.js";

export interface ProfileFields {
  name: string;
  first_name: string;
  last_name: string;
  about: string;
  url: string;
  company: string;
  timezone?: string;
}

export function updateProfile(db: Db, userId: number, fields: ProfileFields, stamp: string): void {
  db.prepare(
    `UPDATE users SET name = ?, first_name = ?, last_name = ?, about = ?, url = ?, company = ?,
       timezone = COALESCE(?, timezone), updated_at = ? WHERE id = ?`,
  ).run(fields.name, fields.first_name, fields.last_name, fields.about, fields.url, fields.company, fields.timezone ?? null, stamp, userId);
}

/** The address or number a code was sent to, waiting for that code. */
export function setPendingContact(db: Db, userId: number, channel: "email" | "phone", target: string | null): void {
  const sql = channel === "email" ? "UPDATE users SET pending_email = ? WHERE id = ?" : "UPDATE users SET pending_phone = ? WHERE id = ?";
  db.prepare(sql).run(target, userId);
}

/** The confirmed address replaces the old one, already proved by its code. */
export function confirmEmail(db: Db, userId: number, email: string, stamp: string): void {
  db.prepare("UPDATE users SET email = ?, email_verified_at = ?, pending_email = NULL, updated_at = ? WHERE id = ?").run(email, stamp, stamp, userId);
}

export function confirmPhone(db: Db, userId: number, phone: string, stamp: string): void {
  db.prepare("UPDATE users SET phone = ?, phone_verified_at = ?, pending_phone = NULL, updated_at = ? WHERE id = ?").run(phone, stamp, stamp, userId);
}

export function isEmailTaken(db: Db, email: string, exceptUserId: number): boolean {
  return db.prepare("SELECT 1 FROM users WHERE email = ? AND id <> ?").get(email, exceptUserId) !== undefined;
}

export function setIconColor(db: Db, enterpriseId: number, userId: number, color: string): void {
  db.prepare("UPDATE enterprise_members SET icon_color = ? WHERE enterprise_id = ? AND user_id = ?").run(color, enterpriseId, userId);
}

export interface EligibleOwner {
  id: number;
  name: string;
  email: string;
}

/** Active companies the user owns, each with the members who could take it over. */
export function ownedCompaniesOf(db: Db, userId: number): { enterprise: EnterpriseRow; eligible: EligibleOwner[] }[] {
  const companies = db
    .prepare(
      `SELECT e.* FROM enterprises e JOIN enterprise_members m ON m.enterprise_id = e.id
       WHERE m.user_id = ? AND m.role = 'owner' AND e.deleted_at IS NULL ORDER BY e.id`,
    )
    .all(userId) as EnterpriseRow[];
  const eligible = db.prepare(
    `SELECT u.id, u.name, u.email FROM enterprise_members m JOIN users u ON u.id = m.user_id
     WHERE m.enterprise_id = ? AND m.user_id <> ? AND u.deleted_at IS NULL ORDER BY u.name`,
  );
  return companies.map((enterprise) => ({ enterprise, eligible: eligible.all(enterprise.id, userId) as EligibleOwner[] }));
}

/** Companies where the user is an ordinary member or manager (they only lose access). */
export function joinedCompaniesOf(db: Db, userId: number): EnterpriseRow[] {
  return db
    .prepare(
      `SELECT e.* FROM enterprises e JOIN enterprise_members m ON m.enterprise_id = e.id
       WHERE m.user_id = ? AND m.role <> 'owner' AND e.deleted_at IS NULL ORDER BY e.id`,
    )
    .all(userId) as EnterpriseRow[];
}

/** The new owner takes the company; the old one stays as a manager. */
export function transferOwnership(db: Db, enterpriseId: number, fromUserId: number, toUserId: number, stamp: string): void {
  db.prepare("UPDATE enterprise_members SET role = 'manager' WHERE enterprise_id = ? AND user_id = ?").run(enterpriseId, fromUserId);
  db.prepare("UPDATE enterprise_members SET role = 'owner' WHERE enterprise_id = ? AND user_id = ?").run(enterpriseId, toUserId);
  db.prepare("UPDATE enterprises SET owner_id = ?, updated_at = ? WHERE id = ?").run(toUserId, stamp, enterpriseId);
}

/**
 * Starts the account's deletion period: it leaves the companies it joined and its sessions end.
 * Its own (now deleted) companies keep their owner, so they can come back with the account.
 */
export function markAccountDeleted(db: Db, userId: number, stamp: string): void {
  db.prepare("DELETE FROM enterprise_members WHERE user_id = ? AND role <> 'owner'").run(userId);
  db.prepare("DELETE FROM auth_tokens WHERE user_id = ?").run(userId);
  db.prepare("DELETE FROM user_sessions WHERE user_id = ?").run(userId);
  db.prepare("UPDATE users SET deleted_at = ?, current_enterprise_id = NULL, last_enterprise_id = NULL, updated_at = ? WHERE id = ?").run(stamp, stamp, userId);
}

export function setProfilePhoto(db: Db, userId: number, path: string | null, stamp: string): void {
  db.prepare("UPDATE users SET profile_photo_path = ?, updated_at = ? WHERE id = ?").run(path, stamp, userId);
}
