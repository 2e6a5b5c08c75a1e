import { useCallback } from "react";
import { useLocation, useNavigate } from "react-router";
import { useChatContext, type ChatSummary } from "../chat";
import { useEnterpriseContext } from "../companies";
import { sectionTarget, type ChatHint, type SidebarSection } from "./sections";

function chatHints(chats: Readonly<Record<number, ChatSummary>>): ChatHint[] {
  return Object.values(chats).map((chat) => ({ id: chat.id, last_message: chat.last_message as ChatHint["last_message"] }));
}

/** Opens a section of the current company; does nothing without one. */
export function useOpenSection(): (section: SidebarSection) => void {
  const { enterprise } = useEnterpriseContext();
  const { currentChat, chats } = useChatContext();
  const { pathname, search } = useLocation();
  const navigate = useNavigate();
  return useCallback(
    (section: SidebarSection) => {
      if (!enterprise) return;
      navigate(
        sectionTarget(section, {
          companyUuid: enterprise.uuid,
          here: pathname + search,
          openChatId: currentChat?.id ?? null,
          loadedChats: chatHints(chats),
        }),
      );
    },
    [enterprise, currentChat, chats, pathname, search, navigate],
  );
}
