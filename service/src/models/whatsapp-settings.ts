import type { Db } from "../db/database.js";
import { phoneDigits, type WpNumberRow, type WpStandardMessageRow } from "./whatsapp.js";

export interface NumberChanges {
  name: string;
  phone_number: string;
  environment_id: number;
  default_pipeline_id: number | null;
  send_attendant_name: boolean;
}

export function updateNumber(db: Db, id: number, changes: NumberChanges): void {
  db.prepare("UPDATE wp_numbers SET name = ?, phone_number = ?, environment_id = ?, default_pipeline_id = ?, send_attendant_name = ? WHERE id = ?").run(
    changes.name,
    phoneDigits(changes.phone_number),
    changes.environment_id,
    changes.default_pipeline_id,
    changes.send_attendant_name ? 1 : 0,
    id,
  );
}

/** The phone is learned when the number is paired. */
export function pairNumber(db: Db, id: number, phone: string): void {
  db.prepare("UPDATE wp_numbers SET status = 'connected', phone_number = ? WHERE id = ?").run(phoneDigits(phone), id);
}

export function deleteNumber(db: Db, id: number): void {
  db.prepare("DELETE FROM wp_numbers WHERE id = ?").run(id);
}

export const numberOfEnvironmentIn = (db: Db, environmentId: number): WpNumberRow | undefined =>
  db.prepare("SELECT * FROM wp_numbers WHERE environment_id = ?").get(environmentId) as WpNumberRow | undefined;

export function standardMessageById(db: Db, id: number): WpStandardMessageRow | undefined {
  return db.prepare("SELECT * FROM wp_standard_messages WHERE id = ?").get(id) as WpStandardMessageRow | undefined;
}

export function updateStandardMessage(db: Db, id: number, changes: { title: string; content: string; attachments?: unknown[] }): void {
  if (changes.attachments === undefined) {
    db.prepare("UPDATE wp_standard_messages SET title = ?, content = ? WHERE id = ?").run(changes.title, changes.content, id);
  } else {
    db.prepare("UPDATE wp_standard_messages SET title = ?, content = ?, attachments = ? WHERE id = ?").run(
      changes.title,
      changes.content,
      JSON.stringify(changes.attachments),
      id,
    );
  }
}

export function deleteStandardMessage(db: Db, id: number): void {
  db.prepare("DELETE FROM wp_standard_messages WHERE id = ?").run(id);
}

export interface WpAutomationRow {
  type: string;
  enabled: number;
  config: string;
}

export function automationsOf(db: Db, numberId: number): WpAutomationRow[] {
  return db.prepare("SELECT type, enabled, config FROM wp_automations WHERE wp_number_id = ? ORDER BY rowid").all(numberId) as WpAutomationRow[];
}

export function saveAutomation(db: Db, numberId: number, type: string, enabled: boolean, config: unknown, at: string): void {
  db.prepare(
    `INSERT INTO wp_automations (wp_number_id, type, enabled, config, updated_at) VALUES (?, ?, ?, ?, ?)
     ON CONFLICT (wp_number_id, type) DO UPDATE SET enabled = excluded.enabled, config = excluded.config, updated_at = excluded.updated_at`,
  ).run(numberId, type, enabled ? 1 : 0, JSON.stringify(config), at);
}

/** A lead of a number: the contact with its card, column and the time of its last message. */
export interface WpLeadRow {
  contact_id: string;
  name: string;
  phone: string;
  created_at: string;
  card_id: number | null;
  environment_id: number;
  enterprise_id: number;
  last_message_at: string | null;
  card_uuid: string | null;
  card_title: string | null;
  card_created_at: string | null;
  card_deleted_at: string | null;
  date_conclusion: string | null;
  progress: string | null;
  pipeline_id: number | null;
  pipeline_name: string | null;
  pipeline_color: string | null;
}

export function leadsOf(db: Db, numberId: number): WpLeadRow[] {
  return db
    .prepare(
      `SELECT w.id AS contact_id, w.name, w.phone, w.created_at, w.card_id, n.environment_id, n.enterprise_id,
              (SELECT MAX(m.created_at) FROM wp_messages m JOIN wp_conversations v ON v.id = m.conversation_id WHERE v.contact_id = w.id) AS last_message_at,
              c.uuid AS card_uuid, c.title AS card_title, c.created_at AS card_created_at, c.deleted_at AS card_deleted_at,
              c.date_conclusion, c.progress, p.id AS pipeline_id, p.name AS pipeline_name, p.color AS pipeline_color
         FROM wp_contacts w
         JOIN wp_numbers n ON n.id = w.wp_number_id
         LEFT JOIN cards c ON c.id = w.card_id
         LEFT JOIN card_pivots cp ON cp.card_id = c.id AND cp.environment_id = n.environment_id
         LEFT JOIN pipelines p ON p.id = cp.pipeline_id
        WHERE w.wp_number_id = ?
        GROUP BY w.id
        ORDER BY last_message_at DESC, w.id`,
    )
    .all(numberId) as WpLeadRow[];
}

export function responsiblesOfCards(db: Db, cardIds: number[]): Map<number, Array<{ id: number; name: string; profile_photo_path: string | null }>> {
  const byCard = new Map<number, Array<{ id: number; name: string; profile_photo_path: string | null }>>();
  if (cardIds.length === 0) return byCard;
  const rows = db
    .prepare(
      `SELECT r.card_id, u.id, u.name, u.profile_photo_path FROM card_responsables r JOIN users u ON u.id = r.user_id
        WHERE r.card_id IN (SELECT value FROM json_each(?)) ORDER BY u.name`,
    )
    .all(JSON.stringify(cardIds)) as Array<{ card_id: number; id: number; name: string; profile_photo_path: string | null }>;
  for (const { card_id, ...person } of rows) byCard.set(card_id, [...(byCard.get(card_id) ?? []), person]);
  return byCard;
}

/** Conversations of a number begun since a moment, with their first inbound and first answer times. */
export interface WpConversationFacts {
  id: number;
  contact_id: string;
  status: string;
  resolved_at: string | null;
  started_at: string | null;
  first_inbound_at: string | null;
  first_answer_at: string | null;
}

export function conversationFactsOf(db: Db, numberId: number, since: string): WpConversationFacts[] {
  return db
    .prepare(
      `SELECT v.id, v.contact_id, v.status, v.resolved_at,
              (SELECT MIN(m.created_at) FROM wp_messages m WHERE m.conversation_id = v.id) AS started_at,
              (SELECT MIN(m.created_at) FROM wp_messages m WHERE m.conversation_id = v.id AND m.from_me = 0) AS first_inbound_at,
              (SELECT MIN(m.created_at) FROM wp_messages m WHERE m.conversation_id = v.id AND m.from_me = 1
                  AND m.created_at >= (SELECT MIN(i.created_at) FROM wp_messages i WHERE i.conversation_id = v.id AND i.from_me = 0)) AS first_answer_at
         FROM wp_conversations v JOIN wp_contacts w ON w.id = v.contact_id
        WHERE w.wp_number_id = ? AND (SELECT MIN(m.created_at) FROM wp_messages m WHERE m.conversation_id = v.id) >= ?`,
    )
    .all(numberId, since) as WpConversationFacts[];
}

/** Who answered each conversation: the agents of its sent messages. */
export function agentsOfConversations(db: Db, conversationIds: number[]): Array<{ conversation_id: number; user_id: number; name: string }> {
  if (conversationIds.length === 0) return [];
  return db
    .prepare(
      `SELECT DISTINCT m.conversation_id, u.id AS user_id, u.name FROM wp_messages m JOIN users u ON u.id = m.sender_user_id
        WHERE m.from_me = 1 AND m.conversation_id IN (SELECT value FROM json_each(?))`,
    )
    .all(JSON.stringify(conversationIds)) as Array<{ conversation_id: number; user_id: number; name: string }>;
}
