import { getSessionJson, removeSessionItem, setSessionItem } from "../core/api";
import type { ChatDetail, ChatSummary } from "./api/chat-records";

export const CHATS_KEY = "chat:chats";
export const CURRENT_CHAT_KEY = "chat:currentChat";

/** Stored copies carry their company, so a tab reloaded in another company never shows them. */
interface Stored<T> {
  enterprise_id: number | string | null;
  value: T;
}

function read<T>(key: string): Stored<T> | null {
  const stored = getSessionJson<Stored<T>>(key);
  return stored && typeof stored === "object" && "value" in stored ? stored : null;
}

export function readStoredChats(): Stored<Record<string, ChatSummary>> | null {
  const stored = read<Record<string, ChatSummary>>(CHATS_KEY);
  return stored && stored.value && typeof stored.value === "object" && !Array.isArray(stored.value) ? stored : null;
}

export function readStoredCurrentChat(): Stored<ChatDetail> | null {
  const stored = read<ChatDetail>(CURRENT_CHAT_KEY);
  return stored && stored.value && typeof stored.value === "object" ? stored : null;
}

export function storeChats(enterpriseId: number | string | null, chats: Record<string, ChatSummary>): void {
  setSessionItem(CHATS_KEY, JSON.stringify({ enterprise_id: enterpriseId, value: chats }));
}

export function storeCurrentChat(enterpriseId: number | string | null, chat: ChatDetail | null): void {
  if (chat === null) removeSessionItem(CURRENT_CHAT_KEY);
  else setSessionItem(CURRENT_CHAT_KEY, JSON.stringify({ enterprise_id: enterpriseId, value: chat }));
}

export function forgetStoredChats(): void {
  removeSessionItem(CHATS_KEY);
  removeSessionItem(CURRENT_CHAT_KEY);
}
