import { useCallback, useContext, useState } from "react";
import { useNavigate, useParams } from "react-router";
import { i18n } from "../../core/translations";
import { toast } from "../../core/ui/toast";
import { chatService } from "../api/chat-service";
import { ChatContext } from "../chat-context";

/**
 * Opens the direct chat with a person, making it when there is none. The
 * person is found by user id only: two people may share a name.
 */
export function useOpenDirectChat() {
  const { enterprise_id: companyUuid } = useParams();
  const navigate = useNavigate();
  // tolerant of a host without the chat provider (a message shown outside the chat pages)
  const context = useContext(ChatContext);
  const chats = context?.chats;
  const updateChat = context?.updateChat;
  const [isPending, setPending] = useState(false);
  const open = useCallback(
    async (person: { id: number; name?: string }) => {
      const failed = () => toast.error(i18n.t("chat_page.mention.open_failed", "Não foi possível abrir a conversa"));
      if (!companyUuid || !Number.isFinite(Number(person.id))) {
        failed();
        return;
      }
      const go = (chatId: string) => navigate(`/c/${companyUuid}/chat/${encodeURIComponent(chatId)}/messages`);
      const known = Object.values(chats ?? {}).find((chat) => chat.kind === "direct" && chat.contact_user_id === Number(person.id));
      if (known) {
        go(known.id);
        return;
      }
      setPending(true);
      try {
        const answer = (await chatService.createDirect({ body: { user_id: Number(person.id) } })) as { data?: { id?: string | number } } | null;
        const id = answer?.data?.id;
        if (id === undefined || id === null) throw new Error("no chat in the answer");
        updateChat?.({ id: String(id) });
        go(String(id));
      } catch {
        failed();
      } finally {
        setPending(false);
      }
    },
    [chats, companyUuid, navigate, updateChat],
  );
  return { open, isPending };
}
