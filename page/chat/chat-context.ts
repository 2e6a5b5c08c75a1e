import { createContext, useContext } from "react";

/** One chat as the list keeps it; the chat subsystem fills in the rest. */
export interface ChatSummary {
  id: number;
  unread_count?: number;
  [field: string]: unknown;
}

export interface ChatContextValue {
  chats: Readonly<Record<number, ChatSummary>>;
  currentChat: ChatSummary | null;
  setCurrentChat: (chat: ChatSummary | null) => void;
  typing: Readonly<Record<number, string[]>>;
  unreadTotal: number;
  updateChat: (id: number, patch: Partial<ChatSummary>) => void;
}

export const ChatContext = createContext<ChatContextValue | null>(null);

export function useChatContext(): ChatContextValue {
  const value = useContext(ChatContext);
  if (!value) throw new Error("useChatContext must be used within a ChatProvider");
  return value;
}
