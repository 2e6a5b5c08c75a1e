import type { ChatMessage } from "../api/chat-records";

/** Messages of one author within five minutes of the group's first one. */
export const GROUP_WINDOW_MS = 300_000;

export interface MessageGroup {
  id: string;
  author: ChatMessage["author"];
  timestamp: string | null | undefined;
  messages: ChatMessage[];
  firstIndex: number;
  lastIndex: number;
}

const WEBHOOK_FIELDS = ["webhook_source", "webhook_event", "webhook_type", "webhook_status"] as const;

/** A system notice (joined, renamed…); webhook posts read as ordinary messages. */
export function isSystemMessage(message: ChatMessage): boolean {
  const system = message.system as Record<string, unknown> | null | undefined;
  if (!system?.kind || message.content?.webhook) return false;
  return !WEBHOOK_FIELDS.some((field) => system[field] !== undefined && system[field] !== null);
}

/** Service dates ("yyyy-MM-dd HH:mm:ss") and ISO texts as instants; the service's plain texts are UTC. */
export function messageTime(text: string | null | undefined): number {
  if (!text) return NaN;
  const iso = text.replace(" ", "T");
  return Date.parse(/(Z|[+-]\d{2}:?\d{2})$/.test(iso) ? iso : `${iso}Z`);
}

interface MessageClock {
  time: number;
  day: string;
}

// A message object is immutable once cached, so its instant and local day are worked out once.
const clocks = new WeakMap<ChatMessage, MessageClock>();

function clockOf(message: ChatMessage): MessageClock {
  let clock = clocks.get(message);
  if (!clock) {
    const time = messageTime(message.sent_at);
    const date = new Date(time);
    clock = { time, day: `${date.getFullYear()}-${date.getMonth()}-${date.getDate()}` };
    clocks.set(message, clock);
  }
  return clock;
}

/** Groups the sequence from position `from` on, appending to `groups`, which holds the groups of the messages before it. */
export function groupMessages(sequence: readonly ChatMessage[], unreadAnchor: string | null, from = 0, groups: MessageGroup[] = []): MessageGroup[] {
  let last = groups.at(-1);
  for (let index = from; index < sequence.length; index++) {
    const message = sequence[index]!;
    const head = last?.messages[0];
    const joins =
      last !== undefined &&
      head !== undefined &&
      !isSystemMessage(message) &&
      !isSystemMessage(head) &&
      message.author?.id !== undefined &&
      head.author?.id !== undefined &&
      message.author.id === head.author.id &&
      clockOf(message).time - clockOf(head).time <= GROUP_WINDOW_MS &&
      // a group never spans midnight, so each day starts with its own
      clockOf(message).day === clockOf(head).day &&
      !(message.id === unreadAnchor && index > 0);
    if (joins) {
      last!.messages.push(message);
      last!.lastIndex = index;
    } else {
      last = { id: message.id, author: message.author, timestamp: message.sent_at, messages: [message], firstIndex: index, lastIndex: index };
      groups.push(last);
    }
  }
  return groups;
}

/** Whether the group at `index` is the first of its local day (and so begins with the date). */
export function startsDay(groups: readonly MessageGroup[], index: number): boolean {
  const group = groups[index];
  const before = groups[index - 1];
  if (!group) return false;
  return !before || clockOf(before.messages[0]!).day !== clockOf(group.messages[0]!).day;
}

/** The position of the group holding the message at `position` of the sequence, or -1. */
export function groupAt(groups: readonly MessageGroup[], position: number): number {
  let low = 0;
  let high = groups.length - 1;
  while (low <= high) {
    const middle = (low + high) >> 1;
    const group = groups[middle]!;
    if (position < group.firstIndex) high = middle - 1;
    else if (position > group.lastIndex) low = middle + 1;
    else return middle;
  }
  return -1;
}

export interface Grouping {
  sequence: readonly ChatMessage[];
  unreadAnchor: string | null;
  groups: MessageGroup[];
}

/**
 * The groups of a new sequence, reusing those of the previous one up to the
 * first message that differs: a pushed message regroups only the last group,
 * and unchanged groups keep their identity for the memoised rows.
 */
export function regroup(previous: Grouping | null, sequence: readonly ChatMessage[], unreadAnchor: string | null): Grouping {
  if (!previous || previous.unreadAnchor !== unreadAnchor) return { sequence, unreadAnchor, groups: groupMessages(sequence, unreadAnchor) };
  const old = previous.sequence;
  const limit = Math.min(old.length, sequence.length);
  let same = 0;
  while (same < limit && old[same] === sequence[same]) same++;
  if (same === old.length && same === sequence.length) return previous;
  // the group holding the last unchanged message is redone too: the next message may join it
  let kept = previous.groups.length;
  while (kept > 0 && previous.groups[kept - 1]!.lastIndex >= same - 1) kept--;
  const groups = previous.groups.slice(0, kept);
  const from = kept > 0 ? groups[kept - 1]!.lastIndex + 1 : 0;
  return { sequence, unreadAnchor, groups: groupMessages(sequence, unreadAnchor, from, groups) };
}
