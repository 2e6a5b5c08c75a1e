import type { ChatKind, ChatSummary } from "../api/chat-records";
import type { ChatsMap } from "../chat-context";

/** The sections of the dialog, in the order they show. */
export const FORWARD_SECTIONS = ["direct", "channel", "environment"] as const satisfies readonly ChatKind[];
export type ForwardSectionKind = (typeof FORWARD_SECTIONS)[number];

/**
 * Where each kind of chat is offered: every chat the person can write in, so
 * the company's own channel ("Geral") and the chats with a connected company
 * sit with the channels.
 */
const SECTION_OF: Record<ChatKind, ForwardSectionKind> = {
  direct: "direct",
  channel: "channel",
  enterprise: "channel",
  connect: "channel",
  environment: "environment",
};

export interface ForwardSection {
  kind: ForwardSectionKind;
  chats: ChatSummary[];
}

/** The chats on offer, by section, keeping those whose name holds the query; blocked chats and empty sections are left out. */
export function forwardSections(chats: ChatsMap, query: string): ForwardSection[] {
  const needle = query.trim().toLowerCase();
  const all = Object.values(chats).filter((chat) => !chat.is_blocked && chat.kind !== undefined && (needle === "" || (chat.name ?? "").toLowerCase().includes(needle)));
  return FORWARD_SECTIONS.map((kind) => ({ kind, chats: all.filter((chat) => SECTION_OF[chat.kind!] === kind) })).filter((section) => section.chats.length > 0);
}
