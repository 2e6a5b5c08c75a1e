import type { Db } from "../db/database.js";
import type { EnvironmentRow } from "./boards.js";

/** The live environments of a company in their sidebar order. */
export function environmentsOfCompany(db: Db, enterpriseId: number): EnvironmentRow[] {
  return db
    .prepare("SELECT * FROM environments WHERE enterprise_id = ? AND deleted_at IS NULL ORDER BY sort, id")
    .all(enterpriseId) as EnvironmentRow[];
}
