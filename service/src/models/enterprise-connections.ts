import { randomUUID } from "node:crypto";
import type { Db } from "../db/database.js";
import { formatDate } from "../dates.js";
import { addChatMember, insertChat } from "./chats.js";
import type { EnterpriseRow } from "./enterprises.js";
import { normalizeUuid } from "../wire.js";

/** Days a connection invitation can be answered. */
export const CONNECTION_INVITE_DAYS = 7;

export type ConnectionInviteStatus = "pending" | "accepted" | "rejected" | "cancelled";

export interface ConnectionInviteRow {
  id: number;
  uuid: string;
  sender_enterprise_id: number;
  sent_by: number;
  recipient_email: string;
  status: ConnectionInviteStatus;
  registered_user_id: number | null;
  expires_at: string;
  responded_at: string | null;
  created_at: string;
}

export interface ConnectionRow {
  id: number;
  uuid: string;
  enterprise_a_id: number;
  enterprise_b_id: number;
  invite_id: number | null;
  created_at: string;
}

export interface SharedUserRow {
  id: number;
  enterprise_id: number;
  user_id: number;
  name: string;
  email: string;
  color: string | null;
  profile_photo_path: string | null;
}

export function connectionInviteByUuid(db: Db, uuid: string): ConnectionInviteRow | undefined {
  return db.prepare("SELECT * FROM enterprise_connection_invites WHERE uuid = ?").get(normalizeUuid(uuid)) as ConnectionInviteRow | undefined;
}

/** Whether an invitation can still be answered at `now`. */
export const isOpenInvite = (invite: ConnectionInviteRow, now: Date) => invite.status === "pending" && invite.expires_at > formatDate(now);

/** The open invitation of a company to an address, which a second one must not duplicate. */
export function openInviteTo(db: Db, senderId: number, email: string, now: Date): ConnectionInviteRow | undefined {
  return db
    .prepare(
      `SELECT * FROM enterprise_connection_invites
        WHERE sender_enterprise_id = ? AND recipient_email = ? AND status = 'pending' AND expires_at > ?`,
    )
    .get(senderId, email, formatDate(now)) as ConnectionInviteRow | undefined;
}

export function insertConnectionInvite(db: Db, now: Date, i: { senderId: number; sentBy: number; email: string }): ConnectionInviteRow {
  const uuid = randomUUID();
  const expires = formatDate(new Date(now.getTime() + CONNECTION_INVITE_DAYS * 86400_000));
  db.prepare(
    `INSERT INTO enterprise_connection_invites (uuid, sender_enterprise_id, sent_by, recipient_email, status, expires_at, created_at)
     VALUES (?, ?, ?, ?, 'pending', ?, ?)`,
  ).run(uuid, i.senderId, i.sentBy, i.email, expires, formatDate(now));
  return connectionInviteByUuid(db, uuid) as ConnectionInviteRow;
}

export function closeConnectionInvite(db: Db, id: number, status: Exclude<ConnectionInviteStatus, "pending">, stamp: string): void {
  db.prepare("UPDATE enterprise_connection_invites SET status = ?, responded_at = ? WHERE id = ?").run(status, stamp, id);
}

/** Marks the account that signed up through the invitation, whose first company will accept it. */
export function reserveInviteFor(db: Db, inviteId: number, userId: number): void {
  db.prepare("UPDATE enterprise_connection_invites SET registered_user_id = ? WHERE id = ?").run(userId, inviteId);
}

/** The newest open invitation reserved for an account at sign-up. */
export function reservedInviteOf(db: Db, userId: number, now: Date): ConnectionInviteRow | undefined {
  return db
    .prepare(
      `SELECT * FROM enterprise_connection_invites
        WHERE registered_user_id = ? AND status = 'pending' AND expires_at > ? ORDER BY id DESC LIMIT 1`,
    )
    .get(userId, formatDate(now)) as ConnectionInviteRow | undefined;
}

/** The invitations a company sent, newest first, with the sender's name. */
export function sentInvitesOf(db: Db, enterpriseId: number): (ConnectionInviteRow & { sender_name: string })[] {
  return db
    .prepare(
      `SELECT i.*, u.name AS sender_name FROM enterprise_connection_invites i JOIN users u ON u.id = i.sent_by
        WHERE i.sender_enterprise_id = ? ORDER BY i.id DESC`,
    )
    .all(enterpriseId) as (ConnectionInviteRow & { sender_name: string })[];
}

/** Open invitations to an address from companies that still exist, oldest first. */
export function openInvitesTo(db: Db, email: string, now: Date): (ConnectionInviteRow & { sender_name: string })[] {
  return db
    .prepare(
      `SELECT i.*, u.name AS sender_name FROM enterprise_connection_invites i
         JOIN users u ON u.id = i.sent_by JOIN enterprises e ON e.id = i.sender_enterprise_id
        WHERE i.recipient_email = ? AND i.status = 'pending' AND i.expires_at > ? AND e.deleted_at IS NULL ORDER BY i.id`,
    )
    .all(email.toLowerCase(), formatDate(now)) as (ConnectionInviteRow & { sender_name: string })[];
}

export function connectionByUuid(db: Db, uuid: string): ConnectionRow | undefined {
  return db.prepare("SELECT * FROM enterprise_connections WHERE uuid = ?").get(normalizeUuid(uuid)) as ConnectionRow | undefined;
}

export function connectionBetween(db: Db, a: number, b: number): ConnectionRow | undefined {
  return db
    .prepare(
      `SELECT * FROM enterprise_connections
        WHERE (enterprise_a_id = ? AND enterprise_b_id = ?) OR (enterprise_a_id = ? AND enterprise_b_id = ?)`,
    )
    .get(a, b, b, a) as ConnectionRow | undefined;
}

export const involves = (connection: ConnectionRow, enterpriseId: number) =>
  connection.enterprise_a_id === enterpriseId || connection.enterprise_b_id === enterpriseId;

export const partnerIdOf = (connection: ConnectionRow, enterpriseId: number) =>
  connection.enterprise_a_id === enterpriseId ? connection.enterprise_b_id : connection.enterprise_a_id;

/** A company's connections with live partners, oldest first. */
export function connectionsOf(db: Db, enterpriseId: number): ConnectionRow[] {
  return db
    .prepare(
      `SELECT c.* FROM enterprise_connections c
         JOIN enterprises a ON a.id = c.enterprise_a_id JOIN enterprises b ON b.id = c.enterprise_b_id
        WHERE (c.enterprise_a_id = ? OR c.enterprise_b_id = ?) AND a.deleted_at IS NULL AND b.deleted_at IS NULL
        ORDER BY c.id`,
    )
    .all(enterpriseId, enterpriseId) as ConnectionRow[];
}

export function insertConnection(db: Db, stamp: string, c: { inviterId: number; accepterId: number; inviteId: number | null; uuid?: string }): ConnectionRow {
  const uuid = c.uuid ?? randomUUID();
  db.prepare("INSERT INTO enterprise_connections (uuid, enterprise_a_id, enterprise_b_id, invite_id, created_at) VALUES (?, ?, ?, ?, ?)").run(
    uuid,
    c.inviterId,
    c.accepterId,
    c.inviteId,
    stamp,
  );
  return connectionByUuid(db, uuid) as ConnectionRow;
}

/** Ends a connection: its shares and its chats go with it. */
export function deleteConnection(db: Db, connectionId: number): void {
  db.prepare("DELETE FROM chats WHERE connection_id = ?").run(connectionId);
  db.prepare("DELETE FROM enterprise_connections WHERE id = ?").run(connectionId);
}

/** The members shared through a connection by either side, in the order they were shared; deleted accounts left out. */
export function sharedUsersOf(db: Db, connectionId: number): SharedUserRow[] {
  return db
    .prepare(
      `SELECT s.id, s.enterprise_id, s.user_id, u.name, u.email, u.color, u.profile_photo_path
         FROM enterprise_connection_users s JOIN users u ON u.id = s.user_id
        WHERE s.connection_id = ? AND u.deleted_at IS NULL ORDER BY s.id`,
    )
    .all(connectionId) as SharedUserRow[];
}

export function shareCounts(db: Db, connection: ConnectionRow, enterpriseId: number): { by_us: number; by_them: number } {
  const rows = sharedUsersOf(db, connection.id);
  const byUs = rows.filter((r) => r.enterprise_id === enterpriseId).length;
  return { by_us: byUs, by_them: rows.length - byUs };
}

/** Shares a member; answers false when they were shared by this company already. */
export function shareUser(db: Db, connectionId: number, enterpriseId: number, userId: number, stamp: string): boolean {
  return (
    db
      .prepare("INSERT OR IGNORE INTO enterprise_connection_users (connection_id, enterprise_id, user_id, created_at) VALUES (?, ?, ?, ?)")
      .run(connectionId, enterpriseId, userId, stamp).changes > 0
  );
}

/** Takes back one of the company's own shares; answers the person, or undefined when it is not the company's share. */
export function removeShare(db: Db, connectionId: number, enterpriseId: number, shareId: number): number | undefined {
  const userId = db
    .prepare("SELECT user_id FROM enterprise_connection_users WHERE id = ? AND connection_id = ? AND enterprise_id = ?")
    .pluck()
    .get(shareId, connectionId, enterpriseId) as number | undefined;
  if (userId === undefined) return undefined;
  db.prepare("DELETE FROM enterprise_connection_users WHERE id = ?").run(shareId);
  return userId;
}

/** The companies a user owns that may accept an invitation of `senderId`: every owned live company but the sender. */
export function acceptingCompaniesOf(db: Db, userId: number, senderId: number): EnterpriseRow[] {
  return db
    .prepare(
      `SELECT e.* FROM enterprise_members m JOIN enterprises e ON e.id = m.enterprise_id
        WHERE m.user_id = ? AND m.role = 'owner' AND e.deleted_at IS NULL AND e.id <> ? ORDER BY m.id`,
    )
    .all(userId, senderId) as EnterpriseRow[];
}

/**
 * The chat a new connection opens: kept by the accepting company, with the
 * person who accepted and the person who invited.
 */
export function openConnectionChat(
  db: Db,
  stamp: string,
  c: { connectionId: number; accepter: EnterpriseRow; inviter: EnterpriseRow; accepterUserId: number; inviterUserId: number },
): number {
  const chatId = insertChat(db, {
    enterpriseId: c.accepter.id,
    kind: "connect",
    name: c.inviter.name,
    color: c.inviter.color,
    photo: c.inviter.photo,
    visibility: "private",
    createdBy: c.accepterUserId,
    stamp,
  });
  db.prepare("UPDATE chats SET connection_id = ? WHERE id = ?").run(c.connectionId, chatId);
  addChatMember(db, chatId, c.accepterUserId, "owner", stamp);
  addChatMember(db, chatId, c.inviterUserId, "member", stamp);
  return chatId;
}
