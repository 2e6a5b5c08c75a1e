import type { Db } from "../db/database.js";
import type { EnterpriseRole } from "./enterprises.js";

/** Takes a person out of a company, with their places in its environments, and keeps them as a former member. */
export function removeMember(db: Db, enterpriseId: number, userId: number, stamp?: string): void {
  const row = db.prepare("SELECT role FROM enterprise_members WHERE enterprise_id = ? AND user_id = ?").get(enterpriseId, userId) as
    | { role: EnterpriseRole }
    | undefined;
  db.prepare(
    `DELETE FROM environment_members WHERE user_id = ? AND environment_id IN (SELECT id FROM environments WHERE enterprise_id = ?)`,
  ).run(userId, enterpriseId);
  db.prepare("DELETE FROM enterprise_members WHERE enterprise_id = ? AND user_id = ?").run(enterpriseId, userId);
  if (row && stamp) {
    db.prepare(
      `INSERT INTO former_members (enterprise_id, user_id, role, removed_at) VALUES (?, ?, ?, ?)
       ON CONFLICT (enterprise_id, user_id) DO UPDATE SET role = excluded.role, removed_at = excluded.removed_at`,
    ).run(enterpriseId, userId, row.role, stamp);
  }
}

export interface MemberRow {
  id: number;
  name: string;
  email: string;
  photo: string | null;
  color: string | null;
  role: EnterpriseRole;
}

export function membersOf(db: Db, enterpriseId: number): MemberRow[] {
  return db
    .prepare(
      `SELECT u.id, u.name, u.email, u.profile_photo_path AS photo, u.color, m.role FROM enterprise_members m
       JOIN users u ON u.id = m.user_id WHERE m.enterprise_id = ? AND u.deleted_at IS NULL ORDER BY m.id`,
    )
    .all(enterpriseId) as MemberRow[];
}

export function formerMembersOf(db: Db, enterpriseId: number): (MemberRow & { removed_at: string })[] {
  return db
    .prepare(
      `SELECT u.id, u.name, u.email, u.profile_photo_path AS photo, u.color, f.role, f.removed_at FROM former_members f
       JOIN users u ON u.id = f.user_id WHERE f.enterprise_id = ? ORDER BY f.removed_at DESC`,
    )
    .all(enterpriseId) as (MemberRow & { removed_at: string })[];
}

export function formerMemberOf(db: Db, enterpriseId: number, userId: number): (MemberRow & { removed_at: string }) | undefined {
  return db
    .prepare(
      `SELECT u.id, u.name, u.email, u.profile_photo_path AS photo, u.color, f.role, f.removed_at FROM former_members f
       JOIN users u ON u.id = f.user_id WHERE f.enterprise_id = ? AND f.user_id = ?`,
    )
    .get(enterpriseId, userId) as (MemberRow & { removed_at: string }) | undefined;
}

/** How many of the company's leads the person answers for. */
export function leadCountOf(db: Db, enterpriseId: number, userId: number): number {
  return db.prepare("SELECT COUNT(*) FROM leads WHERE enterprise_id = ? AND responsible_user_id = ?").pluck().get(enterpriseId, userId) as number;
}

/** Hands a person's leads in the company to another member. */
export function transferLeads(db: Db, enterpriseId: number, fromUserId: number, toUserId: number): number {
  return db
    .prepare("UPDATE leads SET responsible_user_id = ? WHERE enterprise_id = ? AND responsible_user_id = ?")
    .run(toUserId, enterpriseId, fromUserId).changes;
}

export function insertLead(db: Db, enterpriseId: number, name: string, responsibleUserId: number, stamp: string): number {
  return Number(
    db.prepare("INSERT INTO leads (enterprise_id, name, responsible_user_id, created_at) VALUES (?, ?, ?, ?)").run(enterpriseId, name, responsibleUserId, stamp)
      .lastInsertRowid,
  );
}
