import type { Db } from "../db/database.js";
import { sha256 } from "../crypto.js";
import { addSeconds, formatDate } from "../dates.js";

/** Which flow a one-time code belongs to. */
export type CodePurpose =
  | "email_verify" // 6 digits sent by e-mail
  | "phone_verify" // 6 digits sent by WhatsApp
  | "login_link" // the token of the link in the verification e-mail
  | "password_reset" // 6 characters, also carried by the reset link
  | "account_recovery" // 6 characters typed in the recovery dialog
  | "recovery_link" // the token of the recovery link
  | "email_change" // 6 digits sent to a new address
  | "phone_change"; // 6 digits sent to a new number

export interface CodeRow {
  id: number;
  purpose: CodePurpose;
  user_id: number;
  attempts: number;
  max_attempts: number;
  expires_at: string;
  used_at: string | null;
}

export type CodeCheck =
  | { result: "ok"; row: CodeRow }
  | { result: "invalid" | "expired" | "locked" };

/** Normalises what a person typed: codes are compared without case and spaces. */
export const normalizeCode = (code: string) => code.replace(/[\s-]/g, "").toUpperCase();

/**
 * Stores a new code (its digest only) and retires the user's earlier unused
 * codes of the same purpose, so only the latest one works.
 */
export function issueCode(
  db: Db,
  now: Date,
  purpose: CodePurpose,
  userId: number,
  code: string,
  ttlSeconds: number,
  maxAttempts = 5,
): void {
  const stamp = formatDate(now);
  db.prepare("UPDATE one_time_codes SET used_at = ? WHERE user_id = ? AND purpose = ? AND used_at IS NULL").run(
    stamp,
    userId,
    purpose,
  );
  db.prepare(
    `INSERT INTO one_time_codes (purpose, user_id, code_hash, attempts, max_attempts, expires_at, created_at)
     VALUES (?, ?, ?, 0, ?, ?, ?)`,
  ).run(purpose, userId, sha256(normalizeCode(code)), maxAttempts, formatDate(addSeconds(now, ttlSeconds)), stamp);
}

function currentCode(db: Db, purpose: CodePurpose, userId: number): (CodeRow & { code_hash: string }) | undefined {
  return db
    .prepare(
      "SELECT * FROM one_time_codes WHERE user_id = ? AND purpose = ? AND used_at IS NULL ORDER BY id DESC LIMIT 1",
    )
    .get(userId, purpose) as (CodeRow & { code_hash: string }) | undefined;
}

/**
 * Checks a code typed for a known user. A wrong guess counts against the
 * current code; once its attempts are used up the code is dead ("locked")
 * and a new one must be requested.
 */
export function checkUserCode(
  db: Db,
  now: Date,
  purpose: CodePurpose,
  userId: number,
  code: string,
  consume: boolean,
): CodeCheck {
  const row = currentCode(db, purpose, userId);
  if (!row) return { result: "invalid" };
  if (row.attempts >= row.max_attempts) return { result: "locked" };
  if (row.expires_at <= formatDate(now)) return { result: "expired" };
  if (row.code_hash !== sha256(normalizeCode(code))) {
    db.prepare("UPDATE one_time_codes SET attempts = attempts + 1 WHERE id = ?").run(row.id);
    return { result: row.attempts + 1 >= row.max_attempts ? "locked" : "invalid" };
  }
  if (consume) markUsed(db, now, row.id);
  return { result: "ok", row };
}

/**
 * Finds a code that arrives on its own (a link token, a reset code typed
 * without its e-mail). Guessing is limited by the caller per client.
 */
export function findCode(db: Db, now: Date, purposes: CodePurpose[], code: string): CodeCheck {
  const row = db
    .prepare(
      `SELECT * FROM one_time_codes WHERE code_hash = ? AND purpose IN (${purposes.map(() => "?").join(", ")})
       ORDER BY id DESC LIMIT 1`,
    )
    .get(sha256(normalizeCode(code)), ...purposes) as CodeRow | undefined;
  if (!row || row.used_at) return { result: "invalid" };
  if (row.attempts >= row.max_attempts) return { result: "locked" };
  if (row.expires_at <= formatDate(now)) return { result: "expired" };
  return { result: "ok", row };
}

export function markUsed(db: Db, now: Date, id: number): void {
  db.prepare("UPDATE one_time_codes SET used_at = ? WHERE id = ?").run(formatDate(now), id);
}

/** Retires the user's unused codes of these purposes (the flow they belong to is done). */
export function retireCodes(db: Db, userId: number, purposes: CodePurpose[], stamp: string): void {
  db.prepare(
    `UPDATE one_time_codes SET used_at = ? WHERE user_id = ? AND used_at IS NULL
       AND purpose IN (${purposes.map(() => "?").join(", ")})`,
  ).run(stamp, userId, ...purposes);
}
