import type { Db } from "../db/database.js";
import { sha256 } from "../crypto.js";

export function issueRestoreToken(db: Db, enterpriseId: number, token: string, expiresAt: string, stamp: string): void {
  db.prepare("INSERT INTO enterprise_restore_tokens (enterprise_id, token_hash, expires_at, created_at) VALUES (?, ?, ?, ?)").run(
    enterpriseId,
    sha256(token),
    expiresAt,
    stamp,
  );
}

/** Whether the token is an unused, unexpired restore link of this company. */
export function isRestoreTokenOf(db: Db, enterpriseId: number, token: string, stamp: string): boolean {
  return (
    db
      .prepare("SELECT 1 FROM enterprise_restore_tokens WHERE enterprise_id = ? AND token_hash = ? AND used_at IS NULL AND expires_at > ?")
      .get(enterpriseId, sha256(token), stamp) !== undefined
  );
}

export function restoreCompany(db: Db, enterpriseId: number, stamp: string): void {
  db.prepare("UPDATE enterprises SET deleted_at = NULL, updated_at = ? WHERE id = ?").run(stamp, enterpriseId);
  db.prepare("UPDATE enterprise_restore_tokens SET used_at = ? WHERE enterprise_id = ? AND used_at IS NULL").run(stamp, enterpriseId);
}

export interface PreviewEnvironment {
  id: number;
  name: string;
  photo: string;
  color: string | null;
  pipelines: { id: number; name: string; color: string | null; cards: number }[];
}

/** The environments a restore brings back, each column with its number of cards. */
export function restorePreviewOf(db: Db, enterpriseId: number): PreviewEnvironment[] {
  const environments = db
    .prepare("SELECT id, name, photo, color FROM environments WHERE enterprise_id = ? AND deleted_at IS NULL ORDER BY sort, id")
    .all(enterpriseId) as Omit<PreviewEnvironment, "pipelines">[];
  const columns = db.prepare(
    `SELECT p.id, p.name, p.color, (SELECT COUNT(*) FROM card_pivots cp WHERE cp.pipeline_id = p.id) AS cards
     FROM pipelines p WHERE p.environment_id = ? AND p.deleted_at IS NULL ORDER BY p.sort, p.id`,
  );
  return environments.map((env) => ({ ...env, pipelines: columns.all(env.id) as PreviewEnvironment["pipelines"] }));
}
