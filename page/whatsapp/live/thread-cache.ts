import type { InfiniteData } from "@tanstack/react-query";
import { shouldAdvanceWpStatus } from "../api/delivery-state";
import { normalizeWpStatus, type WireRecord, type WpContact, type WpContactPage, type WpThreadPage } from "../api/wp-records";

/**
 * Pure transformations of cached WhatsApp pages; push handlers and
 * optimistic mutations both go through them. An entry without pages is
 * returned untouched.
 */
export type ThreadData = InfiniteData<WpThreadPage>;
export type ContactData = InfiniteData<WpContactPage>;

const sameId = (a: unknown, b: unknown) => a !== undefined && a !== null && String(a) === String(b);

function withMessages(page: WpThreadPage, messages: WireRecord[]): WpThreadPage {
  return { ...page, data: { ...page.data, messages } };
}

const holds = (thread: ThreadData, id: unknown) =>
  thread.pages.some((page) => page.data.messages.some((message) => sameId(message.id, id)));

export function threadHolds(thread: ThreadData | undefined, id: unknown): boolean {
  return !!thread && thread.pages.length > 0 && holds(thread, id);
}

/** Puts a message first on the newest page unless some page already has its id. */
export function insertThreadMessage(thread: ThreadData | undefined, message: WireRecord): ThreadData | undefined {
  if (!thread || thread.pages.length === 0 || holds(thread, message.id)) return thread;
  const [newest, ...older] = thread.pages;
  return { ...thread, pages: [withMessages(newest!, [message, ...newest!.data.messages]), ...older] };
}

/** Rewrites the message with that id on every page where it appears. */
export function mapThreadMessage(
  thread: ThreadData | undefined,
  id: unknown,
  change: (message: WireRecord) => WireRecord,
): ThreadData | undefined {
  if (!thread || thread.pages.length === 0) return thread;
  let changed = false;
  const pages = thread.pages.map((page) => {
    if (!page.data.messages.some((message) => sameId(message.id, id))) return page;
    changed = true;
    return withMessages(
      page,
      page.data.messages.map((message) => (sameId(message.id, id) ? change(message) : message)),
    );
  });
  return changed ? { ...thread, pages } : thread;
}

const DELIVERY_FIELDS = ["status", "read", "error_code", "error_message"] as const;

const deliveryOf = (message: WireRecord) =>
  normalizeWpStatus(message.status, message.read !== undefined && message.read !== null ? Boolean(message.read) : false);

/**
 * Merges the fields over a known message in place, else inserts it. A late
 * echo carrying an older delivery state keeps the known state and its error.
 */
export function upsertThreadMessage(thread: ThreadData | undefined, message: WireRecord): ThreadData | undefined {
  if (!thread || thread.pages.length === 0) return thread;
  if (!holds(thread, message.id)) return insertThreadMessage(thread, message);
  return mapThreadMessage(thread, message.id, (known) => {
    const merged = { ...known, ...message };
    if (!("status" in message) || known.status === undefined) return merged;
    const from = deliveryOf(known);
    const to = deliveryOf(message);
    if (from === to || shouldAdvanceWpStatus(from, to)) return merged;
    const kept: WireRecord = { ...merged };
    for (const field of DELIVERY_FIELDS) {
      if (field in known) kept[field] = known[field];
      else delete kept[field];
    }
    return kept;
  });
}

export interface DeliveryUpdate {
  messageId: unknown;
  status: string;
  errorCode?: unknown;
  errorMessage?: unknown;
}

const orNull = (value: unknown) => (value === undefined ? null : value);

/** A receipt moves a message only forward; at the same state only its error may change. */
export function applyDeliveryState(thread: ThreadData | undefined, update: DeliveryUpdate): ThreadData | undefined {
  const errorCode = orNull(update.errorCode);
  const errorMessage = orNull(update.errorMessage);
  let touched = false;
  const next = mapThreadMessage(thread, update.messageId, (message) => {
    const current = deliveryOf(message);
    const sameState = current === update.status.toLowerCase();
    const errorDiffers = orNull(message.error_code) !== errorCode || orNull(message.error_message) !== errorMessage;
    if (!shouldAdvanceWpStatus(current, update.status) && !(sameState && errorDiffers)) return message;
    touched = true;
    return { ...message, status: update.status, error_code: errorCode, error_message: errorMessage };
  });
  return touched ? next : thread;
}

/** Opens or resolves the current conversation of a thread. */
export function setCurrentConversationStatus(thread: ThreadData | undefined, status: string, now = new Date()): ThreadData | undefined {
  if (!thread || thread.pages.length === 0) return thread;
  let changed = false;
  const pages = thread.pages.map((page) => {
    const conversations = page.data.conversations;
    if (!conversations?.some((conversation) => conversation.is_current && conversation.status !== status)) return page;
    changed = true;
    return {
      ...page,
      data: {
        ...page.data,
        conversations: conversations.map((conversation) =>
          conversation.is_current && conversation.status !== status
            ? { ...conversation, status, resolved_at: status === "resolved" ? now.toISOString() : null }
            : conversation,
        ),
      },
    };
  });
  return changed ? { ...thread, pages } : thread;
}

/** Writes the content of the newest message of the thread, where the service's edit event lands. */
export function editNewestMessage(thread: ThreadData | undefined, content: string): ThreadData | undefined {
  const newest = thread?.pages[0]?.data.messages[0];
  if (!thread || !newest || newest.content === content) return thread;
  return mapThreadMessage(thread, newest.id, (message) => ({ ...message, content }));
}

/** Rewrites the rows that `pick` selects on every cached contact page. */
export function mapContactRows(
  data: ContactData | undefined,
  pick: (row: WpContact) => boolean,
  change: (row: WpContact) => WpContact,
): ContactData | undefined {
  if (!data || data.pages.length === 0) return data;
  let changed = false;
  const pages = data.pages.map((page) => {
    if (!page.data.some(pick)) return page;
    changed = true;
    return { ...page, data: page.data.map((row) => (pick(row) ? change(row) : row)) };
  });
  return changed ? { ...data, pages } : data;
}

export const rowHasId = (id: unknown) => (row: WpContact) => sameId(row.id, id);

export const rowHasConversation = (conversationId: unknown) => (row: WpContact) => {
  const compact = row.activeconversation as { id?: unknown } | undefined;
  return sameId(row.active_conversation?.id, conversationId) || sameId(compact?.id, conversationId);
};

const OUTGOING_DIRECTIONS = new Set(["sent", "out", "outbound", "outgoing", "me"]);

export const isOutgoingDirection = (direction: unknown) => OUTGOING_DIRECTIONS.has(String(direction ?? ""));

/** The row's preview after a message in the thread. */
export function touchRow(row: WpContact, message: WireRecord, cardId?: unknown): WpContact {
  const touched: WpContact = {
    ...row,
    last_message: {
      lastmessageat: message.created_at,
      direction: message.from_me ? "sent" : "received",
      type: message.type,
      content: message.content ?? "",
      status: message.status,
    },
  };
  if (cardId !== undefined && cardId !== null) {
    touched.card_id = cardId;
    touched.card_deleted_at = null;
  }
  return touched;
}
