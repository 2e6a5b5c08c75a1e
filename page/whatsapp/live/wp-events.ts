import type { QueryClient } from "@tanstack/react-query";
import { shouldAdvanceWpStatus } from "../api/delivery-state";
import { cardWpStatusKey, whatsappKeys } from "../api/wp-keys";
import type { WireRecord, WpContact } from "../api/wp-records";
import {
  applyDeliveryState,
  editNewestMessage,
  insertThreadMessage,
  isOutgoingDirection,
  mapContactRows,
  rowHasConversation,
  rowHasId,
  setCurrentConversationStatus,
  threadHolds,
  touchRow,
  upsertThreadMessage,
  type ContactData,
  type ThreadData,
} from "./thread-cache";

type Id = string | number;

/** What the view on screen follows; read at each event, not at binding time. */
export interface WpView {
  conversationId?: Id | null;
  cardId?: Id | null;
  environmentId?: Id | null;
  contactId?: Id | null;
}

const given = (id: unknown): id is Id => id !== undefined && id !== null && id !== "";
const isRecord = (value: unknown): value is WireRecord => typeof value === "object" && value !== null && !Array.isArray(value);

function systemEventOf(message: WireRecord): string | undefined {
  if (message.type !== "system") return undefined;
  try {
    const parsed: unknown = typeof message.content === "string" ? JSON.parse(message.content) : message.content;
    return isRecord(parsed) && typeof parsed.event === "string" ? parsed.event : undefined;
  } catch {
    return undefined;
  }
}

function threads(view: WpView) {
  return {
    card: given(view.cardId) ? whatsappKeys.cardMessages(view.cardId) : null,
    contact: given(view.environmentId) && given(view.contactId) ? whatsappKeys.contactMessages(view.environmentId, view.contactId) : null,
  };
}

function writeThreads(client: QueryClient, view: WpView, change: (thread: ThreadData | undefined) => ThreadData | undefined) {
  const { card, contact } = threads(view);
  for (const key of [card, contact]) if (key) client.setQueryData<ThreadData>(key, change);
}

function writeRows(client: QueryClient, pick: (row: WpContact) => boolean, change: (row: WpContact) => WpContact) {
  client.setQueriesData<ContactData>({ queryKey: whatsappKeys.contactPages() }, (data) => mapContactRows(data, pick, change));
}

function invalidateThreads(client: QueryClient, view: WpView) {
  const { card, contact } = threads(view);
  for (const key of [card, contact]) if (key) void client.invalidateQueries({ queryKey: key });
}

interface MessagePayload {
  message?: WireRecord;
  contact?: { id?: Id };
  conversation?: { card_id?: Id };
}

/** The effects of the conversation channel's events on the caches. */
export function conversationEffects(client: QueryClient, readView: () => WpView) {
  return {
    "wp.message.received": (payload: MessagePayload) => {
      const view = readView();
      if (!payload.message) return;
      const message = { ...payload.message, from_me: false };
      const { card, contact } = threads(view);
      if (card) client.setQueryData<ThreadData>(card, (thread) => insertThreadMessage(thread, message));
      if (contact) {
        client.setQueryData<ThreadData>(contact, (thread) =>
          setCurrentConversationStatus(insertThreadMessage(thread, message), "open"),
        );
      }
      if (given(payload.contact?.id)) writeRows(client, rowHasId(payload.contact.id), (row) => touchRow(row, message, payload.conversation?.card_id));
      if (systemEventOf(message) === "conversation_started") {
        void client.invalidateQueries({ queryKey: whatsappKeys.contacts() });
        invalidateThreads(client, view);
      }
    },

    "wp.message.sent": (payload: MessagePayload) => {
      const view = readView();
      if (!payload.message) return;
      if (payload.message.type === "system") void client.invalidateQueries({ queryKey: whatsappKeys.contacts() });
      // A scheduled message that went out leaves the conversation's waiting list.
      if (given(payload.message.conversation_id as Id | undefined)) void client.invalidateQueries({ queryKey: whatsappKeys.scheduledMessages(payload.message.conversation_id as Id) });
      const { card, contact } = threads(view);
      const reference = card ?? contact;
      const isNew = !reference || !threadHolds(client.getQueryData<ThreadData>(reference), payload.message.id);
      const message = isNew ? { ...payload.message, from_me: true } : payload.message;
      writeThreads(client, view, (thread) => upsertThreadMessage(thread, message));
      if (isNew && given(payload.contact?.id)) {
        writeRows(client, rowHasId(payload.contact.id), (row) => touchRow(row, message, payload.conversation?.card_id));
      }
    },

    "wp.message.status_updated": (payload: {
      message_id?: Id;
      conversation_id?: Id;
      new_status?: string;
      error_code?: unknown;
      error_message?: unknown;
    }) => {
      const view = readView();
      const status = payload.new_status;
      if (!given(payload.message_id) || !status) return;
      const update = { messageId: payload.message_id, status, errorCode: payload.error_code, errorMessage: payload.error_message };
      writeThreads(client, view, (thread) => applyDeliveryState(thread, update));
      if (!given(payload.conversation_id)) return;
      writeRows(
        client,
        (row) =>
          rowHasConversation(payload.conversation_id)(row) &&
          isOutgoingDirection(row.last_message?.direction) &&
          shouldAdvanceWpStatus(String(row.last_message?.status ?? ""), status),
        (row) => ({ ...row, last_message: { ...row.last_message, status } }),
      );
    },

    "wp.messages.backfilled": (payload: { conversation_id?: Id }) => {
      const view = readView();
      if (given(view.conversationId) && given(payload.conversation_id) && String(view.conversationId) !== String(payload.conversation_id)) return;
      invalidateThreads(client, view);
    },

    "wp.message.edited": (payload: { content?: string; conversation_id?: Id }) => {
      const view = readView();
      const content = payload.content;
      if (content === undefined) return;
      writeThreads(client, view, (thread) => editNewestMessage(thread, content));
      if (!given(payload.conversation_id)) return;
      writeRows(
        client,
        (row) => rowHasConversation(payload.conversation_id)(row) && !!row.last_message,
        (row) => ({ ...row, last_message: { ...row.last_message, content } }),
      );
    },
  };
}

export type ConversationEvent = keyof ReturnType<typeof conversationEffects>;

interface NewMessagePayload {
  contact?: { id?: Id; name?: string; phone?: string };
  conversation?: { unread_count?: number; card_id?: Id; last_message_at?: string };
  last_message?: { direction?: string; type?: string; content?: string; status?: string };
  timestamp?: string;
}

function unreadAfter(row: WpContact, payload: NewMessagePayload, onScreen: boolean): number {
  const served = payload.conversation?.unread_count;
  if (onScreen) return served ?? 0;
  const known = Number(row.unreadcount ?? row.unread ?? 0) || 0;
  const incoming = !!payload.last_message && !isOutgoingDirection(payload.last_message.direction);
  if (incoming) return Math.max(served ?? 0, known + 1);
  return served ?? known;
}

function rowsHold(client: QueryClient, id: Id): boolean {
  return client
    .getQueriesData<ContactData>({ queryKey: whatsappKeys.contactPages() })
    .some(([, data]) => data?.pages.some((page) => page.data.some(rowHasId(id))));
}

/** The company channel's WhatsApp events: the list rows and the numbers. */
export function companyEffects(client: QueryClient, readView: () => WpView) {
  return {
    "wp.conversation.new_message": (payload: NewMessagePayload) => {
      const contactId = payload.contact?.id;
      if (!given(contactId)) return;
      const view = readView();
      const onScreen = given(view.contactId) && String(view.contactId) === String(contactId);
      if (!rowsHold(client, contactId)) {
        void client.invalidateQueries({ queryKey: whatsappKeys.contacts() });
      } else {
        writeRows(client, rowHasId(contactId), (row) => {
          const unread = unreadAfter(row, payload, onScreen);
          const next: WpContact = { ...row, unread, unreadcount: unread };
          if (payload.contact?.name !== undefined) next.name = payload.contact.name;
          if (payload.contact?.phone !== undefined) next.phone = payload.contact.phone;
          if (given(payload.conversation?.card_id)) {
            next.card_id = payload.conversation.card_id;
            next.card_deleted_at = null;
          }
          const last = payload.last_message;
          if (last) {
            next.last_message = {
              lastmessageat: payload.conversation?.last_message_at ?? payload.timestamp ?? row.last_message?.lastmessageat ?? "",
              direction: last.direction,
              type: last.type,
              content: last.content ?? "",
              status: last.status,
            };
          }
          return next;
        });
      }
      void client.invalidateQueries({
        predicate: (query) =>
          query.queryKey[0] === "whatsapp" &&
          query.queryKey[1] === "environment" &&
          query.queryKey[3] === "contact-messages" &&
          query.queryKey[4] === String(contactId),
        refetchType: "none",
      });
      if (given(payload.conversation?.card_id)) {
        void client.invalidateQueries({ queryKey: whatsappKeys.cardMessages(payload.conversation.card_id), refetchType: "none" });
      }
    },

    "wp.contact.updated": (payload: { id?: Id; name?: string; phone?: string }) => {
      if (!given(payload.id)) return;
      writeRows(client, rowHasId(payload.id), (row) => ({
        ...row,
        ...(payload.name !== undefined ? { name: payload.name } : {}),
        ...(payload.phone !== undefined ? { phone: payload.phone } : {}),
      }));
    },

    "wp.number.connected": () => void client.invalidateQueries({ queryKey: whatsappKeys.numbers() }),
    "wp.number.disconnected": () => void client.invalidateQueries({ queryKey: whatsappKeys.numbers() }),
  };
}

export interface CardWpStatus {
  card_id: Id;
  status: string;
  phone?: string | null;
}

/** Stores the card's WhatsApp status; a number that became usable reloads the card's thread. */
export function handleCardWpStatus(client: QueryClient, payload: CardWpStatus) {
  if (!given(payload.card_id)) return;
  client.setQueryData(cardWpStatusKey(payload.card_id), payload);
  if (payload.status === "valid" || payload.status === "first_message") {
    void client.invalidateQueries({ queryKey: whatsappKeys.cardMessages(payload.card_id) });
  }
}

/** The environment channel's events that change the conversation list. */
export function environmentEffects(client: QueryClient) {
  return {
    "card.deleted": (payload: { card_id?: Id }) => {
      if (!given(payload.card_id)) return;
      const deletedAt = new Date().toISOString();
      writeRows(
        client,
        (row) => given(row.card_id) && String(row.card_id) === String(payload.card_id),
        (row) => ({ ...row, card_deleted_at: deletedAt, card_deleted: true, pipeline: null }),
      );
    },
    "card.created": () => void client.invalidateQueries({ queryKey: whatsappKeys.contacts() }),
    "card.whatsapp.status": (payload: CardWpStatus) => handleCardWpStatus(client, payload),
  };
}
