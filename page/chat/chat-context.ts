import { createContext, useContext, type SetStateAction } from "react";
import type { ChatDetail, ChatList, ChatSummary } from "./api/chat-records";

/** The user's chats of the current company, by chat id (as text). */
export type ChatsMap = Readonly<Record<string, ChatSummary>>;
/** Who is typing, by chat id; a chat with nobody typing has no entry. */
export type TypingMap = Readonly<Record<string, readonly { id: number; name: string }[]>>;

export interface MarkReadAnswer {
  data?: { chats?: { id: string | number; unread_messages?: number; last_message?: ChatSummary["last_message"] }[] };
}

export interface ChatContextValue {
  chats: ChatsMap;
  /** Replaces the map; a list fetched for another company than the current one is dropped. */
  populateFromList: (list: ChatList, forCompany?: number | string | null) => void;
  updateChat: (partial: Partial<ChatSummary> & { id: string | number }, enterpriseUuid?: string) => void;
  updateChats: (answer: MarkReadAnswer) => void;
  clearChatUnread: (chatId: string | number) => void;
  setChatFavorite: (chatId: string | number, favorite: boolean) => void;
  removeChat: (chatId: string | number) => void;
  totalUnreadMessages: () => number;
  /** The same total, as a value for the sidebar's badge. */
  unreadTotal: number;
  currentChat: ChatDetail | null;
  setCurrentChat: (next: SetStateAction<ChatDetail | null>) => void;
  typingByChatId: TypingMap;
  applyTyping: (chatId: string | number, userId: unknown, userName: string, isTyping: boolean) => void;
}

export const ChatContext = createContext<ChatContextValue | null>(null);

export function useChatContext(): ChatContextValue {
  const value = useContext(ChatContext);
  if (!value) throw new Error("useChatContext must be used within a ChatProvider");
  return value;
}
