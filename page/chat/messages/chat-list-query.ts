import { useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useCallback, useEffect, useRef } from "react";
import { useEnterpriseContext } from "../../companies";
import { i18n } from "../../core/translations";
import { toast } from "../../core/ui/toast";
import { chatApi } from "../api/chat-api";
import { chatService } from "../api/chat-service";
import type { ChatList } from "../api/chat-records";
import { useChatContext } from "../chat-context";
import { withSectionOrder, type ChatsStyle, type SectionId } from "./sidebar-order";

export const chatListKey = (companyId: number | string | null | undefined) => ["chats", companyId ?? null] as const;

/** Read again every minute while the page is seen, never in the background. */
const REFRESH_MS = 60_000;

type ListAnswer = { data: ChatList };

/** The user's chat list of the current company; each new answer repopulates the chats map. */
export function useChats() {
  const { enterprise } = useEnterpriseContext();
  const { populateFromList } = useChatContext();
  const companyId = enterprise?.id ?? null;
  const query = useQuery({
    queryKey: chatListKey(companyId),
    queryFn: () => chatService.listChats(),
    enabled: companyId !== null,
    refetchInterval: REFRESH_MS,
    refetchIntervalInBackground: false,
    refetchOnWindowFocus: true,
  });
  // Structural sharing keeps the lists' identity while nothing in them changed, so a new order alone does not repopulate.
  const data = query.data?.data;
  const latest = useRef(data);
  useEffect(() => {
    latest.current = data;
  });
  useEffect(() => {
    if (latest.current && companyId !== null) populateFromList(latest.current, companyId);
  }, [data?.favorites, data?.directs, data?.channel, data?.environments, data?.connections, companyId, populateFromList]);
  return query;
}

function patchList(queryClient: QueryClient, companyId: number | string | null, change: (list: ChatList) => ChatList) {
  queryClient.setQueryData<ListAnswer>(chatListKey(companyId), (answer) => (answer ? { ...answer, data: change(answer.data) } : answer));
}

/** Writes a section's order at once and saves it; the local order stays when the save fails. */
export function useSaveSectionOrder() {
  const queryClient = useQueryClient();
  const { enterprise } = useEnterpriseContext();
  const companyId = enterprise?.id ?? null;
  return useCallback(
    (section: SectionId, ids: readonly string[]) => {
      const current = queryClient.getQueryData<ListAnswer>(chatListKey(companyId))?.data.chats_style;
      const style = withSectionOrder(current, section, ids);
      patchList(queryClient, companyId, (list) => ({ ...list, chats_style: style }));
      chatApi
        .updateChatsStyle({ body: { chats_style: style } })
        .then((answer) => {
          const saved = (answer as { data?: { chats_style?: ChatsStyle }; chats_style?: ChatsStyle } | null) ?? null;
          const next = saved?.data?.chats_style ?? saved?.chats_style;
          if (next) patchList(queryClient, companyId, (list) => ({ ...list, chats_style: next }));
        })
        .catch(() => toast.error(i18n.t("chat_page.sidebar.errors.save_order", "Erro ao salvar ordenação")));
    },
    [queryClient, companyId],
  );
}

/** Sets a chat's favourite flag to the state wanted; a refusal puts the old flag back. */
export function useToggleChatFavorite() {
  const queryClient = useQueryClient();
  const { enterprise } = useEnterpriseContext();
  const { setChatFavorite } = useChatContext();
  return useCallback(
    (chatId: string, favorite: boolean) => {
      setChatFavorite(chatId, favorite);
      return chatService.toggleFavorite(chatId, favorite).then(
        () => void queryClient.invalidateQueries({ queryKey: chatListKey(enterprise?.id) }),
        () => {
          setChatFavorite(chatId, !favorite);
          toast.error(i18n.t("chat_page.sidebar.errors.favorite", "Não foi possível atualizar os favoritos"));
        },
      );
    },
    [queryClient, enterprise?.id, setChatFavorite],
  );
}

const without = (list: ChatList["channel"], chatId: string) => list.filter((chat) => chat.id !== chatId);

/** Hides a chat from the list; only an answer saying it is hidden takes the row away. */
export function useHideChat() {
  const queryClient = useQueryClient();
  const { enterprise } = useEnterpriseContext();
  const { removeChat } = useChatContext();
  const companyId = enterprise?.id ?? null;
  return useCallback(
    (chatId: string) =>
      chatApi.toggleList(chatId, true).then(
        (answer) => {
          if ((answer as { data?: { action?: string } } | null)?.data?.action !== "hidden") return;
          removeChat(chatId);
          patchList(queryClient, companyId, (list) => ({
            ...list,
            favorites: Array.isArray(list.favorites)
              ? without(list.favorites, chatId)
              : {
                  ...list.favorites,
                  directs: without(list.favorites.directs, chatId),
                  environments: without(list.favorites.environments, chatId),
                  channel: without(list.favorites.channel, chatId),
                  connections: list.favorites.connections && without(list.favorites.connections, chatId),
                },
            channel: without(list.channel, chatId),
            environments: without(list.environments, chatId),
            directs: without(list.directs, chatId),
            connections: without(list.connections, chatId),
          }));
        },
        () => toast.error(i18n.t("chat_page.sidebar.errors.hide_chat", "Erro ao ocultar conversa")),
      ),
    [queryClient, companyId, removeChat],
  );
}
