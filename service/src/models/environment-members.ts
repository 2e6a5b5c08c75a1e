import type { Db } from "../db/database.js";
import type { EnvironmentRole } from "./roles.js";

/** Adds the person or changes the role of one already in. */
export function setEnvironmentMember(db: Db, environmentId: number, userId: number, role: EnvironmentRole): void {
  db.prepare(
    `INSERT INTO environment_members (environment_id, user_id, role_environment) VALUES (?, ?, ?)
     ON CONFLICT (environment_id, user_id) DO UPDATE SET role_environment = excluded.role_environment`,
  ).run(environmentId, userId, role);
}

export function removeEnvironmentMember(db: Db, environmentId: number, userId: number): boolean {
  return db.prepare("DELETE FROM environment_members WHERE environment_id = ? AND user_id = ?").run(environmentId, userId).changes > 0;
}

/** Removes everyone but the given person; answers who was removed. */
export function removeOtherMembers(db: Db, environmentId: number, keepUserId: number): number[] {
  const ids = db.prepare("SELECT user_id FROM environment_members WHERE environment_id = ? AND user_id != ?").pluck().all(environmentId, keepUserId) as number[];
  db.prepare("DELETE FROM environment_members WHERE environment_id = ? AND user_id != ?").run(environmentId, keepUserId);
  return ids;
}

export function ownerCount(db: Db, environmentId: number): number {
  return db.prepare("SELECT COUNT(*) FROM environment_members WHERE environment_id = ? AND role_environment = 'owner'").pluck().get(environmentId) as number;
}

export function setEnvironmentPermission(db: Db, environmentId: number, permission: "public" | "private", stamp: string, onlyMember = 0): void {
  db.prepare("UPDATE environments SET permission = ?, only_member = ?, updated_at = ? WHERE id = ?").run(permission, onlyMember, stamp, environmentId);
}
