import type { ChatDetail, ChatList, ChatSummary } from "./api/chat-records";
import type { ChatsMap, TypingMap } from "./chat-context";

const withId = (chat: ChatSummary | null | undefined): chat is ChatSummary => !!chat && chat.id !== undefined && chat.id !== "";

/** The map a chat list gives: favourites first (marked), then channels, environments, directs and connections. */
export function mapFromList(list: ChatList): Record<string, ChatSummary> {
  const favorites = Array.isArray(list.favorites)
    ? list.favorites
    : [...(list.favorites.directs ?? []), ...(list.favorites.environments ?? []), ...(list.favorites.channel ?? [])];
  const map: Record<string, ChatSummary> = {};
  const favoriteIds = new Set<string>();
  for (const chat of favorites.filter(withId)) {
    favoriteIds.add(chat.id);
    map[chat.id] = { ...chat, is_favorite: true };
  }
  for (const chat of [...list.channel, ...list.environments, ...list.directs, ...list.connections].filter(withId)) {
    if (!favoriteIds.has(chat.id)) map[chat.id] = { ...chat, is_favorite: false };
  }
  return map;
}

/** A muted chat never counts towards the unread total. */
export const countsInUnreadTotal = (chat: ChatSummary) => chat.notification_level !== "none";

export function unreadTotal(chats: ChatsMap): number {
  let total = 0;
  for (const chat of Object.values(chats)) if (countsInUnreadTotal(chat)) total += chat.unread_messages ?? 0;
  return total;
}

/** The summary added for a chat first heard of through an event, from its detail and the event. */
export function summaryFromDetail(detail: ChatDetail, partial: Partial<ChatSummary>): ChatSummary {
  return {
    id: detail.id,
    kind: detail.kind,
    name: detail.name,
    description: detail.description ?? null,
    unread_messages: partial.unread_messages ?? detail.unread_messages,
    last_message: partial.last_message ?? null,
    ws_channel: detail.ws_channel,
    avatar: detail.avatar,
    is_favorite: partial.is_favorite ?? detail.is_favorite,
    status: detail.status ?? "offline",
    members_count: detail.participants?.length ?? 0,
    is_shared: partial.is_shared,
    external_with: partial.external_with,
    enterprises: partial.enterprises,
    notification_level: partial.notification_level,
    is_external: partial.is_external ?? detail.is_external,
    origin_enterprise: partial.origin_enterprise ?? detail.origin_enterprise,
    is_blocked: partial.is_blocked ?? detail.is_blocked,
  };
}

export function withTyping(typing: TypingMap, chatId: string, user: { id: number; name: string }, on: boolean): TypingMap {
  const list = typing[chatId] ?? [];
  const index = list.findIndex((entry) => entry.id === user.id);
  if (!on) {
    if (index === -1) return typing;
    const rest = list.filter((entry) => entry.id !== user.id);
    const next = { ...typing };
    if (rest.length === 0) delete next[chatId];
    else next[chatId] = rest;
    return next;
  }
  if (index !== -1 && list[index]!.name === user.name) return typing;
  const nextList = index === -1 ? [...list, user] : list.map((entry) => (entry.id === user.id ? user : entry));
  return { ...typing, [chatId]: nextList };
}

export interface PresenceChange {
  user_id: number;
  user_name?: string;
  status: ChatSummary["status"];
}

const isDirect = (chat: { kind?: string }) => chat.kind === "direct";
const hasParticipant = (chat: ChatDetail, userId: number) => (chat.participants ?? []).some((p) => p.user?.id === userId);

/** One person's presence in the map: their direct chat (the open one first) gets the status. */
export function chatsWithPresence(chats: ChatsMap, current: ChatDetail | null, change: PresenceChange): ChatsMap {
  let target: ChatSummary | undefined;
  if (current && isDirect(current) && hasParticipant(current, change.user_id)) target = chats[current.id];
  target ??= Object.values(chats).find(
    (chat) => isDirect(chat) && (chat.contact_user_id !== undefined ? chat.contact_user_id === change.user_id : chat.name === change.user_name),
  );
  if (!target || target.status === change.status) return chats;
  return { ...chats, [target.id]: { ...target, status: change.status } };
}

/** The same change in the open chat: its own status when direct, and every matching participant. */
export function currentWithPresence(current: ChatDetail | null, change: PresenceChange): ChatDetail | null {
  if (!current) return current;
  let changed = false;
  let next: ChatDetail = current;
  if (isDirect(current) && hasParticipant(current, change.user_id) && current.status !== change.status) {
    next = { ...next, status: change.status };
    changed = true;
  }
  const participants = (current.participants ?? []).map((p) => {
    if (!p.user || p.user.id !== change.user_id || p.user.status === change.status) return p;
    changed = true;
    return { ...p, user: { ...p.user, status: change.status } };
  });
  return changed ? { ...next, participants } : current;
}

export interface SnapshotMember {
  id: number;
  name?: string;
  status?: ChatSummary["status"];
}

/** A presence snapshot applied to the open chat and the map; untouched values keep their identity. */
export function applySnapshot(chats: ChatsMap, current: ChatDetail | null, members: SnapshotMember[], userId: number | undefined) {
  const byId = new Map<number, ChatSummary["status"]>();
  const byName = new Map<string, ChatSummary["status"]>();
  for (const member of members) {
    if (!member.status) continue;
    byId.set(Number(member.id), member.status);
    if (member.name) byName.set(member.name, member.status);
  }
  let nextCurrent = current;
  if (current && (current.participants ?? []).length > 0) {
    let changed = false;
    const participants = current.participants.map((p) => {
      const status = p.user ? byId.get(p.user.id) : undefined;
      if (!p.user || status === undefined || p.user.status === status) return p;
      changed = true;
      return { ...p, user: { ...p.user, status } };
    });
    if (changed) {
      const other = participants.find((p) => p.user && p.user.id !== userId);
      const otherStatus = other?.user ? byId.get(other.user.id) : undefined;
      nextCurrent = { ...current, participants, ...(isDirect(current) && otherStatus ? { status: otherStatus } : {}) };
    }
  }
  let nextChats = chats;
  for (const chat of Object.values(chats)) {
    if (!isDirect(chat)) continue;
    const status = chat.contact_user_id !== undefined ? byId.get(chat.contact_user_id) : chat.name ? byName.get(chat.name) : undefined;
    if (status === undefined || status === chat.status) continue;
    if (nextChats === chats) nextChats = { ...chats };
    (nextChats as Record<string, ChatSummary>)[chat.id] = { ...chat, status };
  }
  return { chats: nextChats, current: nextCurrent };
}

/**
 * Where to go when the open route shows a chat the user left: the part of the
 * path before "/chat/{id}" plus "/chat". Whole segments are compared, so
 * leaving chat 12 does not move someone reading chat 123.
 */
export function pathAfterLeaving(pathname: string, chatId: string): string | null {
  const segments = pathname.split("/");
  for (let i = 0; i < segments.length - 1; i += 1) {
    if (segments[i] === "chat" && segments[i + 1] === chatId) return `${segments.slice(0, i).join("/")}/chat`;
  }
  return null;
}

/** The events of a chat's own channel that change the open chat. */
export const CURRENT_CHAT_EVENTS = [
  "chat.member.role.updated",
  "chat.settings.updated",
  "chat.member.added",
  "chat.member.removed",
  "chat.member.left",
  "chat.system.event",
] as const;
export type CurrentChatEvent = (typeof CURRENT_CHAT_EVENTS)[number];

const ROLES = new Set(["owner", "admin", "member"]);

/**
 * One event of the open chat's channel applied to it; events of another chat
 * leave it as it is, and people already among the participants are not added
 * twice.
 */
export function applyCurrentChatEvent(current: ChatDetail | null, event: CurrentChatEvent, data: Record<string, unknown>): ChatDetail | null {
  if (!current) return current;
  if (event === "chat.system.event") {
    if (String(data.chat_id ?? current.id) !== String(current.id)) return current;
    const system = (data.system ?? null) as { kind?: string; new_value?: unknown } | null;
    if (system?.kind === "chat_renamed" && typeof system.new_value === "string" && system.new_value !== "") return { ...current, name: system.new_value };
    if (system?.kind === "chat_description_updated") return { ...current, description: typeof system.new_value === "string" ? system.new_value : null };
    return current;
  }
  if (String(data.chat_id) !== String(current.id)) return current;
  const participants = current.participants ?? [];
  switch (event) {
    case "chat.member.role.updated": {
      const userId = Number(data.user_id);
      if (typeof data.role !== "string" || !ROLES.has(data.role)) return current;
      const role = data.role as ChatDetail["participants"][number]["role"];
      return { ...current, participants: participants.map((p) => (p.user?.id === userId ? { ...p, role } : p)) };
    }
    case "chat.settings.updated": {
      const settings = data.settings && typeof data.settings === "object" ? (data.settings as Partial<ChatDetail["settings"]>) : {};
      return { ...current, settings: { ...current.settings, ...settings } };
    }
    case "chat.member.added": {
      const given = (Array.isArray(data.participants) ? data.participants : data.participant ? [data.participant] : []) as ChatDetail["participants"];
      const known = new Set(participants.map((p) => p.user?.id));
      const fresh = given.filter((p) => p?.user && !known.has(Number(p.user.id)) && known.add(Number(p.user.id)));
      return fresh.length === 0 ? current : { ...current, participants: [...participants, ...fresh], members_count: participants.length + fresh.length };
    }
    case "chat.member.removed":
    case "chat.member.left": {
      const userId = Number(data.user_id);
      const rest = participants.filter((p) => p.user?.id !== userId);
      return rest.length === participants.length ? current : { ...current, participants: rest, members_count: rest.length };
    }
  }
}
