import type { PositionStore } from "../timeline/ChatMessages";

/**
 * The frame's navigation store (remembered last chat, reading positions). The
 * frame sits above chat in the layering, so it hands its store in at start.
 */
export interface ChatNavigationStore {
  getLastChatId: (companyUuid: string) => string | null;
  setLastChatId: (companyUuid: string, chatId: string) => void;
  clearLastChatId: (companyUuid: string, chatId: string) => void;
  positions: PositionStore;
}

let store: ChatNavigationStore | null = null;

export function registerChatNavigation(next: ChatNavigationStore): void {
  store = next;
}

export function chatNavigation(): ChatNavigationStore | null {
  return store;
}
