import type { InfiniteData } from "@tanstack/react-query";
import type { ChatMessage, MessagePage } from "../api/chat-records";
import { messageTime } from "./grouping";

/** Where the page before this one ends: the id of its oldest message; page 1 has none. */
export type PageCursor = string | undefined;
export type MessageList = InfiniteData<MessagePage>;

export const chatMessagesKey = (chatId: string | number) => ["chat-messages", String(chatId)] as const;

const messagesOf = (page: MessagePage) => page.data.paginate.data;

function withMessages(page: MessagePage, messages: ChatMessage[]): MessagePage {
  return { ...page, data: { ...page.data, paginate: { ...page.data.paginate, data: messages } } };
}

// A page's list of messages is replaced, never changed, so its ids are collected once.
const pageIds = new WeakMap<readonly ChatMessage[], Set<string>>();

function idsOf(messages: readonly ChatMessage[]): Set<string> {
  let ids = pageIds.get(messages);
  if (!ids) {
    ids = new Set(messages.map((message) => message.id));
    pageIds.set(messages, ids);
  }
  return ids;
}

const holds = (list: MessageList, id: string) => list.pages.some((page) => idsOf(messagesOf(page)).has(id));

/** Adds a message at the end of page 1 unless some page already holds its id. */
export function appendChatMessage(list: MessageList | undefined, message: ChatMessage): MessageList | undefined {
  if (!list || list.pages.length === 0 || holds(list, message.id)) return list;
  const [first, ...rest] = list.pages;
  return { ...list, pages: [withMessages(first!, [...messagesOf(first!), message]), ...rest] };
}

/** The first message with that id, newest page first. */
export function findChatMessage(list: MessageList | undefined, id: string): ChatMessage | undefined {
  for (const page of list?.pages ?? []) {
    const found = messagesOf(page).find((message) => message.id === id);
    if (found) return found;
  }
  return undefined;
}

/** Fields merged over a message; `content` is merged one level deeper so a partial edit keeps the files. */
export function mergeMessage(message: ChatMessage, fields: Partial<ChatMessage>): ChatMessage {
  const merged = { ...message, ...fields };
  if (fields.content) merged.content = { ...message.content, ...fields.content };
  return merged;
}

function mapMessages(list: MessageList, id: string, change: (message: ChatMessage) => ChatMessage | null): MessageList {
  if (!holds(list, id)) return list;
  return {
    ...list,
    pages: list.pages.map((page) => {
      const messages = messagesOf(page);
      if (!messages.some((message) => message.id === id)) return page;
      return withMessages(
        page,
        messages.flatMap((message) => {
          if (message.id !== id) return [message];
          const next = change(message);
          return next ? [next] : [];
        }),
      );
    }),
  };
}

/** The fields merged into every cached message with that id. */
export function patchChatMessage(list: MessageList | undefined, id: string, fields: Partial<ChatMessage>): MessageList | undefined {
  return list && mapMessages(list, id, (message) => mergeMessage(message, fields));
}

/**
 * A confirmed message takes the local object URLs of the copy shown while
 * sending, position by position, so its pictures do not flash while the
 * service's copies load.
 */
export function keepLocalUrls(confirmed: ChatMessage, local: ChatMessage | undefined): ChatMessage {
  const localMedias = local?.content.medias ?? [];
  if (localMedias.length === 0) return confirmed;
  const medias = confirmed.content.medias.map((media, index) => {
    const url = localMedias[index]?.url;
    return url?.startsWith("blob:") ? { ...media, url } : media;
  });
  return { ...confirmed, content: { ...confirmed.content, medias } };
}

/** A scheduled message shows only once it is due or sent. */
export function isDue(message: ChatMessage, now: number): boolean {
  const status = message.schedule_status;
  if (status === "sent") return true;
  if (status === "pending" || status === "failed") return false;
  if (!message.scheduled_at) return true;
  return messageTime(message.scheduled_at) <= now;
}

/**
 * The messages of the cached pages oldest first, scheduled ones not yet due
 * left out. An id met twice keeps the copy of the newer page, in the place of
 * the older one, so a page fetched around a new message never shows it twice.
 */
export function timelineSequence(list: MessageList | undefined, now: number): ChatMessage[] {
  return nextTimelineSequence(null, list, now).sequence;
}

export interface TimelineSequence {
  list: MessageList | undefined;
  now: number;
  sequence: ChatMessage[];
}

/**
 * Messages added at the end of page 1 since the previous sequence, when that
 * is the only change and none of them is held elsewhere; else null.
 */
function appendedToFirstPage(previous: TimelineSequence, list: MessageList): ChatMessage[] | null {
  const before = previous.list;
  if (!before || before.pages.length !== list.pages.length || list.pages.length === 0) return null;
  for (let p = 1; p < list.pages.length; p++) if (before.pages[p] !== list.pages[p]) return null;
  const old = messagesOf(before.pages[0]!);
  const current = messagesOf(list.pages[0]!);
  if (current.length < old.length) return null;
  for (let i = 0; i < old.length; i++) if (old[i] !== current[i]) return null;
  const added = current.slice(old.length);
  const seen = new Set<string>();
  for (const message of added) {
    if (seen.has(message.id) || idsOf(old).has(message.id) || list.pages.some((page, p) => p > 0 && idsOf(messagesOf(page)).has(message.id))) return null;
    seen.add(message.id);
  }
  return added;
}

/** The messages of one older page added after the others, when that is the only change and it holds no id already held; else null. */
function olderPageAdded(previous: TimelineSequence, list: MessageList): readonly ChatMessage[] | null {
  const before = previous.list;
  if (!before || list.pages.length !== before.pages.length + 1) return null;
  for (let p = 0; p < before.pages.length; p++) if (before.pages[p] !== list.pages[p]) return null;
  const messages = messagesOf(list.pages.at(-1)!);
  const ids = idsOf(messages);
  if (ids.size !== messages.length) return null;
  for (const page of before.pages) for (const id of idsOf(messagesOf(page))) if (ids.has(id)) return null;
  return messages;
}

/**
 * The sequence of a list, built on the previous one: a message appended to
 * page 1 (a push, a confirmed send) costs its own check, and an older page
 * its own messages, rather than a walk of the whole history; any other change
 * walks it again.
 */
export function nextTimelineSequence(previous: TimelineSequence | null, list: MessageList | undefined, now: number): TimelineSequence {
  if (previous && previous.list === list && previous.now === now) return previous;
  if (previous && list && previous.now === now) {
    const due = (messages: readonly ChatMessage[]) => messages.filter((message) => isDue(message, now));
    const added = appendedToFirstPage(previous, list);
    if (added) return { list, now, sequence: previous.sequence.concat(due(added)) };
    const older = olderPageAdded(previous, list);
    if (older) return { list, now, sequence: due(older).concat(previous.sequence) };
  }
  return { list, now, sequence: walkPages(list, now) };
}

function walkPages(list: MessageList | undefined, now: number): ChatMessage[] {
  if (!list) return [];
  const newest = new Map<string, ChatMessage>();
  for (const page of list.pages) for (const message of messagesOf(page)) if (!newest.has(message.id)) newest.set(message.id, message);
  const placed = new Set<string>();
  const sequence: ChatMessage[] = [];
  for (let p = list.pages.length - 1; p >= 0; p--) {
    for (const message of messagesOf(list.pages[p]!)) {
      if (placed.has(message.id)) continue;
      placed.add(message.id);
      const copy = newest.get(message.id)!;
      if (isDue(copy, now)) sequence.push(copy);
    }
  }
  return sequence;
}

/** Whether an older page than the last one fetched exists. */
export function hasOlderPage(page: MessagePage): boolean {
  const paginate = page.data.paginate;
  return paginate.has_more ?? paginate.current_page < paginate.last_page;
}

/** The cursor of the page after this one: its oldest message, when older ones exist. */
export function olderPageCursor(page: MessagePage): PageCursor | null {
  if (!hasOlderPage(page)) return null;
  const oldest = messagesOf(page)[0];
  if (!oldest) return null;
  return String(page.data.paginate.next_cursor ?? oldest.id);
}
