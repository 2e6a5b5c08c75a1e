/** What the badge reads of a chat. */
export interface BadgeChat {
  kind?: string | null;
  unread_messages?: number | null;
  notification_level?: string | null;
}

/**
 * The application icon's badge: the unread count of direct chats, else a dot
 * when other chats have unread messages, else none. Muted chats and
 * nonsensical (zero or negative) counts are left out.
 */
export function badgeLabel(chats: Iterable<BadgeChat>): string | null {
  let direct = 0;
  let other = 0;
  for (const chat of chats) {
    if (chat.notification_level === "none") continue;
    const unread = chat.unread_messages ?? 0;
    if (!(unread > 0)) continue;
    if (chat.kind === "direct") direct += unread;
    else other += unread;
  }
  if (direct > 0) return String(direct);
  return other > 0 ? "●" : null;
}
