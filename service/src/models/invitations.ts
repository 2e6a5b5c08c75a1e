import type { Db } from "../db/database.js";
import { formatDate } from "../dates.js";
import { forbidden, gone, notFound } from "../errors.js";
import type { Services } from "../services.js";
import {
  addMember,
  enterpriseById,
  enterpriseRef,
  ROLE_RANK,
  roleOf,
  setMemberRole,
  type EnterpriseRole,
  type EnterpriseRow,
} from "./enterprises.js";
import type { EnvironmentRole } from "./roles.js";
import type { UserRow } from "./users.js";
import { normalizeUuid } from "../wire.js";

export interface InvitationRow {
  id: number;
  uuid: string;
  enterprise_id: number;
  email: string;
  role: EnterpriseRole;
  invited_by: number | null;
  status: "pending" | "accepted" | "rejected" | "revoked";
  environment_role: EnvironmentRole | null;
  expires_at: string;
  responded_at: string | null;
  created_at: string;
}

/** Days an invitation stays valid. */
export const INVITATION_DAYS = 7;

export function invitationByUuid(db: Db, uuid: string): InvitationRow | undefined {
  return db.prepare("SELECT * FROM invitations WHERE uuid = ?").get(normalizeUuid(uuid)) as InvitationRow | undefined;
}

/** Pending invitations for the user's address, once the user proved it is theirs. */
export function pendingInvitationsFor(db: Db, user: UserRow, now: Date): InvitationRow[] {
  if (!user.email_verified_at) return [];
  return db
    .prepare(
      `SELECT i.* FROM invitations i JOIN enterprises e ON e.id = i.enterprise_id
       WHERE i.email = ? AND i.status = 'pending' AND i.expires_at > ? AND e.deleted_at IS NULL ORDER BY i.id`,
    )
    .all(user.email, formatDate(now)) as InvitationRow[];
}

/** The invitation while it can still be answered; 404/410 otherwise. */
export function openInvitation(db: Db, now: Date, uuid: string): { invitation: InvitationRow; enterprise: EnterpriseRow } {
  const invitation = invitationByUuid(db, uuid);
  const enterprise = invitation ? enterpriseById(db, invitation.enterprise_id) : undefined;
  if (!invitation || !enterprise || enterprise.deleted_at) throw notFound("Convite não encontrado.");
  if (invitation.status !== "pending") throw gone("Este convite já foi respondido.");
  if (invitation.expires_at <= formatDate(now)) throw gone("Este convite expirou.");
  return { invitation, enterprise };
}

/** An invitation is good only for an account that proved it owns the address the invitation was sent to. */
export function assertInvitedEmail(invitation: InvitationRow, user: UserRow): void {
  if (invitation.email !== user.email.toLowerCase()) {
    throw forbidden("Este convite foi enviado para outro e-mail.", { invited_email_mismatch: true });
  }
  if (!user.email_verified_at) {
    throw forbidden("Confirme o seu e-mail para aceitar o convite.", { email_unverified: true });
  }
}

export function closeInvitation(db: Db, id: number, status: "accepted" | "rejected", stamp: string): void {
  db.prepare("UPDATE invitations SET status = ?, responded_at = ? WHERE id = ?").run(status, stamp, id);
}

/** A pending invitation of the company for an address, to renew instead of sending a second one. */
export function pendingInvitationOf(db: Db, enterpriseId: number, email: string): { id: number; uuid: string } | undefined {
  return db
    .prepare("SELECT id, uuid FROM invitations WHERE enterprise_id = ? AND email = ? AND status = 'pending'")
    .get(enterpriseId, email) as { id: number; uuid: string } | undefined;
}

export function renewInvitation(db: Db, id: number, role: EnterpriseRole, expiresAt: string): void {
  db.prepare("UPDATE invitations SET role = ?, expires_at = ? WHERE id = ?").run(role, expiresAt, id);
}

export function insertInvitation(
  db: Db,
  stamp: string,
  i: { uuid: string; enterpriseId: number; email: string; role: EnterpriseRole; invitedBy: number; expiresAt: string },
): number {
  const info = db
    .prepare(
      `INSERT INTO invitations (uuid, enterprise_id, email, role, invited_by, status, expires_at, created_at)
       VALUES (?, ?, ?, ?, ?, 'pending', ?, ?)`,
    )
    .run(i.uuid, i.enterpriseId, i.email, i.role, i.invitedBy, i.expiresAt, stamp);
  return Number(info.lastInsertRowid);
}

/**
 * Accepts an invitation for the signed-in user: membership with the invited
 * role (an existing higher role is kept), the invitation closed, and the
 * company remembered for the next last-company answer. Returns the company
 * and the change's `seq`.
 */
export function acceptInvitation(services: Services, uuid: string, user: UserRow): { enterprise: EnterpriseRow; seq: number } {
  const { db, clock } = services;
  const now = clock.now();
  const stamp = formatDate(now);
  return db.transaction(() => {
    const { invitation, enterprise } = openInvitation(db, now, uuid);
    assertInvitedEmail(invitation, user);
    const current = roleOf(db, enterprise.id, user.id);
    if (!current) {
      addMember(db, enterprise.id, user.id, invitation.role, stamp);
    } else if (ROLE_RANK[invitation.role] > ROLE_RANK[current]) {
      setMemberRole(db, enterprise.id, user.id, invitation.role);
    }
    grantInvitedEnvironments(db, invitation, user.id);
    closeInvitation(db, invitation.id, "accepted", stamp);
    db.prepare("UPDATE users SET accepted_invite_enterprise_id = ?, updated_at = ? WHERE id = ?").run(
      enterprise.id,
      stamp,
      user.id,
    );
    const seq = services.recordChange(
      "enterprise_members",
      user.id,
      current ? "update" : "create",
      { user_id: user.id, role: roleOf(db, enterprise.id, user.id) },
      { enterpriseId: enterprise.id },
    );
    return { enterprise, seq };
  })();
}

/** The answer shape that tells the page an invitation was accepted. */
export function acceptedAnswer(enterprise: EnterpriseRow) {
  return { invite_accepted: true, invited_enterprise: enterpriseRef(enterprise) };
}

/** The environments an invitation opens, at its level; a place the person already has keeps its role. */
function grantInvitedEnvironments(db: Db, invitation: InvitationRow, userId: number): void {
  const ids = invitedEnvironmentIds(db, invitation.id);
  const grant = db.prepare("INSERT OR IGNORE INTO environment_members (environment_id, user_id, role_environment) VALUES (?, ?, ?)");
  for (const id of ids) grant.run(id, userId, invitation.environment_role ?? "edit");
}

export function invitedEnvironmentIds(db: Db, invitationId: number): number[] {
  return db.prepare("SELECT environment_id FROM invitation_environments WHERE invitation_id = ?").pluck().all(invitationId) as number[];
}

/** Replaces the environments an invitation opens and their level. */
export function setInvitedEnvironments(db: Db, invitationId: number, environmentIds: number[], level: EnvironmentRole | null): void {
  db.prepare("DELETE FROM invitation_environments WHERE invitation_id = ?").run(invitationId);
  const add = db.prepare("INSERT OR IGNORE INTO invitation_environments (invitation_id, environment_id) VALUES (?, ?)");
  for (const id of environmentIds) add.run(invitationId, id);
  db.prepare("UPDATE invitations SET environment_role = ? WHERE id = ?").run(level, invitationId);
}

export interface CompanyInvitation extends InvitationRow {
  sender_name: string | null;
}

/** The company's invitations, newest first, with who sent them. */
export function invitationsOfCompany(db: Db, enterpriseId: number): CompanyInvitation[] {
  return db
    .prepare(
      `SELECT i.*, u.name AS sender_name FROM invitations i LEFT JOIN users u ON u.id = i.invited_by
       WHERE i.enterprise_id = ? ORDER BY i.id DESC`,
    )
    .all(enterpriseId) as CompanyInvitation[];
}

export function invitedEnvironmentNames(db: Db, invitationId: number): { id: number; name: string }[] {
  return db
    .prepare(
      `SELECT e.id, e.name FROM invitation_environments ie JOIN environments e ON e.id = ie.environment_id
       WHERE ie.invitation_id = ? AND e.deleted_at IS NULL ORDER BY e.name`,
    )
    .all(invitationId) as { id: number; name: string }[];
}

export function revokeInvitation(db: Db, id: number, stamp: string): void {
  db.prepare("UPDATE invitations SET status = 'revoked', responded_at = ? WHERE id = ?").run(stamp, id);
}

export function extendInvitation(db: Db, id: number, expiresAt: string): void {
  db.prepare("UPDATE invitations SET expires_at = ? WHERE id = ?").run(expiresAt, id);
}
