import { randomUUID } from "node:crypto";
import type { Db } from "../db/database.js";

export interface WpNumberRow {
  id: number;
  enterprise_id: number;
  environment_id: number;
  name: string;
  phone_number: string;
  status: string;
  provider: string;
  send_attendant_name: number;
  default_pipeline_id: number | null;
}

export interface WpConversationRow {
  id: number;
  contact_id: string;
  status: string;
  is_current: number;
  unread_count: number;
  last_message_at: string | null;
  resolved_at: string | null;
  wp_number_id: number;
  environment_id: number;
  enterprise_id: number;
  card_id: number | null;
}

export interface WpMessageRow {
  id: string;
  conversation_id: number;
  from_me: number;
  type: string;
  content: string;
  status: string;
  error_code: string | null;
  error_message: string | null;
  quoted_message_id: string | null;
  created_at: string;
  client_message_id: string | null;
  media_path: string | null;
  file_name: string | null;
  edited_at: string | null;
  reaction_me: string | null;
  reaction_contact: string | null;
  sender_user_id: number | null;
}

const RANK: Record<string, number> = { pending: 0, sent: 1, delivered: 2, read: 3 };

/** Receipts of the provider arrive out of order: a state only moves forward, and a failure always applies. */
export function advancesStatus(current: string, next: string): boolean {
  if (current === next) return false;
  if (next === "failed") return true;
  return (RANK[next] ?? -1) > (RANK[current] ?? -1);
}

/** Digits only, so a phone reaches the database in one form whatever the spelling. */
export const phoneDigits = (phone: string) => phone.replace(/\D+/g, "");

export function numbersOf(db: Db, enterpriseId: number): WpNumberRow[] {
  return db.prepare("SELECT * FROM wp_numbers WHERE enterprise_id = ? ORDER BY id").all(enterpriseId) as WpNumberRow[];
}

export function numberById(db: Db, id: number): WpNumberRow | undefined {
  return db.prepare("SELECT * FROM wp_numbers WHERE id = ?").get(id) as WpNumberRow | undefined;
}

export function insertNumber(db: Db, row: Omit<WpNumberRow, "id">, createdAt: string): number {
  return Number(
    db
      .prepare(
        `INSERT INTO wp_numbers (enterprise_id, environment_id, name, phone_number, status, provider, send_attendant_name, default_pipeline_id, created_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)`,
      )
      .run(row.enterprise_id, row.environment_id, row.name, phoneDigits(row.phone_number), row.status, row.provider, row.send_attendant_name, row.default_pipeline_id, createdAt)
      .lastInsertRowid,
  );
}

export function insertContact(db: Db, numberId: number, name: string, phone: string, cardId: number | null, createdAt: string): string {
  const id = `ct_${randomUUID().replace(/-/g, "").slice(0, 16)}`;
  db.prepare("INSERT INTO wp_contacts (id, wp_number_id, name, phone, card_id, created_at) VALUES (?, ?, ?, ?, ?, ?)").run(
    id,
    numberId,
    name,
    phoneDigits(phone),
    cardId,
    createdAt,
  );
  return id;
}

export function insertConversation(db: Db, contactId: string, status = "open"): number {
  return Number(db.prepare("INSERT INTO wp_conversations (contact_id, status) VALUES (?, ?)").run(contactId, status).lastInsertRowid);
}

const CONVERSATION = `
  SELECT v.*, c.wp_number_id, c.card_id, n.environment_id, n.enterprise_id
    FROM wp_conversations v JOIN wp_contacts c ON c.id = v.contact_id JOIN wp_numbers n ON n.id = c.wp_number_id`;

export function conversationById(db: Db, id: number): WpConversationRow | undefined {
  return db.prepare(`${CONVERSATION} WHERE v.id = ?`).get(id) as WpConversationRow | undefined;
}

export function currentConversationOf(db: Db, contactId: string): WpConversationRow | undefined {
  return db.prepare(`${CONVERSATION} WHERE v.contact_id = ? AND v.is_current = 1`).get(contactId) as WpConversationRow | undefined;
}

export interface WpContactRow {
  id: string;
  wp_number_id: number;
  name: string;
  phone: string;
  card_id: number | null;
  created_at: string;
  environment_id: number;
  enterprise_id: number;
}

export function contactById(db: Db, id: string): WpContactRow | undefined {
  return db
    .prepare("SELECT c.*, n.environment_id, n.enterprise_id FROM wp_contacts c JOIN wp_numbers n ON n.id = c.wp_number_id WHERE c.id = ?")
    .get(id) as WpContactRow | undefined;
}

/** Contacts of the given environments, the most recent conversation first. */
export function contactsOf(db: Db, environmentIds: number[], search: string): WpContactRow[] {
  if (environmentIds.length === 0) return [];
  const marks = environmentIds.map(() => "?").join(", ");
  const like = `%${search.replace(/[\\%_]/g, (c) => `\\${c}`)}%`;
  return db
    .prepare(
      `SELECT c.*, n.environment_id, n.enterprise_id FROM wp_contacts c
         JOIN wp_numbers n ON n.id = c.wp_number_id
         LEFT JOIN wp_conversations v ON v.contact_id = c.id AND v.is_current = 1
        WHERE n.environment_id IN (${marks}) AND (? = '' OR c.name LIKE ? ESCAPE '\\' OR c.phone LIKE ? ESCAPE '\\')
        ORDER BY v.last_message_at DESC, c.id`,
    )
    .all(...environmentIds, search, like, like) as WpContactRow[];
}

export function lastMessageOf(db: Db, conversationId: number): WpMessageRow | undefined {
  return db
    .prepare("SELECT * FROM wp_messages WHERE conversation_id = ? ORDER BY created_at DESC, rowid DESC LIMIT 1")
    .get(conversationId) as WpMessageRow | undefined;
}

/** Messages of a contact's conversations, newest first, before the cursor (a message id) when given. */
export function messagesOfContact(db: Db, contactId: string, limit: number, before?: WpMessageRow): WpMessageRow[] {
  const rows = before
    ? db
        .prepare(
          `SELECT m.* FROM wp_messages m JOIN wp_conversations v ON v.id = m.conversation_id
            WHERE v.contact_id = ? AND (m.created_at < ? OR (m.created_at = ? AND m.rowid < (SELECT rowid FROM wp_messages WHERE id = ?)))
            ORDER BY m.created_at DESC, m.rowid DESC LIMIT ?`,
        )
        .all(contactId, before.created_at, before.created_at, before.id, limit)
    : db
        .prepare(
          `SELECT m.* FROM wp_messages m JOIN wp_conversations v ON v.id = m.conversation_id
            WHERE v.contact_id = ? ORDER BY m.created_at DESC, m.rowid DESC LIMIT ?`,
        )
        .all(contactId, limit);
  return rows as WpMessageRow[];
}

export function conversationsOfContact(db: Db, contactId: string) {
  return db.prepare("SELECT id, status, is_current, resolved_at FROM wp_conversations WHERE contact_id = ? ORDER BY id").all(contactId) as Array<{
    id: number;
    status: string;
    is_current: number;
    resolved_at: string | null;
  }>;
}

export function messageById(db: Db, id: string): WpMessageRow | undefined {
  return db.prepare("SELECT * FROM wp_messages WHERE id = ?").get(id) as WpMessageRow | undefined;
}

export interface NewWpMessage {
  conversationId: number;
  fromMe: boolean;
  content: string;
  status: string;
  createdAt: string;
  type?: string;
  senderUserId?: number | null;
  quotedMessageId?: string | null;
  clientMessageId?: string | null;
  mediaPath?: string | null;
  fileName?: string | null;
}

/** The message a page already sent under its own id, so a repeated send returns it instead of a copy. */
export function messageByClientId(db: Db, conversationId: number, clientMessageId: string): WpMessageRow | undefined {
  return db
    .prepare("SELECT * FROM wp_messages WHERE conversation_id = ? AND client_message_id = ?")
    .get(conversationId, clientMessageId) as WpMessageRow | undefined;
}

/** Adds a message and moves the conversation's time; an incoming one counts as unread. */
export function insertMessage(db: Db, message: NewWpMessage): WpMessageRow {
  const id = randomUUID();
  db.prepare(
    `INSERT INTO wp_messages (id, conversation_id, from_me, type, content, status, quoted_message_id, sender_user_id, created_at, client_message_id, media_path, file_name)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
  ).run(
    id,
    message.conversationId,
    message.fromMe ? 1 : 0,
    message.type ?? "text",
    message.content,
    message.status,
    message.quotedMessageId ?? null,
    message.senderUserId ?? null,
    message.createdAt,
    message.clientMessageId ?? null,
    message.mediaPath ?? null,
    message.fileName ?? null,
  );
  db.prepare(
    "UPDATE wp_conversations SET last_message_at = ?, unread_count = unread_count + ?, status = CASE WHEN ? THEN 'open' ELSE status END WHERE id = ?",
  ).run(message.createdAt, message.fromMe ? 0 : 1, message.fromMe ? 0 : 1, message.conversationId);
  return messageById(db, id)!;
}

/** Writes a receipt when it moves the message forward; the answer says whether it did. */
export function applyReceipt(db: Db, id: string, status: string, errorCode: string | null, errorMessage: string | null): boolean {
  const message = messageById(db, id);
  if (!message) return false;
  const sameWithNewError = message.status === status && (message.error_code !== errorCode || message.error_message !== errorMessage);
  if (!advancesStatus(message.status, status) && !sameWithNewError) return false;
  db.prepare("UPDATE wp_messages SET status = ?, error_code = ?, error_message = ? WHERE id = ?").run(status, errorCode, errorMessage, id);
  return true;
}

export function markRead(db: Db, conversationId: number): void {
  db.prepare("UPDATE wp_conversations SET unread_count = 0 WHERE id = ?").run(conversationId);
}

export function unreadOf(db: Db, contactId: string): number {
  const row = db.prepare("SELECT COALESCE(SUM(unread_count), 0) AS n FROM wp_conversations WHERE contact_id = ?").get(contactId) as { n: number };
  return row.n;
}

export interface WpCardRow {
  id: number;
  uuid: string;
  title: string;
  deleted_at: string | null;
  date_conclusion: string | null;
  progress: string | null;
  pipeline_id: number | null;
  pipeline_name: string | null;
  pipeline_color: string | null;
  environment_id: number | null;
  environment_name: string | null;
  environment_color: string | null;
}

/** The lead card of a contact with the column it sits in. */
export function cardOfContact(db: Db, cardId: number): WpCardRow | undefined {
  return db
    .prepare(
      `SELECT c.id, c.uuid, c.title, c.deleted_at, c.date_conclusion, c.progress, p.id AS pipeline_id, p.name AS pipeline_name, p.color AS pipeline_color,
              e.id AS environment_id, e.name AS environment_name, e.color AS environment_color
         FROM cards c
         LEFT JOIN card_pivots cp ON cp.card_id = c.id AND cp.default_environment = 1
         LEFT JOIN pipelines p ON p.id = cp.pipeline_id
         LEFT JOIN environments e ON e.id = cp.environment_id
        WHERE c.id = ?`,
    )
    .get(cardId) as WpCardRow | undefined;
}

export function setConversationStatus(db: Db, conversationId: number, status: "open" | "resolved", at: string): void {
  db.prepare("UPDATE wp_conversations SET status = ?, resolved_at = ? WHERE id = ?").run(status, status === "resolved" ? at : null, conversationId);
}

/** Whether the person is among the responsible people of the card. */
export function isResponsibleFor(db: Db, cardId: number | null, userId: number): boolean {
  if (cardId === null) return false;
  return db.prepare("SELECT 1 FROM card_responsables WHERE card_id = ? AND user_id = ?").get(cardId, userId) !== undefined;
}

export function responsiblesOf(db: Db, cardId: number | null): Array<{ id: number; name: string }> {
  if (cardId === null) return [];
  return db
    .prepare("SELECT u.id, u.name FROM card_responsables r JOIN users u ON u.id = r.user_id WHERE r.card_id = ? ORDER BY u.name")
    .all(cardId) as Array<{ id: number; name: string }>;
}

/** The contact tied to a card, when one writes to the company. */
export function contactOfCard(db: Db, cardId: number): WpContactRow | undefined {
  return db
    .prepare("SELECT c.*, n.environment_id, n.enterprise_id FROM wp_contacts c JOIN wp_numbers n ON n.id = c.wp_number_id WHERE c.card_id = ? ORDER BY c.created_at DESC LIMIT 1")
    .get(cardId) as WpContactRow | undefined;
}

export interface WpEnvironmentSettings {
  wp_distribution_type: string;
  wp_selected_users: number[];
  wp_notification_mode: string;
}

export function setEnvironmentWpSettings(db: Db, environmentId: number, settings: Partial<WpEnvironmentSettings>, stamp: string): void {
  if (settings.wp_distribution_type !== undefined) {
    db.prepare("UPDATE environments SET wp_distribution_type = ?, wp_selected_users = ?, updated_at = ? WHERE id = ?").run(
      settings.wp_distribution_type,
      JSON.stringify(settings.wp_selected_users ?? []),
      stamp,
      environmentId,
    );
  }
  if (settings.wp_notification_mode !== undefined) {
    db.prepare("UPDATE environments SET wp_notification_mode = ?, updated_at = ? WHERE id = ?").run(settings.wp_notification_mode, stamp, environmentId);
  }
}

export function setNumberStatus(db: Db, numberId: number, status: string): void {
  db.prepare("UPDATE wp_numbers SET status = ? WHERE id = ?").run(status, numberId);
}

/** The number serving an environment, when it has one. */
export function numberOfEnvironment(db: Db, environmentId: number): WpNumberRow | undefined {
  return db.prepare("SELECT * FROM wp_numbers WHERE environment_id = ?").get(environmentId) as WpNumberRow | undefined;
}

export function contactOfPhone(db: Db, numberId: number, phone: string): WpContactRow | undefined {
  return db
    .prepare("SELECT c.*, n.environment_id, n.enterprise_id FROM wp_contacts c JOIN wp_numbers n ON n.id = c.wp_number_id WHERE c.wp_number_id = ? AND c.phone = ?")
    .get(numberId, phoneDigits(phone)) as WpContactRow | undefined;
}

export function editMessage(db: Db, id: string, content: string, at: string): void {
  db.prepare("UPDATE wp_messages SET content = ?, edited_at = ? WHERE id = ?").run(content, at, id);
}

export function setMyReaction(db: Db, id: string, emoji: string | null): void {
  db.prepare("UPDATE wp_messages SET reaction_me = ? WHERE id = ?").run(emoji, id);
}

export function setContactReaction(db: Db, id: string, emoji: string | null): void {
  db.prepare("UPDATE wp_messages SET reaction_contact = ? WHERE id = ?").run(emoji, id);
}

export interface WpStandardMessageRow {
  id: number;
  wp_number_id: number;
  title: string;
  content: string;
  attachments: string;
}

export function standardMessagesOf(db: Db, numberIds: number[]): WpStandardMessageRow[] {
  if (numberIds.length === 0) return [];
  return db
    .prepare(`SELECT * FROM wp_standard_messages WHERE wp_number_id IN (${numberIds.map(() => "?").join(", ")}) ORDER BY title, id`)
    .all(...numberIds) as WpStandardMessageRow[];
}

export function insertStandardMessage(db: Db, numberId: number, title: string, content: string, attachments: unknown[], at: string): number {
  return Number(
    db
      .prepare("INSERT INTO wp_standard_messages (wp_number_id, title, content, attachments, created_at) VALUES (?, ?, ?, ?, ?)")
      .run(numberId, title, content, JSON.stringify(attachments), at).lastInsertRowid,
  );
}

export function setContactCard(db: Db, contactId: string, cardId: number): void {
  db.prepare("UPDATE wp_contacts SET card_id = ? WHERE id = ?").run(cardId, contactId);
}

/** A lead goes by its card's name: renaming the card renames the contacts tied to it. */
export function renameContactsOfCard(db: Db, cardId: number, name: string): void {
  db.prepare("UPDATE wp_contacts SET name = ? WHERE card_id = ?").run(name, cardId);
}
