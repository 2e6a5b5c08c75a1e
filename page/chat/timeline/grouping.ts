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

export interface DaySection {
  date: string | null | undefined;
  groups: MessageGroup[];
}

const WEBHOOK_FIELDS = ["webhook_source", "webhook_event", "webhook_type", "webhook_status"] as const;

/** A system notice (joined, renamed…); webhook posts read as ordinary messages. */
export function isSystemMessage(message: ChatMessage): boolean {
  const system = message.system as Record<string, unknown> | null | undefined;
  if (!system?.kind) return false;
  return !WEBHOOK_FIELDS.some((field) => system[field] !== undefined && system[field] !== null);
}

/** Service dates ("yyyy-MM-dd HH:mm:ss") and ISO texts as instants; the service's plain texts are UTC. */
export function messageTime(text: string | null | undefined): number {
  if (!text) return NaN;
  const iso = text.replace(" ", "T");
  return Date.parse(/(Z|[+-]\d{2}:?\d{2})$/.test(iso) ? iso : `${iso}Z`);
}

const localDay = (time: number) => {
  const date = new Date(time);
  return `${date.getFullYear()}-${date.getMonth()}-${date.getDate()}`;
};

export function groupMessages(sequence: readonly ChatMessage[], unreadAnchor: string | null): MessageGroup[] {
  const groups: MessageGroup[] = [];
  sequence.forEach((message, index) => {
    const last = groups.at(-1);
    const head = last?.messages[0];
    const joins =
      last !== undefined &&
      head !== undefined &&
      !isSystemMessage(message) &&
      !isSystemMessage(head) &&
      message.author?.id !== undefined &&
      head.author?.id !== undefined &&
      message.author.id === head.author.id &&
      messageTime(message.sent_at) - messageTime(last.timestamp) <= GROUP_WINDOW_MS &&
      // a group never spans midnight, so each day section starts with its own
      localDay(messageTime(message.sent_at)) === localDay(messageTime(last.timestamp)) &&
      !(message.id === unreadAnchor && index > 0);
    if (joins) {
      last.messages.push(message);
      last.lastIndex = index;
    } else {
      groups.push({ id: message.id, author: message.author, timestamp: message.sent_at, messages: [message], firstIndex: index, lastIndex: index });
    }
  });
  return groups;
}

export function daySections(groups: readonly MessageGroup[]): DaySection[] {
  const sections: DaySection[] = [];
  for (const group of groups) {
    const last = sections.at(-1);
    if (last && localDay(messageTime(last.date)) === localDay(messageTime(group.timestamp))) last.groups.push(group);
    else sections.push({ date: group.timestamp, groups: [group] });
  }
  return sections;
}
