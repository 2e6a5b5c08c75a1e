import type { Db } from "../db/database.js";

export type InboxStatus = "inbox" | "archived";

export interface NotificationRow {
  id: number;
  user_id: number;
  enterprise_id: number | null;
  notification_type: string;
  card_id: number | null;
  environment_id: number | null;
  chat_id: number | null;
  is_invite: number;
  context: string;
  verified: number;
  archived: number;
  created_at: string;
  updated_at: string;
}

export interface NewNotification {
  userId: number;
  enterpriseId: number | null;
  type: string;
  cardId?: number | null;
  environmentId?: number | null;
  chatId?: number | null;
  isInvite?: boolean;
  context: Record<string, unknown>;
  verified?: boolean;
  archived?: boolean;
}

export function insertNotification(db: Db, n: NewNotification, stamp: string): number {
  return Number(
    db
      .prepare(
        `INSERT INTO notifications (user_id, enterprise_id, notification_type, card_id, environment_id, chat_id, is_invite, context, verified, archived, created_at, updated_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
      )
      .run(
        n.userId,
        n.enterpriseId,
        n.type,
        n.cardId ?? null,
        n.environmentId ?? null,
        n.chatId ?? null,
        n.isInvite ? 1 : 0,
        JSON.stringify(n.context),
        n.verified ? 1 : 0,
        n.archived ? 1 : 0,
        stamp,
        stamp,
      ).lastInsertRowid,
  );
}

/** The card and environment a record points to, as the inbox links them. */
export function notificationTargets(db: Db, row: NotificationRow) {
  const card = row.card_id === null ? undefined : (db.prepare("SELECT id, uuid, title FROM cards WHERE id = ?").get(row.card_id) as { id: number; uuid: string; title: string } | undefined);
  const environment =
    row.environment_id === null ? undefined : (db.prepare("SELECT uuid FROM environments WHERE id = ?").get(row.environment_id) as { uuid: string } | undefined);
  return { card, environment };
}

export function notificationById(db: Db, id: number): NotificationRow | undefined {
  return db.prepare("SELECT * FROM notifications WHERE id = ?").get(id) as NotificationRow | undefined;
}

/** Filters of a person's list: the archive or the inbox (or both), optionally one company. */
interface Scope {
  userId: number;
  status?: InboxStatus;
  enterpriseId?: number;
}

function where(scope: Scope): { sql: string; args: unknown[] } {
  const parts = ["user_id = ?"];
  const args: unknown[] = [scope.userId];
  if (scope.status) parts.push(`archived = ${scope.status === "archived" ? 1 : 0}`);
  if (scope.enterpriseId !== undefined) {
    parts.push("enterprise_id = ?");
    args.push(scope.enterpriseId);
  }
  return { sql: parts.join(" AND "), args };
}

/** One numbered page, newest first. */
export function pageOfNotifications(db: Db, scope: Scope, page: number, perPage: number) {
  const { sql, args } = where(scope);
  const total = db.prepare(`SELECT COUNT(*) FROM notifications WHERE ${sql}`).pluck().get(...args) as number;
  const rows = db
    .prepare(`SELECT * FROM notifications WHERE ${sql} ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?`)
    .all(...args, perPage, (page - 1) * perPage) as NotificationRow[];
  return { rows, total, lastPage: Math.max(1, Math.ceil(total / perPage)) };
}

export function setNotificationFlag(db: Db, id: number, column: "verified" | "archived", value: boolean, stamp: string): void {
  db.prepare(`UPDATE notifications SET ${column} = ?, updated_at = ? WHERE id = ?`).run(value ? 1 : 0, stamp, id);
}

/** Sets a flag on every row of the scope that lacks it; answers how many changed. */
export function setNotificationFlagAll(db: Db, scope: Scope, column: "verified" | "archived", value: boolean, stamp: string): number {
  const { sql, args } = where(scope);
  return db.prepare(`UPDATE notifications SET ${column} = ?, updated_at = ? WHERE ${sql} AND ${column} = ?`).run(value ? 1 : 0, stamp, ...args, value ? 0 : 1)
    .changes;
}

export function notificationSettingsOf(db: Db, userId: number): Record<string, unknown> {
  const text = db.prepare("SELECT settings FROM notification_preferences WHERE user_id = ?").pluck().get(userId) as string | undefined;
  if (!text) return {};
  const parsed = JSON.parse(text) as unknown;
  return parsed && typeof parsed === "object" && !Array.isArray(parsed) ? (parsed as Record<string, unknown>) : {};
}

export function saveNotificationSettings(db: Db, userId: number, settings: Record<string, unknown>, stamp: string): void {
  db.prepare(
    `INSERT INTO notification_preferences (user_id, settings, updated_at) VALUES (?, ?, ?)
     ON CONFLICT(user_id) DO UPDATE SET settings = excluded.settings, updated_at = excluded.updated_at`,
  ).run(userId, JSON.stringify(settings), stamp);
}

export function snoozeReminder(db: Db, userId: number, until: string, stamp: string): void {
  db.prepare(
    `INSERT INTO notification_preferences (user_id, reminder_snoozed_until, updated_at) VALUES (?, ?, ?)
     ON CONFLICT(user_id) DO UPDATE SET reminder_snoozed_until = excluded.reminder_snoozed_until, updated_at = excluded.updated_at`,
  ).run(userId, until, stamp);
}

export interface ChannelLevelRow {
  id: number;
  kind: string;
  name: string;
  photo: string | null;
  color: string | null;
  notification_level: string;
  /** For a direct chat: the other person's name. */
  other_name: string | null;
}

/** The user's chats of the company with their notification level, a page at a time. */
export function channelLevelsOf(db: Db, enterpriseId: number, userId: number, page: number, perPage: number) {
  const total = db
    .prepare("SELECT COUNT(*) FROM chats c JOIN chat_members m ON m.chat_id = c.id AND m.user_id = ? WHERE c.enterprise_id = ?")
    .pluck()
    .get(userId, enterpriseId) as number;
  const rows = db
    .prepare(
      `SELECT c.id, c.kind, c.name, c.photo, c.color, m.notification_level,
              (SELECT u.name FROM chat_members o JOIN users u ON u.id = o.user_id WHERE o.chat_id = c.id AND o.user_id <> ? LIMIT 1) AS other_name
         FROM chats c JOIN chat_members m ON m.chat_id = c.id AND m.user_id = ?
        WHERE c.enterprise_id = ? ORDER BY c.id LIMIT ? OFFSET ?`,
    )
    .all(userId, userId, enterpriseId, perPage, (page - 1) * perPage) as ChannelLevelRow[];
  return { rows, total, lastPage: Math.max(1, Math.ceil(total / perPage)) };
}

export function setChatLevel(db: Db, chatId: number, userId: number, level: string): void {
  db.prepare("UPDATE chat_members SET notification_level = ? WHERE chat_id = ? AND user_id = ?").run(level, chatId, userId);
}

/** Records this connection's report; answers the person's status over all their live connections. */
export function reportConnection(db: Db, userId: number, connectionId: string, device: string, state: "active" | "idle", stamp: string): void {
  db.prepare(
    `INSERT INTO presence_connections (connection_id, user_id, device, state, seen_at) VALUES (?, ?, ?, ?, ?)
     ON CONFLICT(user_id, connection_id) DO UPDATE SET device = excluded.device, state = excluded.state, seen_at = excluded.seen_at`,
  ).run(connectionId, userId, device, state, stamp);
}

export function dropConnection(db: Db, userId: number, connectionId: string): void {
  db.prepare("DELETE FROM presence_connections WHERE user_id = ? AND connection_id = ?").run(userId, connectionId);
}

/** Connections not heard from since `staleBefore` are gone. */
export function dropStaleConnections(db: Db, userId: number, staleBefore: string): void {
  db.prepare("DELETE FROM presence_connections WHERE user_id = ? AND seen_at < ?").run(userId, staleBefore);
}

export function connectionStates(db: Db, userId: number): { connection_id: string; device: string; state: string }[] {
  return db.prepare("SELECT connection_id, device, state FROM presence_connections WHERE user_id = ? ORDER BY connection_id").all(userId) as {
    connection_id: string;
    device: string;
    state: string;
  }[];
}

export function setPresence(db: Db, userId: number, status: string, awayType: string | null): void {
  db.prepare("UPDATE users SET status = ?, away_type = ? WHERE id = ?").run(status, awayType, userId);
}

export function setDnd(db: Db, userId: number, dnd: boolean): void {
  db.prepare("UPDATE users SET dnd = ? WHERE id = ?").run(dnd ? 1 : 0, userId);
}
