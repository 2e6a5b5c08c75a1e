import type { ChatList, ChatSummary } from "../api/chat-records";
import type { ChatsMap } from "../chat-context";

export type SectionId = "favorites" | "directs" | "environments" | "channel" | "connections";
export const SECTION_IDS: readonly SectionId[] = ["favorites", "directs", "environments", "channel", "connections"];
export type Arrangement = Record<SectionId, string[]>;
export type ChatsStyle = NonNullable<ChatList["chats_style"]>;

/** A position for chats the stored order does not know: after every placed one. */
const UNPLACED = 99_999;

export const isConnectionChat = (chat: ChatSummary) => chat.is_shared === true && (chat.enterprises?.length ?? 0) > 0;

/** Where a chat lives when it is not a favourite; dragging may move it only there or to the favourites. */
export function naturalSectionOf(chat: ChatSummary): Exclude<SectionId, "favorites"> {
  if (chat.kind === "direct") return "directs";
  if (chat.kind === "environment") return "environments";
  if (isConnectionChat(chat)) return "connections";
  return "channel";
}

/** The section a chat is listed in, or null when it fits none. */
export function listedSectionOf(chat: ChatSummary): SectionId | null {
  if (chat.is_favorite) return "favorites";
  const natural = naturalSectionOf(chat);
  return natural !== "channel" || chat.kind === "channel" || chat.kind === "enterprise" ? natural : null;
}

const sentAt = (chat: ChatSummary) => {
  const time = Date.parse(chat.last_message?.sent_at ?? "");
  return Number.isNaN(time) ? 0 : time;
};

/** The stored order when there is one, else the newest last message first. */
export function orderSection(chats: readonly ChatSummary[], sort: Readonly<Record<string, number>> | undefined): ChatSummary[] {
  if (!sort || Object.keys(sort).length === 0) return [...chats].sort((a, b) => sentAt(b) - sentAt(a));
  return [...chats].sort((a, b) => (sort[a.id] ?? UNPLACED) - (sort[b.id] ?? UNPLACED));
}

export function sectionsOf(chats: ChatsMap, style: ChatsStyle | null | undefined): Record<SectionId, ChatSummary[]> {
  const sections: Record<SectionId, ChatSummary[]> = { favorites: [], directs: [], environments: [], channel: [], connections: [] };
  for (const chat of Object.values(chats)) {
    const section = listedSectionOf(chat);
    if (section) sections[section].push(chat);
  }
  for (const id of SECTION_IDS) sections[id] = orderSection(sections[id], style?.sort?.[id]);
  return sections;
}

/** The style with one section's order replaced; repeated ids keep their first place. */
export function withSectionOrder(style: ChatsStyle | null | undefined, section: SectionId, ids: readonly string[]): ChatsStyle {
  const unique = [...new Set(ids)];
  return { ...style, sort: { ...style?.sort, [section]: Object.fromEntries(unique.map((id, index) => [id, index])) } };
}

export function sectionHolding(arrangement: Arrangement, chatId: string): SectionId | null {
  return SECTION_IDS.find((id) => arrangement[id].includes(chatId)) ?? null;
}

export interface OverRow {
  section: SectionId;
  rowId: string;
  /** The dragged row's centre is above the hovered row's centre (or either box is unknown). */
  before: boolean;
}

/** Passing over a row of another section moves the chat there, when that section may hold it. */
export function arrangeOver(arrangement: Arrangement, chat: ChatSummary, over: OverRow): Arrangement {
  const from = sectionHolding(arrangement, chat.id);
  if (over.rowId === chat.id || from === over.section) return arrangement;
  if (over.section !== "favorites" && over.section !== naturalSectionOf(chat)) return arrangement;
  const next = { ...arrangement };
  if (from) next[from] = next[from].filter((id) => id !== chat.id);
  const target = next[over.section].filter((id) => id !== chat.id);
  const at = target.indexOf(over.rowId);
  target.splice(at < 0 ? target.length : over.before ? at : at + 1, 0, chat.id);
  next[over.section] = target;
  return next;
}

export interface DropOutcome {
  section: SectionId;
  ids: string[];
  /** The favourite flag to set, when the drop changes it. */
  favorite?: boolean;
}

/** What a drop on a row (or on the list itself) does; null when nothing happens. */
export function dropOutcome(arrangement: Arrangement, chat: ChatSummary, targetRowId: string | null): DropOutcome | null {
  const section = sectionHolding(arrangement, chat.id);
  if (!section || (section !== "favorites" && section !== naturalSectionOf(chat))) return null;
  const ids = [...arrangement[section]];
  if (targetRowId && targetRowId !== chat.id && ids.includes(targetRowId)) {
    const from = ids.indexOf(chat.id);
    const to = ids.indexOf(targetRowId);
    ids.splice(from, 1);
    ids.splice(to, 0, chat.id);
  }
  const favorite = section === "favorites" && !chat.is_favorite ? true : section !== "favorites" && chat.is_favorite ? false : undefined;
  return favorite === undefined ? { section, ids } : { section, ids, favorite };
}

/** The unread badge: hidden on the active chat and without unread messages. */
export function unreadBadge(count: number | undefined, collapsed: boolean, active: boolean): string | null {
  if (active || !count || count <= 0) return null;
  const limit = collapsed ? 9 : 99;
  return count > limit ? `${limit}+` : String(count);
}
