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

export interface SessionRow {
  id: number;
  platform: string;
  app_version: string | null;
  created_at: string;
}

export function sessionById(db: Db, id: number): SessionRow | undefined {
  return db.prepare("SELECT id, platform, app_version, created_at FROM user_sessions WHERE id = ?").get(id) as
    | SessionRow
    | undefined;
}

export function isSessionOf(db: Db, sessionId: number, userId: number): boolean {
  return db.prepare("SELECT 1 FROM user_sessions WHERE id = ? AND user_id = ?").get(sessionId, userId) !== undefined;
}

/** The user's sessions that still hold an unexpired token, newest first. */
export function liveSessionsOf(db: Db, now: Date, userId: number): SessionRow[] {
  return db
    .prepare(
      `SELECT s.id, s.platform, s.app_version, s.created_at FROM user_sessions s
       WHERE s.user_id = ? AND EXISTS (SELECT 1 FROM auth_tokens t WHERE t.user_session_id = s.id AND t.expires_at > ?)
       ORDER BY s.id DESC`,
    )
    .all(userId, formatDate(now)) as SessionRow[];
}

/** Puts a token into a (new) session. */
export function attachToken(db: Db, tokenId: number, sessionId: number): void {
  db.prepare("UPDATE auth_tokens SET user_session_id = ? WHERE id = ?").run(sessionId, tokenId);
}

/** Ends one session of the user: its tokens stop working. */
export function endSession(db: Db, userId: number, sessionId: number): void {
  db.transaction(() => {
    db.prepare("DELETE FROM auth_tokens WHERE user_id = ? AND user_session_id = ?").run(userId, sessionId);
    db.prepare("DELETE FROM user_sessions WHERE user_id = ? AND id = ?").run(userId, sessionId);
  })();
}

/** Ends one token (a sign-out) and the session it belonged to. */
export function endToken(db: Db, token: TokenRow): void {
  db.transaction(() => {
    db.prepare("DELETE FROM auth_tokens WHERE id = ?").run(token.id);
    if (token.user_session_id !== null) endSession(db, token.user_id, token.user_session_id);
  })();
}

/** Ends every session of the user, except the one of `keepTokenId` when given. */
export function endOtherSessions(db: Db, userId: number, keepTokenId?: number): void {
  db.transaction(() => {
    const keep = keepTokenId === undefined ? undefined : (db.prepare("SELECT user_session_id FROM auth_tokens WHERE id = ?").pluck().get(keepTokenId) as number | null | undefined);
    db.prepare("DELETE FROM auth_tokens WHERE user_id = ? AND id IS NOT ?").run(userId, keepTokenId ?? null);
    db.prepare("DELETE FROM user_sessions WHERE user_id = ? AND id IS NOT ?").run(userId, keep ?? null);
  })();
}
