import type { Db } from "../db/database.js";

export type ChatKind = "direct" | "channel" | "environment" | "enterprise" | "connect";
export type ChatRole = "owner" | "admin" | "member";
export type NotificationLevel = "all" | "mentions" | "none";

export interface ChatRow {
  id: number;
  enterprise_id: number;
  kind: ChatKind;
  name: string;
  description: string | null;
  color: string | null;
  photo: string | null;
  environment_id: number | null;
  visibility: "public" | "private";
  only_admins_can_post: number;
  is_blocked: number;
  direct_key: string | null;
  /** Set on a connection's chats: reached from both companies while it lasts. */
  connection_id: number | null;
  created_by: number | null;
  created_at: string;
  updated_at: string;
}

export interface ChatMemberRow {
  chat_id: number;
  user_id: number;
  role: ChatRole;
  is_favorite: number;
  hidden: number;
  notification_level: NotificationLevel;
  last_read_message_id: number;
  manually_unread: number;
  joined_at: string;
}

/** A member with the profile fields the chat screens draw. */
export interface ChatParticipantRow extends ChatMemberRow {
  name: string;
  email: string;
  color: string | null;
  profile_photo_path: string | null;
  status: string;
}

export function chatById(db: Db, id: number): ChatRow | undefined {
  return db.prepare("SELECT * FROM chats WHERE id = ?").get(id) as ChatRow | undefined;
}

export function chatOfEnvironment(db: Db, environmentId: number): ChatRow | undefined {
  return db.prepare("SELECT * FROM chats WHERE environment_id = ?").get(environmentId) as ChatRow | undefined;
}

export function chatMember(db: Db, chatId: number, userId: number): ChatMemberRow | undefined {
  return db.prepare("SELECT * FROM chat_members WHERE chat_id = ? AND user_id = ?").get(chatId, userId) as ChatMemberRow | undefined;
}

export function chatParticipants(db: Db, chatId: number): ChatParticipantRow[] {
  return db
    .prepare(
      `SELECT m.*, u.name, u.email, u.color, u.profile_photo_path, u.status
         FROM chat_members m JOIN users u ON u.id = m.user_id
        WHERE m.chat_id = ? AND u.deleted_at IS NULL
        ORDER BY m.joined_at, m.user_id`,
    )
    .all(chatId) as ChatParticipantRow[];
}

export function chatMemberIds(db: Db, chatId: number): number[] {
  return db.prepare("SELECT user_id FROM chat_members WHERE chat_id = ?").pluck().all(chatId) as number[];
}

/** The company's chats the user belongs to, with the user's own membership row. */
export function chatsOfUser(db: Db, enterpriseId: number, userId: number): (ChatRow & { member: ChatMemberRow })[] {
  const rows = db
    .prepare(
      `SELECT c.*, m.role AS m_role, m.is_favorite AS m_is_favorite, m.hidden AS m_hidden,
              m.notification_level AS m_notification_level, m.last_read_message_id AS m_last_read,
              m.manually_unread AS m_manually_unread, m.joined_at AS m_joined_at
         FROM chats c JOIN chat_members m ON m.chat_id = c.id AND m.user_id = ?
        WHERE c.enterprise_id = ?
           OR (c.kind = 'direct' AND c.connection_id IN (SELECT id FROM enterprise_connections WHERE enterprise_a_id = ? OR enterprise_b_id = ?))
        ORDER BY c.id`,
    )
    .all(userId, enterpriseId, enterpriseId, enterpriseId) as Record<string, unknown>[];
  return rows.map((row) => {
    const chat = { ...row } as Record<string, unknown>;
    for (const key of Object.keys(chat)) if (key.startsWith("m_")) delete chat[key];
    return {
      ...(chat as unknown as ChatRow),
      member: {
        chat_id: row.id as number,
        user_id: userId,
        role: row.m_role as ChatRole,
        is_favorite: row.m_is_favorite as number,
        hidden: row.m_hidden as number,
        notification_level: row.m_notification_level as NotificationLevel,
        last_read_message_id: row.m_last_read as number,
        manually_unread: row.m_manually_unread as number,
        joined_at: row.m_joined_at as string,
      },
    };
  });
}

/** Public channels of the company the user has not joined: the directory offers them. */
export function openChannelsWithout(db: Db, enterpriseId: number, userId: number): ChatRow[] {
  return db
    .prepare(
      `SELECT c.* FROM chats c
        WHERE c.enterprise_id = ? AND c.kind IN ('channel', 'enterprise') AND c.visibility = 'public'
          AND NOT EXISTS (SELECT 1 FROM chat_members m WHERE m.chat_id = c.id AND m.user_id = ?)
        ORDER BY c.id`,
    )
    .all(enterpriseId, userId) as ChatRow[];
}

export function directKey(a: number, b: number): string {
  return a < b ? `${a}:${b}` : `${b}:${a}`;
}

export function directChatOf(db: Db, enterpriseId: number, a: number, b: number): ChatRow | undefined {
  return db.prepare("SELECT * FROM chats WHERE enterprise_id = ? AND direct_key = ?").get(enterpriseId, directKey(a, b)) as ChatRow | undefined;
}

export interface NewChat {
  enterpriseId: number;
  kind: ChatKind;
  name: string;
  description?: string | null;
  color?: string | null;
  photo?: string | null;
  environmentId?: number | null;
  visibility?: "public" | "private";
  directKey?: string | null;
  createdBy: number;
  stamp: string;
}

export function insertChat(db: Db, chat: NewChat): number {
  return Number(
    db
      .prepare(
        `INSERT INTO chats (enterprise_id, kind, name, description, color, photo, environment_id, visibility, direct_key, created_by, created_at, updated_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
      )
      .run(
        chat.enterpriseId,
        chat.kind,
        chat.name,
        chat.description ?? null,
        chat.color ?? null,
        chat.photo ?? null,
        chat.environmentId ?? null,
        chat.visibility ?? "public",
        chat.directKey ?? null,
        chat.createdBy,
        chat.stamp,
        chat.stamp,
      ).lastInsertRowid,
  );
}

/** Adds a member (nothing when already one); answers whether the row is new. */
export function addChatMember(db: Db, chatId: number, userId: number, role: ChatRole, stamp: string): boolean {
  // Joining starts at the newest message: history before it is not unread.
  const newest = (db.prepare("SELECT MAX(id) FROM chat_messages WHERE chat_id = ?").pluck().get(chatId) as number | null) ?? 0;
  const result = db
    .prepare(
      "INSERT OR IGNORE INTO chat_members (chat_id, user_id, role, last_read_message_id, joined_at) VALUES (?, ?, ?, ?, ?)",
    )
    .run(chatId, userId, role, newest, stamp);
  return result.changes > 0;
}

export function removeChatMember(db: Db, chatId: number, userId: number): void {
  db.prepare("DELETE FROM chat_members WHERE chat_id = ? AND user_id = ?").run(chatId, userId);
}

export function setChatMemberRole(db: Db, chatId: number, userId: number, role: ChatRole): void {
  db.prepare("UPDATE chat_members SET role = ? WHERE chat_id = ? AND user_id = ?").run(role, chatId, userId);
}

export function setChatFavorite(db: Db, chatId: number, userId: number, favorite: boolean): void {
  db.prepare("UPDATE chat_members SET is_favorite = ? WHERE chat_id = ? AND user_id = ?").run(favorite ? 1 : 0, chatId, userId);
}

export function setChatHidden(db: Db, chatId: number, userId: number, hidden: boolean): void {
  db.prepare("UPDATE chat_members SET hidden = ? WHERE chat_id = ? AND user_id = ?").run(hidden ? 1 : 0, chatId, userId);
}

export function setReadUpTo(db: Db, chatId: number, userId: number, messageId: number, manuallyUnread: boolean): void {
  db.prepare("UPDATE chat_members SET last_read_message_id = ?, manually_unread = ? WHERE chat_id = ? AND user_id = ?").run(
    messageId,
    manuallyUnread ? 1 : 0,
    chatId,
    userId,
  );
}

export function updateChatRow(
  db: Db,
  chatId: number,
  patch: Partial<Pick<ChatRow, "name" | "description" | "visibility" | "only_admins_can_post">>,
  stamp: string,
): void {
  const current = chatById(db, chatId);
  if (!current) return;
  const next = { ...current, ...patch };
  db.prepare("UPDATE chats SET name = ?, description = ?, visibility = ?, only_admins_can_post = ?, updated_at = ? WHERE id = ?").run(
    next.name,
    next.description,
    next.visibility,
    next.only_admins_can_post,
    stamp,
    chatId,
  );
}

export function deleteChat(db: Db, chatId: number): void {
  db.prepare("DELETE FROM chats WHERE id = ?").run(chatId);
}

/** The person's stored list style in a company (JSON), or null when none was saved. */
export function chatListStyleOf(db: Db, enterpriseId: number, userId: number): unknown {
  const row = db.prepare("SELECT style FROM chat_list_styles WHERE enterprise_id = ? AND user_id = ?").get(enterpriseId, userId) as { style: string } | undefined;
  return row ? (JSON.parse(row.style) as unknown) : null;
}

export function saveChatListStyle(db: Db, enterpriseId: number, userId: number, style: unknown, stamp: string): void {
  db.prepare(
    `INSERT INTO chat_list_styles (user_id, enterprise_id, style, updated_at) VALUES (?, ?, ?, ?)
     ON CONFLICT (user_id, enterprise_id) DO UPDATE SET style = excluded.style, updated_at = excluded.updated_at`,
  ).run(userId, enterpriseId, JSON.stringify(style), stamp);
}


/** Unread messages of others across the user's chats of a company, muted chats left out. */
export function unreadChatMessages(db: Db, enterpriseId: number, userId: number): number {
  return db
    .prepare(
      `SELECT COUNT(*) FROM chat_messages msg
         JOIN chat_members m ON m.chat_id = msg.chat_id AND m.user_id = ?
         JOIN chats c ON c.id = msg.chat_id
        WHERE c.enterprise_id = ? AND m.notification_level <> 'none'
          AND msg.id > m.last_read_message_id AND msg.deleted_at IS NULL AND (msg.user_id IS NULL OR msg.user_id <> ?)`,
    )
    .pluck()
    .get(userId, enterpriseId, userId) as number;
}
