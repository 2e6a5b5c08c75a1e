import type { Db } from "../db/database.js";
import { membershipOf } from "./enterprises.js";
import { directKey, type ChatRow } from "./chats.js";

/**
 * Direct chats with a partner company's person: kept by the company that
 * opened them, tied to the connection, and reached from both companies while
 * the connection lasts (ending it deletes them).
 */
interface ConnectionSides {
  enterprise_a_id: number;
  enterprise_b_id: number;
}

function sidesOf(db: Db, chat: ChatRow): ConnectionSides | undefined {
  if (chat.kind !== "direct" || chat.connection_id === null) return undefined;
  return db.prepare("SELECT enterprise_a_id, enterprise_b_id FROM enterprise_connections WHERE id = ?").get(chat.connection_id) as ConnectionSides | undefined;
}

/** Whether the chat is reached from this company: its own, or a partner direct chat of one of its connections. */
export function chatReachableIn(db: Db, chat: ChatRow, enterpriseId: number): boolean {
  if (chat.enterprise_id === enterpriseId) return true;
  const sides = sidesOf(db, chat);
  return sides !== undefined && (sides.enterprise_a_id === enterpriseId || sides.enterprise_b_id === enterpriseId);
}

/** The company under which a member sees the chat: the chat's own when they belong to it, else their side of the connection. */
export function companyOfChatFor(db: Db, chat: ChatRow, userId: number): number {
  if (membershipOf(db, chat.enterprise_id, userId)) return chat.enterprise_id;
  const sides = sidesOf(db, chat);
  if (!sides) return chat.enterprise_id;
  const partner = sides.enterprise_a_id === chat.enterprise_id ? sides.enterprise_b_id : sides.enterprise_a_id;
  return membershipOf(db, partner, userId) ? partner : chat.enterprise_id;
}

/**
 * The connection through which a member of `enterpriseId` may write to a
 * person of a partner company: one of its connections where the partner shared
 * that person. Undefined when there is none.
 */
export function sharingConnectionFor(db: Db, enterpriseId: number, personId: number): { connection_id: number; partner_id: number } | undefined {
  return db
    .prepare(
      `SELECT s.connection_id, s.enterprise_id AS partner_id
         FROM enterprise_connection_users s
         JOIN enterprise_connections c ON c.id = s.connection_id
         JOIN enterprises e ON e.id = s.enterprise_id AND e.deleted_at IS NULL
         JOIN enterprise_members m ON m.enterprise_id = s.enterprise_id AND m.user_id = s.user_id
        WHERE s.user_id = ? AND s.enterprise_id <> ?
          AND ((c.enterprise_a_id = ? AND c.enterprise_b_id = s.enterprise_id) OR (c.enterprise_b_id = ? AND c.enterprise_a_id = s.enterprise_id))
        ORDER BY c.id LIMIT 1`,
    )
    .get(personId, enterpriseId, enterpriseId, enterpriseId) as { connection_id: number; partner_id: number } | undefined;
}

/** The direct chat of two people through a connection, whichever side opened it. */
export function partnerDirectChatOf(db: Db, connectionId: number, a: number, b: number): ChatRow | undefined {
  return db.prepare("SELECT * FROM chats WHERE kind = 'direct' AND connection_id = ? AND direct_key = ?").get(connectionId, directKey(a, b)) as ChatRow | undefined;
}

export function tieToConnection(db: Db, chatId: number, connectionId: number): void {
  db.prepare("UPDATE chats SET connection_id = ? WHERE id = ?").run(connectionId, chatId);
}

/** For a partner direct chat, the other person's company as the viewer sees it; undefined for any other chat. */
export function partnerCompanyFor(db: Db, chat: ChatRow, viewerId: number): { id: number; uuid: string; name: string; photo: string | null; color: string | null } | undefined {
  const sides = sidesOf(db, chat);
  if (!sides) return undefined;
  const own = companyOfChatFor(db, chat, viewerId);
  const other = sides.enterprise_a_id === own ? sides.enterprise_b_id : sides.enterprise_a_id;
  return db.prepare("SELECT id, uuid, name, photo, color FROM enterprises WHERE id = ?").get(other) as { id: number; uuid: string; name: string; photo: string | null; color: string | null } | undefined;
}
