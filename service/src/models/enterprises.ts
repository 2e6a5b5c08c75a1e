import { randomUUID } from "node:crypto";
import type { Db } from "../db/database.js";
import type { UserRow } from "./users.js";
import { normalizeUuid } from "../wire.js";

export type EnterpriseRole = "owner" | "manager" | "member";
export const ROLE_RANK: Record<EnterpriseRole, number> = { member: 1, manager: 2, owner: 3 };

export function isEnterpriseRole(value: unknown): value is EnterpriseRole {
  return value === "owner" || value === "manager" || value === "member";
}

export interface EnterpriseRow {
  id: number;
  uuid: string;
  name: string;
  description: string | null;
  photo: string | null;
  color: string | null;
  links: string | null;
  ddi: string;
  owner_id: number;
  deleted_at: string | null;
  created_at: string;
  updated_at: string;
}

export interface Membership {
  enterprise: EnterpriseRow;
  role: EnterpriseRole;
}

export function enterpriseById(db: Db, id: number): EnterpriseRow | undefined {
  return db.prepare("SELECT * FROM enterprises WHERE id = ?").get(id) as EnterpriseRow | undefined;
}

export function enterpriseByUuid(db: Db, uuid: string): EnterpriseRow | undefined {
  return db.prepare("SELECT * FROM enterprises WHERE uuid = ?").get(normalizeUuid(uuid)) as EnterpriseRow | undefined;
}

export function roleOf(db: Db, enterpriseId: number, userId: number): EnterpriseRole | undefined {
  const row = db
    .prepare("SELECT role FROM enterprise_members WHERE enterprise_id = ? AND user_id = ?")
    .get(enterpriseId, userId) as { role: EnterpriseRole } | undefined;
  return row?.role;
}

/** The user's membership in an active (not deleted) company. */
export function membershipOf(db: Db, enterpriseId: number, userId: number): Membership | undefined {
  const enterprise = enterpriseById(db, enterpriseId);
  if (!enterprise || enterprise.deleted_at) return undefined;
  const role = roleOf(db, enterpriseId, userId);
  return role ? { enterprise, role } : undefined;
}

export function isCompleted(db: Db, enterpriseId: number): boolean {
  const row = db.prepare("SELECT completed_at FROM onboardings WHERE enterprise_id = ?").get(enterpriseId) as
    | { completed_at: string | null }
    | undefined;
  return row ? row.completed_at !== null : true;
}

/** The `Enterprise` record as the page reads it, with the caller's role when known. */
export function toWireEnterprise(e: EnterpriseRow, role?: EnterpriseRole) {
  return {
    id: e.id,
    uuid: e.uuid,
    name: e.name,
    description: e.description,
    photo: e.photo,
    profile_photo_path: e.photo,
    color: e.color,
    color_icon_enterprise: { letter: (e.name[0] ?? "").toUpperCase(), color: e.color },
    links: e.links,
    ddi: e.ddi,
    user_id: e.owner_id,
    ...(role ? { role } : {}),
    deleted_at: e.deleted_at,
    created_at: e.created_at,
    updated_at: e.updated_at,
  };
}

/** The short form of a company inside invitation answers. */
export function enterpriseRef(e: EnterpriseRow) {
  return { id: e.id, uuid: e.uuid, name: e.name, photo: e.photo, color: e.color };
}

/** Active companies of a user, oldest membership first. */
export function enterprisesOfUser(db: Db, userId: number): Membership[] {
  const rows = db
    .prepare(
      `SELECT e.*, m.role AS member_role FROM enterprise_members m
       JOIN enterprises e ON e.id = m.enterprise_id
       WHERE m.user_id = ? AND e.deleted_at IS NULL ORDER BY m.id`,
    )
    .all(userId) as (EnterpriseRow & { member_role: EnterpriseRole })[];
  return rows.map(({ member_role, ...enterprise }) => ({ enterprise, role: member_role }));
}

/** The company the user last worked in, else the current one, else the first they belong to. */
export function lastCompany(db: Db, user: UserRow): EnterpriseRow | undefined {
  for (const id of [user.last_enterprise_id, user.current_enterprise_id]) {
    if (id !== null && membershipOf(db, id, user.id)) return enterpriseById(db, id);
  }
  return enterprisesOfUser(db, user.id)[0]?.enterprise;
}

/** Companies the owner deleted after `since` (still restorable), newest deletion first. */
export function restorableCompaniesOf(db: Db, ownerId: number, since: string): EnterpriseRow[] {
  return db
    .prepare("SELECT * FROM enterprises WHERE owner_id = ? AND deleted_at IS NOT NULL AND deleted_at > ? ORDER BY deleted_at DESC")
    .all(ownerId, since) as EnterpriseRow[];
}

export function memberIdsOf(db: Db, enterpriseId: number): number[] {
  return db.prepare("SELECT user_id FROM enterprise_members WHERE enterprise_id = ?").pluck().all(enterpriseId) as number[];
}

/** Moves the company to the deleted list; nobody keeps it as their current or last company. */
export function deleteCompany(db: Db, enterpriseId: number, stamp: string): void {
  db.prepare("UPDATE enterprises SET deleted_at = ?, updated_at = ? WHERE id = ?").run(stamp, stamp, enterpriseId);
  db.prepare("UPDATE users SET current_enterprise_id = NULL WHERE current_enterprise_id = ?").run(enterpriseId);
  db.prepare("UPDATE users SET last_enterprise_id = NULL WHERE last_enterprise_id = ?").run(enterpriseId);
}

export function layoutPreferencesOf(db: Db, enterpriseId: number, userId: number): Record<string, unknown> {
  const row = db
    .prepare("SELECT data FROM enterprise_preferences WHERE enterprise_id = ? AND user_id = ?")
    .get(enterpriseId, userId) as { data: string } | undefined;
  return row ? (JSON.parse(row.data) as Record<string, unknown>) : {};
}

export function saveLayoutPreferences(db: Db, enterpriseId: number, userId: number, data: Record<string, string>): void {
  db.prepare(
    `INSERT INTO enterprise_preferences (enterprise_id, user_id, data) VALUES (?, ?, ?)
     ON CONFLICT(enterprise_id, user_id) DO UPDATE SET data = excluded.data`,
  ).run(enterpriseId, userId, JSON.stringify(data));
}

export function addMember(db: Db, enterpriseId: number, userId: number, role: EnterpriseRole, stamp: string): void {
  db.prepare("INSERT INTO enterprise_members (enterprise_id, user_id, role, created_at) VALUES (?, ?, ?, ?)").run(
    enterpriseId,
    userId,
    role,
    stamp,
  );
  // Someone who joins again is no longer listed among the former members.
  db.prepare("DELETE FROM former_members WHERE enterprise_id = ? AND user_id = ?").run(enterpriseId, userId);
}

export function setMemberRole(db: Db, enterpriseId: number, userId: number, role: EnterpriseRole): void {
  db.prepare("UPDATE enterprise_members SET role = ? WHERE enterprise_id = ? AND user_id = ?").run(role, enterpriseId, userId);
}

/** The presence snapshot of a company: every active member's last known status. */
export function presenceOf(db: Db, enterpriseId: number) {
  return db
    .prepare(
      `SELECT u.id AS user_id, u.status, u.away_type FROM enterprise_members m JOIN users u ON u.id = m.user_id
       WHERE m.enterprise_id = ? AND u.deleted_at IS NULL ORDER BY u.id`,
    )
    .all(enterpriseId) as { user_id: number; status: string; away_type: string | null }[];
}

/** A new company owned by the user, with its onboarding started. */
export function createCompany(db: Db, ownerId: number, name: string, photo: string | null, stamp: string): number {
  const id = Number(
    db
      .prepare(
        `INSERT INTO enterprises (uuid, name, photo, color, owner_id, created_at, updated_at)
         VALUES (?, ?, ?, '#5a1880', ?, ?, ?)`,
      )
      .run(randomUUID(), name, photo, ownerId, stamp, stamp).lastInsertRowid,
  );
  addMember(db, id, ownerId, "owner", stamp);
  db.prepare("INSERT INTO onboardings (enterprise_id, stage) VALUES (?, 'update_enterprise')").run(id);
  return id;
}

/** New name and picture; an undefined value keeps the current one. */
export function updateCompanyLook(db: Db, enterpriseId: number, name: string | undefined, photo: string | undefined, stamp: string): void {
  db.prepare("UPDATE enterprises SET name = COALESCE(?, name), photo = COALESCE(?, photo), updated_at = ? WHERE id = ?").run(
    name ?? null,
    photo ?? null,
    stamp,
    enterpriseId,
  );
}
