import type { Db } from "../db/database.js";

export interface InboundWebhookRow {
  id: number;
  enterprise_id: number;
  type: "chat" | "whatsapp";
  chat_id: number | null;
  wp_number_id: number | null;
  environment_id: number | null;
  pipeline_id: number | null;
  name: string | null;
  active: number;
  token: string;
  secret: string;
  created_at: string;
}

/** A webhook joined with the names its list shows. */
export interface InboundWebhookListRow extends InboundWebhookRow {
  chat_title: string | null;
  chat_avatar: string | null;
  number_name: string | null;
  environment_name: string | null;
  pipeline_name: string | null;
}

export interface NewInboundWebhook {
  enterpriseId: number;
  type: InboundWebhookRow["type"];
  chatId?: number | null;
  wpNumberId?: number | null;
  environmentId?: number | null;
  pipelineId?: number | null;
  name: string | null;
  token: string;
  secret: string;
  stamp: string;
}

const LISTED = `SELECT w.*, c.name AS chat_title, c.photo AS chat_avatar, n.name AS number_name, e.name AS environment_name, p.name AS pipeline_name
  FROM inbound_webhooks w
  LEFT JOIN chats c ON c.id = w.chat_id
  LEFT JOIN wp_numbers n ON n.id = w.wp_number_id
  LEFT JOIN environments e ON e.id = w.environment_id
  LEFT JOIN pipelines p ON p.id = w.pipeline_id`;

export function insertInboundWebhook(db: Db, w: NewInboundWebhook): number {
  return Number(
    db
      .prepare(
        `INSERT INTO inbound_webhooks (enterprise_id, type, chat_id, wp_number_id, environment_id, pipeline_id, name, active, token, secret, created_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)`,
      )
      .run(w.enterpriseId, w.type, w.chatId ?? null, w.wpNumberId ?? null, w.environmentId ?? null, w.pipelineId ?? null, w.name, w.token, w.secret, w.stamp).lastInsertRowid,
  );
}

export const inboundWebhookById = (db: Db, id: number) => db.prepare("SELECT * FROM inbound_webhooks WHERE id = ?").get(id) as InboundWebhookRow | undefined;

export const listedWebhookById = (db: Db, id: number) => db.prepare(`${LISTED} WHERE w.id = ?`).get(id) as InboundWebhookListRow | undefined;

export const webhookOfChat = (db: Db, chatId: number) => db.prepare(`${LISTED} WHERE w.chat_id = ?`).get(chatId) as InboundWebhookListRow | undefined;

export const webhooksOfEnterprise = (db: Db, enterpriseId: number) =>
  db.prepare(`${LISTED} WHERE w.enterprise_id = ? ORDER BY w.created_at DESC, w.id DESC`).all(enterpriseId) as InboundWebhookListRow[];

export function updateInboundWebhook(db: Db, id: number, change: { active?: boolean; name?: string | null }): void {
  if (change.active !== undefined) db.prepare("UPDATE inbound_webhooks SET active = ? WHERE id = ?").run(change.active ? 1 : 0, id);
  if (change.name !== undefined) db.prepare("UPDATE inbound_webhooks SET name = ? WHERE id = ?").run(change.name, id);
}

/** A new address and secret; the old ones stop working with this write. */
export const replaceWebhookKeys = (db: Db, id: number, token: string, secret: string) =>
  db.prepare("UPDATE inbound_webhooks SET token = ?, secret = ? WHERE id = ?").run(token, secret, id);

export const deleteInboundWebhook = (db: Db, id: number) => db.prepare("DELETE FROM inbound_webhooks WHERE id = ?").run(id);
