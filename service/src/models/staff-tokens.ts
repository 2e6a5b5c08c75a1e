import type { Db } from "../db/database.js";
import { randomToken, sha256 } from "../crypto.js";
import { addSeconds, formatDate } from "../dates.js";

/** A staff session lasts a working day; it is never extended. */
export const STAFF_TOKEN_TTL_SECONDS = 8 * 3600;

export interface StaffTokenRow {
  id: number;
  user_id: number;
  expires_at: string;
}

/** Issues a staff bearer token (32 random bytes) kept as its digest only; answers the token and its expiry. */
export function issueStaffToken(db: Db, now: Date, userId: number): { token: string; expiresAt: Date } {
  const token = randomToken(32);
  const expiresAt = addSeconds(now, STAFF_TOKEN_TTL_SECONDS);
  db.prepare("INSERT INTO staff_tokens (user_id, token_hash, expires_at, created_at) VALUES (?, ?, ?, ?)").run(
    userId,
    sha256(token),
    formatDate(expiresAt),
    formatDate(now),
  );
  return { token, expiresAt };
}

/** The staff token's row while it is valid; an expired one is removed when met. */
export function findStaffToken(db: Db, now: Date, token: string): StaffTokenRow | undefined {
  const row = db.prepare("SELECT id, user_id, expires_at FROM staff_tokens WHERE token_hash = ?").get(sha256(token)) as StaffTokenRow | undefined;
  if (!row) return undefined;
  if (row.expires_at <= formatDate(now)) {
    db.prepare("DELETE FROM staff_tokens WHERE id = ?").run(row.id);
    return undefined;
  }
  return row;
}

export function endStaffToken(db: Db, id: number): void {
  db.prepare("DELETE FROM staff_tokens WHERE id = ?").run(id);
}
