import type { Db } from "../db/database.js";
import { randomToken, sha256 } from "../crypto.js";
import { addSeconds, formatDate } from "../dates.js";

export interface TokenRow {
  id: number;
  user_id: number;
  user_session_id: number | null;
  expires_at: string;
}

/** Issues a bearer token (32 random bytes); only its digest is stored. */
export function issueToken(db: Db, now: Date, userId: number, sessionId: number | null, ttlSeconds: number): string {
  const token = randomToken(32);
  db.prepare(
    "INSERT INTO auth_tokens (user_id, token_hash, user_session_id, expires_at, created_at) VALUES (?, ?, ?, ?, ?)",
  ).run(userId, sha256(token), sessionId, formatDate(addSeconds(now, ttlSeconds)), formatDate(now));
  return token;
}

/** The token's row while it is valid; expired tokens are removed when met. */
export function findToken(db: Db, now: Date, token: string): TokenRow | undefined {
  const row = db
    .prepare("SELECT id, user_id, user_session_id, expires_at FROM auth_tokens WHERE token_hash = ?")
    .get(sha256(token)) as TokenRow | undefined;
  if (!row) return undefined;
  if (row.expires_at <= formatDate(now)) {
    db.prepare("DELETE FROM auth_tokens WHERE id = ?").run(row.id);
    return undefined;
  }
  return row;
}

export function createUserSession(db: Db, now: Date, userId: number, platform: string, appVersion: string | null): number {
  const info = db
    .prepare("INSERT INTO user_sessions (user_id, platform, app_version, created_at) VALUES (?, ?, ?, ?)")
    .run(userId, platform, appVersion, formatDate(now));
  return Number(info.lastInsertRowid);
}

export function bearerOf(header: string | undefined): string | undefined {
  if (!header) return undefined;
  const match = /^Bearer\s+(\S+)$/i.exec(header.trim());
  return match?.[1];
}
