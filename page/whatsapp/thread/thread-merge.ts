import { normalizeWpMessage, type WireRecord, type WpMessage, type WpQuotedMessage, type WpThreadPage } from "../api/wp-records";

/** Page-made messages per selection key (the contact id in the inbox, the card id in the card tab). */
export type LocalSentMessages = Record<string, WpMessage[]>;

/** What a reply sent from this page quoted: the service returns the message without its quote. */
export interface SentQuote {
  quotedMessageId: string;
  quotedMessage: WpQuotedMessage;
  text: string;
}

// A wire record that did not change keeps its normalised object, so rows need not re-render.
const normalised = new WeakMap<WireRecord, WpMessage>();

function normalise(wire: WireRecord): WpMessage {
  let message = normalised.get(wire);
  if (!message) {
    message = normalizeWpMessage(wire);
    normalised.set(wire, message);
  }
  return message;
}

export function serverMessages(pages: readonly WpThreadPage[] | undefined): WpMessage[] {
  return (pages ?? []).flatMap(shownOfPage);
}

// A page a push left untouched keeps its object, and with it its shown messages.
const shownPages = new WeakMap<WpThreadPage, WpMessage[]>();

function shownOfPage(page: WpThreadPage): WpMessage[] {
  let shown = shownPages.get(page);
  if (!shown) {
    shown = page.data.messages.filter((wire) => wire.status !== "scheduled" && (wire.scheduled_at === undefined || wire.scheduled_at === null)).map(normalise);
    shownPages.set(page, shown);
  }
  return shown;
}

function tally(keys: string[]): Map<string, number> {
  const counts = new Map<string, number>();
  for (const key of keys) counts.set(key, (counts.get(key) ?? 0) + 1);
  return counts;
}

function useUp(counts: Map<string, number>, key: string): boolean {
  const left = counts.get(key) ?? 0;
  if (left <= 0) return false;
  counts.set(key, left - 1);
  return true;
}

/**
 * The local messages still worth showing. A message the service lists under
 * this page's own id (echoed back) or under its confirmed id replaces the local
 * copy. Service messages without an echoed id (sent before the service echoed
 * them, or from another device) are matched by content instead: a local text or
 * media that the server list already holds, counted so two equal texts stay two,
 * is dropped. A failed one always stays for its retry.
 */
export function keptLocal(server: WpMessage[], local: WpMessage[]): WpMessage[] {
  // Most renders have nothing local: skip indexing the whole thread for it.
  if (local.length === 0) return [];
  const ids = new Set(server.flatMap((message) => (message.clientMessageId ? [message.id, message.clientMessageId] : [message.id])));
  const unmatched = server.filter((message) => !message.clientMessageId);
  const media = tally(unmatched.flatMap((message) => (message.mediaUrl ? [message.mediaUrl] : [])));
  const texts = tally(
    unmatched.filter((message) => message.side === "me" && message.type === "text" && message.text.trim() !== "").map((message) => message.text.trim()),
  );
  return local.filter((message) => {
    if (ids.has(message.id)) return false;
    if (message.status === "failed") return true;
    if (message.mediaUrl && useUp(media, message.mediaUrl)) return false;
    if (message.type === "text" && message.text.trim() !== "" && useUp(texts, message.text.trim())) return false;
    return true;
  });
}

function withRememberedQuote(message: WpMessage, quotes: ReadonlyMap<string, SentQuote>): WpMessage {
  if (message.quotedMessage || quotes.size === 0) return message;
  let quote = quotes.get(message.id);
  if (!quote && message.side === "me" && message.type === "text") {
    quote = [...quotes.values()].find((entry) => entry.text === message.text);
  }
  return quote ? { ...message, quotedMessageId: quote.quotedMessageId, quotedMessage: quote.quotedMessage } : message;
}

// A message's parsed date, kept with the normalised object so a render parses only what is new.
const parsedTimes = new WeakMap<WpMessage, number>();

function timeOf(message: WpMessage): number {
  let time = parsedTimes.get(message);
  if (time === undefined) {
    time = message.date ? Date.parse(message.date) : Number.NaN;
    parsedTimes.set(message, time);
  }
  return time;
}

/** The time a message sorts by: its own, else (unreadable) the one before it's. */
function sortTimes(messages: WpMessage[]): { times: Float64Array; ordered: boolean } {
  const times = new Float64Array(messages.length);
  let last = 0;
  let ordered = true;
  for (let index = 0; index < messages.length; index++) {
    const parsed = timeOf(messages[index]!);
    const time = Number.isNaN(parsed) ? last : parsed;
    if (time < last) ordered = false;
    times[index] = last = time;
  }
  return { times, ordered };
}

/** Oldest first; a message without a readable date sorts right after the one before it. */
function byTime(messages: WpMessage[]): WpMessage[] {
  const { times, ordered } = sortTimes(messages);
  // Pages arrive in order, so the sort is usually not needed at all; the check allocates one typed array, no object per message.
  if (ordered) return messages;
  const order = Array.from(messages, (_, index) => index).sort((a, b) => times[a]! - times[b]! || a - b);
  return order.map((index) => messages[index]!);
}

export interface ThreadView {
  messages: WpMessage[];
  messagesById: Map<string, WpMessage>;
  previousConversationSeparatorIndex: number;
}

/** The thread on screen: the service's pages followed by what this page sent and the service does not list yet. */
export function buildThread(server: WpMessage[], local: WpMessage[], quotes: ReadonlyMap<string, SentQuote>): ThreadView {
  // One pass, oldest first, keeps the first of each id and indexes it: a push re-runs this over the whole thread.
  const messagesById = new Map<string, WpMessage>();
  const unique: WpMessage[] = [];
  const add = (message: WpMessage) => {
    if (messagesById.has(message.id)) return;
    messagesById.set(message.id, message);
    unique.push(message);
  };
  for (let index = server.length - 1; index >= 0; index--) add(withRememberedQuote(server[index]!, quotes));
  if (local.length > 0) for (const message of keptLocal([...server].reverse(), local)) add(message);
  const messages = byTime(unique);
  const separator = messages.findIndex((message, index) => index > 0 && message.isCurrentConversation && !messages[index - 1]!.isCurrentConversation);
  return { messages, messagesById, previousConversationSeparatorIndex: separator };
}
