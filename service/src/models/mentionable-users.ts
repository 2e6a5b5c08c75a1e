import type { Db } from "../db/database.js";
import type { EnvironmentRow } from "./boards.js";

export interface MentionableUserRow {
  id: number;
  name: string;
  email: string;
  profile_photo_path: string | null;
  color: string | null;
}

/**
 * The people who can see an environment, by the one access rule: members of
 * its company with a membership row there, or every member when it is public.
 */
export function mentionableUsersOf(db: Db, env: EnvironmentRow): MentionableUserRow[] {
  return db
    .prepare(
      `SELECT u.id, u.name, u.email, u.profile_photo_path, u.color
         FROM users u
         JOIN enterprise_members m ON m.user_id = u.id AND m.enterprise_id = ?
         LEFT JOIN environment_members em ON em.environment_id = ? AND em.user_id = u.id
        WHERE u.deleted_at IS NULL AND (em.user_id IS NOT NULL OR ? = 'public')
        ORDER BY u.name COLLATE NOCASE, u.id`,
    )
    .all(env.enterprise_id, env.id, env.permission) as MentionableUserRow[];
}
