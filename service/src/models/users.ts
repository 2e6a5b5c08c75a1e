import { randomUUID } from "node:crypto";
import type { Db } from "../db/database.js";
import { normalizeUuid } from "../wire.js";

export interface UserRow {
  id: number;
  uuid: string;
  name: string;
  email: string;
  password_hash: string | null;
  phone: string;
  phone_verified_at: string | null;
  email_verified_at: string | null;
  timezone: string;
  color: string | null;
  profile_photo_path: string | null;
  status: string;
  away_type: string | null;
  dnd: number;
  language: string;
  desktop_theme: string;
  google_sub: string | null;
  current_enterprise_id: number | null;
  last_enterprise_id: number | null;
  accepted_invite_enterprise_id: number | null;
  first_name: string | null;
  last_name: string | null;
  about: string;
  url: string;
  company: string;
  pending_email: string | null;
  pending_phone: string | null;
  deleted_at: string | null;
  created_at: string;
  updated_at: string;
}

/** Days an account stays recoverable after its owner asked for its deletion. */
export const DELETION_GRACE_DAYS = 30;

export function userById(db: Db, id: number): UserRow | undefined {
  return db.prepare("SELECT * FROM users WHERE id = ?").get(id) as UserRow | undefined;
}

/** Whether the account belongs to the service's own staff. */
export function isStaff(db: Db, id: number): boolean {
  return db.prepare("SELECT is_staff FROM users WHERE id = ?").pluck().get(id) === 1;
}

export function userByEmail(db: Db, email: string): UserRow | undefined {
  return db.prepare("SELECT * FROM users WHERE email = ?").get(email.trim().toLowerCase()) as UserRow | undefined;
}

export function userByUuid(db: Db, uuid: string): UserRow | undefined {
  return db.prepare("SELECT * FROM users WHERE uuid = ?").get(normalizeUuid(uuid)) as UserRow | undefined;
}

function enterpriseUuid(db: Db, id: number | null): string | null {
  if (id === null) return null;
  const row = db.prepare("SELECT uuid FROM enterprises WHERE id = ? AND deleted_at IS NULL").get(id) as { uuid: string } | undefined;
  return row?.uuid ?? null;
}

/** The `User` record as the page reads it. */
export function toWireUser(db: Db, u: UserRow) {
  return {
    id: u.id,
    uuid: u.uuid,
    name: u.name,
    first_name: u.first_name ?? u.name.split(/\s+/)[0] ?? u.name,
    last_name: u.last_name ?? u.name.split(/\s+/).slice(1).join(" "),
    about: u.about,
    url: u.url,
    company: u.company,
    email: u.email,
    // The page's gate reads this as "account activated", by the e-mail code or link or by the
    // WhatsApp code; only `email_verified_at` of the row proves the address itself.
    email_verified_at: u.email_verified_at ?? u.phone_verified_at,
    email_confirmed: u.email_verified_at !== null,
    phone: u.phone,
    phone_verified_at: u.phone_verified_at,
    timezone: u.timezone,
    color: u.color,
    color_icon_enterprise: { letter: (u.name[0] ?? "").toUpperCase(), color: u.color },
    profile_picture: u.profile_photo_path,
    profile_photo_path: u.profile_photo_path,
    status: u.status,
    away_type: u.away_type,
    dnd: u.dnd === 1,
    password_set: u.password_hash !== null,
    social_providers: u.google_sub ? ["google"] : [],
    current_enterprise: u.current_enterprise_id,
    current_enterprise_uuid: enterpriseUuid(db, u.current_enterprise_id),
    last_enterprise_uuid: enterpriseUuid(db, u.last_enterprise_id),
    deleted_at: u.deleted_at,
    created_at: u.created_at,
    updated_at: u.updated_at,
  };
}

export function preferencesOf(u: UserRow) {
  return { desktop_theme: u.desktop_theme, language: u.language };
}

export type WireUser = ReturnType<typeof toWireUser>;

export type DeletionState =
  | { state: "active" }
  | { state: "recoverable"; daysLeft: number }
  | { state: "gone" };

/** Where an account stands in its deletion period. */
export function deletionState(u: UserRow, now: Date): DeletionState {
  if (!u.deleted_at) return { state: "active" };
  const deletedMs = new Date(u.deleted_at.replace(" ", "T") + "Z").getTime();
  const leftMs = deletedMs + DELETION_GRACE_DAYS * 86400_000 - now.getTime();
  if (leftMs <= 0) return { state: "gone" };
  return { state: "recoverable", daysLeft: Math.ceil(leftMs / 86400_000) };
}

/** The refusal that lets the sign-in page open account recovery. */
export function recoverableRefusal(u: UserRow, daysLeft: number) {
  return {
    can_recover: true,
    error: "account_pending_deletion",
    deleted_at: u.deleted_at,
    email: u.email,
    message: `Sua conta está em processo de exclusão. Você tem ${daysLeft} dias para recuperá-la.`,
  };
}

export function userByGoogleSubject(db: Db, subject: string): UserRow | undefined {
  return db.prepare("SELECT * FROM users WHERE google_sub = ?").get(subject) as UserRow | undefined;
}

export interface NewUser {
  name: string;
  email: string;
  passwordHash: string | null;
  phone?: string;
  googleSubject?: string;
  emailVerifiedAt: string | null;
  color?: string | null;
  language?: string;
}

export function insertUser(db: Db, stamp: string, u: NewUser): number {
  const info = db
    .prepare(
      `INSERT INTO users (uuid, name, email, password_hash, phone, google_sub, email_verified_at, color, language, created_at, updated_at)
       VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
    )
    .run(
      randomUUID(),
      u.name,
      u.email,
      u.passwordHash,
      u.phone ?? "",
      u.googleSubject ?? null,
      u.emailVerifiedAt,
      u.color ?? null,
      u.language ?? "pt-BR",
      stamp,
      stamp,
    );
  return Number(info.lastInsertRowid);
}

export function markEmailVerified(db: Db, userId: number, stamp: string): void {
  db.prepare("UPDATE users SET email_verified_at = COALESCE(email_verified_at, ?), updated_at = ? WHERE id = ?").run(stamp, stamp, userId);
}

export function markPhoneVerified(db: Db, userId: number, stamp: string): void {
  db.prepare("UPDATE users SET phone_verified_at = COALESCE(phone_verified_at, ?), updated_at = ? WHERE id = ?").run(stamp, stamp, userId);
}

/** A new address: unproved until its code or link comes back. */
export function setEmail(db: Db, userId: number, email: string, stamp: string): void {
  db.prepare("UPDATE users SET email = ?, email_verified_at = NULL, updated_at = ? WHERE id = ?").run(email, stamp, userId);
}

export function setPhone(db: Db, userId: number, phone: string, stamp: string): void {
  db.prepare("UPDATE users SET phone = ?, phone_verified_at = NULL, updated_at = ? WHERE id = ?").run(phone, stamp, userId);
}

export function setPasswordHash(db: Db, userId: number, hash: string | null, stamp: string): void {
  db.prepare("UPDATE users SET password_hash = ?, updated_at = ? WHERE id = ?").run(hash, stamp, userId);
}

export function setGoogleSubject(db: Db, userId: number, subject: string | null, stamp: string): void {
  db.prepare("UPDATE users SET google_sub = ?, updated_at = ? WHERE id = ?").run(subject, stamp, userId);
}

export function restoreUser(db: Db, userId: number, stamp: string): void {
  db.prepare("UPDATE users SET deleted_at = NULL, updated_at = ? WHERE id = ?").run(stamp, userId);
}

export function setPreference(db: Db, userId: number, column: "language" | "desktop_theme", value: string, stamp: string): void {
  const sql =
    column === "language"
      ? "UPDATE users SET language = ?, updated_at = ? WHERE id = ?"
      : "UPDATE users SET desktop_theme = ?, updated_at = ? WHERE id = ?";
  db.prepare(sql).run(value, stamp, userId);
}

/** Whether two people belong to a common active company. */
export function shareACompany(db: Db, a: number, b: number): boolean {
  return (
    db
      .prepare(
        `SELECT 1 FROM enterprise_members x JOIN enterprise_members y ON x.enterprise_id = y.enterprise_id
         JOIN enterprises e ON e.id = x.enterprise_id
         WHERE x.user_id = ? AND y.user_id = ? AND e.deleted_at IS NULL`,
      )
      .get(a, b) !== undefined
  );
}

/** The company the user works in now (and last worked in). */
export function setCurrentCompany(db: Db, userId: number, enterpriseId: number, stamp: string): void {
  db.prepare(
    `UPDATE users SET current_enterprise_id = ?, last_enterprise_id = ?, accepted_invite_enterprise_id = NULL,
       updated_at = ? WHERE id = ?`,
  ).run(enterpriseId, enterpriseId, stamp, userId);
}

/** The company a new account or company starts in; an invitation notice waiting for the page stays. */
export function startInCompany(db: Db, userId: number, enterpriseId: number, stamp: string): void {
  db.prepare("UPDATE users SET current_enterprise_id = ?, last_enterprise_id = ?, updated_at = ? WHERE id = ?").run(
    enterpriseId,
    enterpriseId,
    stamp,
    userId,
  );
}

export function setLastCompany(db: Db, userId: number, enterpriseId: number, stamp: string): void {
  db.prepare("UPDATE users SET last_enterprise_id = ?, accepted_invite_enterprise_id = NULL, updated_at = ? WHERE id = ?").run(
    enterpriseId,
    stamp,
    userId,
  );
}
