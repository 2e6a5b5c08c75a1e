import type { ChatKind, ChatSummary } from "../api/chat-records";
import type { ChatsMap } from "../chat-context";

/** The kinds a message may be forwarded to, in the order their sections show. */
export const FORWARD_SECTIONS = ["direct", "channel", "environment"] as const satisfies readonly ChatKind[];
export type ForwardSectionKind = (typeof FORWARD_SECTIONS)[number];

export interface ForwardSection {
  kind: ForwardSectionKind;
  chats: ChatSummary[];
}

/** The chats on offer, by section, keeping those whose name holds the query; empty sections are left out. */
export function forwardSections(chats: ChatsMap, query: string): ForwardSection[] {
  const needle = query.trim().toLowerCase();
  const all = Object.values(chats).filter((chat) => needle === "" || (chat.name ?? "").toLowerCase().includes(needle));
  return FORWARD_SECTIONS.map((kind) => ({ kind, chats: all.filter((chat) => chat.kind === kind) })).filter((section) => section.chats.length > 0);
}
