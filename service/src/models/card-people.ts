import type { Db } from "../db/database.js";

/** Ids of the members of a company. */
export function companyMembers(db: Db, enterpriseId: number): number[] {
  return db.prepare("SELECT user_id FROM enterprise_members WHERE enterprise_id = ?").pluck().all(enterpriseId) as number[];
}
