import type { Db } from "../db/database.js";

export interface EnvironmentMemberRow {
  user_id: number;
  role_environment: string;
  name: string;
  email: string;
  color: string | null;
  profile_photo_path: string | null;
}

/** The people given a role in an environment, in the order they were added. */
export function environmentMembersOf(db: Db, environmentId: number): EnvironmentMemberRow[] {
  return db
    .prepare(
      `SELECT m.user_id, m.role_environment, u.name, u.email, u.color, u.profile_photo_path
         FROM environment_members m JOIN users u ON u.id = m.user_id
        WHERE m.environment_id = ? AND u.deleted_at IS NULL
        ORDER BY m.rowid`,
    )
    .all(environmentId) as EnvironmentMemberRow[];
}
