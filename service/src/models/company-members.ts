import type { Db } from "../db/database.js";

/** Takes a person out of a company, with their places in its environments. */
export function removeMember(db: Db, enterpriseId: number, userId: number): void {
  db.prepare(
    `DELETE FROM environment_members WHERE user_id = ? AND environment_id IN (SELECT id FROM environments WHERE enterprise_id = ?)`,
  ).run(userId, enterpriseId);
  db.prepare("DELETE FROM enterprise_members WHERE enterprise_id = ? AND user_id = ?").run(enterpriseId, userId);
}
