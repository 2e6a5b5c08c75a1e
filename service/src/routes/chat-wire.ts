import type { Db } from "../db/database.js";
import { environmentRoleFor } from "../auth/access.js";
import { environmentById } from "../models/boards.js";
import {
  lastMessageOf,
  linkedCardsOf,
  mediasOf,
  mentionsOf,
  messageById,
  reactionsOf,
  unreadCountOf,
  type ChatMediaRow,
  type ChatMessageRow,
} from "../models/chat-messages.js";
import { chatById, chatParticipants, type ChatMemberRow, type ChatRow } from "../models/chats.js";
import { membershipOf } from "../models/enterprises.js";
import { companyOfChatFor, partnerCompanyFor } from "../models/partner-chats.js";
import { userById, type UserRow } from "../models/users.js";

/** The chat's own push channel as the service names it (the page adds the deployment tag). */
export const chatChannelName = (chatId: number) => `private-chat.${chatId}`;

export const mediaUrl = (origin: string, uuid: string) => `${origin}/api/chats/medias/${uuid}`;

export function wireAuthor(user: UserRow | undefined) {
  if (!user) return null;
  return {
    id: user.id,
    name: user.name,
    email: user.email,
    about: null,
    profile_picture: user.profile_photo_path,
    color_icon_enterprise: { color: user.color, letter: (user.name[0] ?? "").toUpperCase() },
  };
}

export function wireMedia(origin: string, m: ChatMediaRow) {
  return { id: m.uuid, url: mediaUrl(origin, m.uuid), type: m.mime, name: m.name, size: m.size };
}

/** Messages as the page reads them, with files, reactions, parents and forwarded originals. */
export function wireMessages(db: Db, origin: string, rows: ChatMessageRow[]) {
  const ids = rows.map((r) => r.id);
  const medias = mediasOf(db, ids);
  const reactions = reactionsOf(db, ids);
  const linked = linkedCardsOf(db, ids);
  const users = new Map<number, UserRow | undefined>();
  const userOf = (id: number | null) => {
    if (id === null) return undefined;
    if (!users.has(id)) users.set(id, userById(db, id));
    return users.get(id);
  };
  return rows.map((row) => {
    const own = medias.filter((m) => m.message_id === row.id);
    const audio = own.find((m) => m.kind === "audio");
    const byEmoji: Record<string, { id: number; name: string }[]> = {};
    for (const r of reactions) if (r.message_id === row.id) (byEmoji[r.emoji] ??= []).push({ id: r.user_id, name: r.name });
    const parent = row.parent_id ? messageById(db, row.parent_id) : undefined;
    const original = row.forwarded_from_id ? messageById(db, row.forwarded_from_id) : undefined;
    const originalChat = original ? chatById(db, original.chat_id) : undefined;
    const originalMedias = original ? mediasOf(db, [original.id]) : [];
    // A webhook post keeps what was posted beside its system fields; the page reads it from the content.
    const { webhook, webhook_id, ...system } = (row.system ? JSON.parse(row.system) : {}) as { webhook?: unknown; webhook_id?: unknown } & Record<string, unknown>;
    return {
      id: row.id,
      chat_id: row.chat_id,
      content: {
        text: row.deleted_at ? "" : row.text,
        medias: own.filter((m) => m.kind === "media").map((m) => wireMedia(origin, m)),
        audio: audio ? { id: audio.uuid, url: mediaUrl(origin, audio.uuid), duration: audio.duration ?? 0, size: audio.size } : null,
        ...(webhook ? { webhook, webhook_id } : {}),
      },
      mentions: mentionsOf(db, row.id).map((user_id) => ({ user_id })),
      author: wireAuthor(userOf(row.user_id)),
      parent: parent
        ? { id: parent.id, text: parent.deleted_at ? "" : parent.text, author: wireAuthor(userOf(parent.user_id)), deleted_at: parent.deleted_at }
        : null,
      sent_at: row.sent_at,
      edited_at: row.edited_at,
      deleted_at: row.deleted_at,
      reactions: byEmoji,
      forwarded_from: original
        ? {
            text: original.deleted_at ? "" : original.text,
            author: { name: userOf(original.user_id)?.name ?? "" },
            chat: { name: originalChat?.name ?? "" },
            medias: originalMedias.filter((m) => m.kind === "media").map((m) => wireMedia(origin, m)),
            audio: originalMedias.find((m) => m.kind === "audio") ? { url: mediaUrl(origin, originalMedias.find((m) => m.kind === "audio")!.uuid) } : null,
          }
        : null,
      linked_cards: linked.filter((card) => card.message_id === row.id).map(({ id, uuid, title }) => ({ id, uuid, title })),
      scheduled_at: row.scheduled_at,
      schedule_status: row.scheduled_at ? "sent" : null,
      ...(row.system ? { system } : {}),
    };
  });
}

export function wireMessage(db: Db, origin: string, row: ChatMessageRow) {
  return wireMessages(db, origin, [row])[0]!;
}

/** One chat as the user sees it in lists: the other person of a direct, unread count, last message. */
export function wireSummary(db: Db, origin: string, chat: ChatRow, member: ChatMemberRow | undefined, viewerId: number) {
  const participants = chatParticipants(db, chat.id);
  const other = chat.kind === "direct" ? participants.find((p) => p.user_id !== viewerId) : undefined;
  const environment = chat.environment_id ? environmentById(db, chat.environment_id) : undefined;
  const last = lastMessageOf(db, chat.id);
  const name = other ? other.name : environment ? environment.name : chat.name;
  const avatar = other
    ? { kind: "direct", profile_picture: other.profile_photo_path, color: other.color, letter: (other.name[0] ?? "").toUpperCase() }
    : environment
      ? { kind: "environment", photo: environment.photo, color: environment.color }
      : { kind: "channel", photo: chat.photo ?? "", color: chat.color };
  const role = member?.role;
  const partner = partnerCompanyFor(db, chat, viewerId);
  return {
    id: chat.id,
    kind: chat.kind,
    name,
    description: chat.description,
    avatar,
    unread_messages: member ? unreadCountOf(db, chat.id, viewerId, member.last_read_message_id) : 0,
    last_message: last ? wireMessage(db, origin, last) : null,
    ws_channel: { name: chatChannelName(chat.id) },
    is_favorite: member?.is_favorite === 1,
    notification_level: member?.notification_level ?? "all",
    manually_unread: member?.manually_unread === 1,
    status: other ? other.status : "offline",
    ...(other ? { contact_user_id: other.user_id } : {}),
    ...(chat.environment_id ? { environment_id: chat.environment_id } : {}),
    is_shared: false,
    enterprises: [],
    is_external: partner !== undefined,
    origin_enterprise: partner ?? null,
    is_blocked: chat.is_blocked === 1,
    members_count: participants.length,
    // an environment's chat is managed through the environment's sharing, by its owners
    can_manage: environment ? environmentRoleFor(db, environment, viewerId) === "owner" : chat.kind !== "direct" && (role === "owner" || role === "admin"),
  };
}

/** The open chat: the summary with its members and settings. */
export function wireDetail(db: Db, origin: string, chat: ChatRow, member: ChatMemberRow | undefined, viewerId: number) {
  const partner = partnerCompanyFor(db, chat, viewerId);
  const own = companyOfChatFor(db, chat, viewerId);
  return {
    ...wireSummary(db, origin, chat, member, viewerId),
    participants: chatParticipants(db, chat.id).map((p) => ({
      user: { id: p.user_id, name: p.name, email: p.email, photo: p.profile_photo_path, profile_picture: p.profile_photo_path, status: p.status },
      role: p.role,
      // a partner chat's other person belongs to the partner company
      ...(partner && p.user_id !== viewerId && !membershipOf(db, own, p.user_id) ? { is_external: true, origin_enterprise: partner } : { is_external: false, origin_enterprise: null }),
      color: p.color,
      letter: (p.name[0] ?? "").toUpperCase(),
    })),
    settings: { visibility: chat.visibility, only_admins_can_post: chat.only_admins_can_post === 1 },
  };
}
