import { useCallback, useMemo, useState, type ReactNode } from "react";
import { useEnterpriseContext } from "../companies";
import { ChatContext, type ChatContextValue, type ChatSummary } from "./chat-context";

const EMPTY_CHATS: Record<number, ChatSummary> = {};

/** The tab's chats of the current company; emptied when the company changes. */
export function ChatProvider({ children }: { children: ReactNode }) {
  const { enterprise } = useEnterpriseContext();
  const companyId = enterprise?.id ?? null;
  // Kept per company: what another company's chats left behind is never shown.
  const [store, setStore] = useState<{ companyId: number | null; chats: Record<number, ChatSummary>; current: ChatSummary | null }>({
    companyId,
    chats: {},
    current: null,
  });
  const [typing] = useState<Record<number, string[]>>({});
  const sameCompany = store.companyId === companyId;
  const chats = sameCompany ? store.chats : EMPTY_CHATS;
  const currentChat = sameCompany ? store.current : null;

  const updateChat = useCallback(
    (id: number, patch: Partial<ChatSummary>) => {
      setStore((previous) => {
        const base = previous.companyId === companyId ? previous.chats : {};
        return { companyId, current: previous.companyId === companyId ? previous.current : null, chats: { ...base, [id]: { ...base[id], ...patch, id } } };
      });
    },
    [companyId],
  );
  const setCurrentChat = useCallback(
    (chat: ChatSummary | null) =>
      setStore((previous) => ({ companyId, chats: previous.companyId === companyId ? previous.chats : {}, current: chat })),
    [companyId],
  );

  const unreadTotal = useMemo(() => Object.values(chats).reduce((sum, chat) => sum + (chat.unread_count ?? 0), 0), [chats]);

  const value = useMemo<ChatContextValue>(
    () => ({ chats, currentChat, setCurrentChat, typing, unreadTotal, updateChat }),
    [chats, currentChat, setCurrentChat, typing, unreadTotal, updateChat],
  );
  return <ChatContext.Provider value={value}>{children}</ChatContext.Provider>;
}
