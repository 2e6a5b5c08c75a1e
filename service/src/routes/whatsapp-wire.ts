import type { Db } from "../db/database.js";
import type { WpScheduledRow } from "../models/whatsapp-scheduled.js";
import {
  cardOfContact,
  conversationsOfContact,
  currentConversationOf,
  lastMessageOf,
  responsiblesOf,
  unreadOf,
  type WpContactRow,
  type WpMessageRow,
  type WpNumberRow,
  type WpStandardMessageRow,
} from "../models/whatsapp.js";

export function toWireNumber(row: WpNumberRow) {
  return {
    id: row.id,
    name: row.name,
    phone_number: row.phone_number,
    environment_id: row.environment_id,
    default_pipeline_id: row.default_pipeline_id,
    send_attendant_name: row.send_attendant_name === 1,
    provider: row.provider,
    status: row.status,
    connected_phone: row.status === "connected" ? row.phone_number : null,
  };
}

/** Turns a stored media path into an address the page can load. */
export type MediaAddress = (path: string) => string;

export function toWireMessage(row: WpMessageRow, mediaUrl: MediaAddress, currentConversationId?: number) {
  return {
    id: row.id,
    client_message_id: row.client_message_id,
    media_url: row.media_path ? mediaUrl(row.media_path) : null,
    file_name: row.file_name,
    from_me: row.from_me === 1,
    type: row.type,
    content: row.content,
    status: row.status,
    error_code: row.error_code,
    error_message: row.error_message,
    quoted_message_id: row.quoted_message_id,
    created_at: row.created_at,
    edited_at: row.edited_at,
    reactions: {
      me: row.reaction_me ? { emoji: row.reaction_me } : null,
      contact: row.reaction_contact ? { emoji: row.reaction_contact } : null,
    },
    conversation_id: row.conversation_id,
    ...(currentConversationId === undefined ? {} : { is_current_conversation: row.conversation_id === currentConversationId }),
  };
}

function wireCard(db: Db, cardId: number | null) {
  const card = cardId === null ? undefined : cardOfContact(db, cardId);
  if (!card) return { card: null, pipeline: null };
  const environment = card.environment_id === null ? null : { id: card.environment_id, name: card.environment_name, color: card.environment_color };
  const pipeline = card.pipeline_id === null ? null : { id: card.pipeline_id, name: card.pipeline_name, color: card.pipeline_color, environment };
  return { card, pipeline };
}

export function toWireContact(db: Db, row: WpContactRow) {
  const conversation = currentConversationOf(db, row.id);
  const last = conversation ? lastMessageOf(db, conversation.id) : undefined;
  const { card, pipeline } = wireCard(db, row.card_id);
  return {
    id: row.id,
    name: row.name,
    phone: row.phone,
    profile_picture: "",
    created_at: row.created_at,
    unread: unreadOf(db, row.id),
    card_id: card?.id ?? null,
    card_uuid: card?.uuid ?? null,
    card_deleted_at: card?.deleted_at ?? null,
    card_status: card ? (card.date_conclusion ? "completed" : card.progress ? "in_progress" : "pending") : null,
    pipeline,
    environment: pipeline?.environment ?? { id: row.environment_id },
    column: pipeline ? { id: pipeline.id, name: pipeline.name, color: pipeline.color } : null,
    responsibles: responsiblesOf(db, card ? card.id : null).map((person) => ({ id: person.id, user_id: person.id, name: person.name })),
    active_conversation: conversation
      ? { id: String(conversation.id), wp_number_id: String(row.wp_number_id), status: conversation.status, last_message_at: conversation.last_message_at }
      : null,
    last_message: last
      ? { lastmessageat: last.created_at, direction: last.from_me ? "sent" : "received", type: last.type, content: last.content, status: last.status, from_me: last.from_me === 1 }
      : null,
  };
}

export function toWireThreadPage(db: Db, contact: WpContactRow, messages: WpMessageRow[], hasMore: boolean, mediaUrl: MediaAddress) {
  const conversation = currentConversationOf(db, contact.id);
  const { card, pipeline } = wireCard(db, contact.card_id);
  return {
    data: {
      messages: messages.map((message) => toWireMessage(message, mediaUrl, conversation?.id)),
      conversations: conversationsOfContact(db, contact.id).map((c) => ({ ...c, is_current: c.is_current === 1 })),
      conversation_id: conversation?.id ?? null,
      number_id: contact.wp_number_id,
      contact: { id: contact.id, name: contact.name, phone: contact.phone, profile_picture: "" },
      card: card ? { id: card.id, uuid: card.uuid, deleted_at: card.deleted_at, pipeline } : null,
      backfilling: false,
      has_more: hasMore,
      next_cursor: hasMore ? messages[messages.length - 1]!.id : null,
    },
  };
}

export function toWireScheduled(row: WpScheduledRow) {
  return { id: row.id, type: row.type, content: row.content, file_name: row.file_name, scheduled_at: row.scheduled_at, status: row.status };
}

/** A template with each stored attachment's fresh address (an attachment kept as an address stays as it is). */
export function toWireStandardMessage(row: WpStandardMessageRow, mediaUrl: MediaAddress) {
  const attachments = (JSON.parse(row.attachments) as Array<{ path?: string; url?: string } & Record<string, unknown>>).map(({ path, ...rest }) =>
    path ? { ...rest, url: mediaUrl(path) } : rest,
  );
  return { id: row.id, number_id: row.wp_number_id, title: row.title, content: row.content, attachments };
}
