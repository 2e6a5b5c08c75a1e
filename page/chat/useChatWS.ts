import { useQuery } from "@tanstack/react-query";
import { useEffect, useRef } from "react";
import { useNavigate, useParams } from "react-router";
import { ApiError } from "../core/api";
import { channelName, onChannelSubscribed, releaseChannel, retainChannel, type ChannelHookOptions, type PushHandlerMap } from "../core/push";
import { i18n } from "../core/translations";
import { toast } from "../core/ui/toast";
import { chatService } from "./api/chat-service";
import { useChatContext } from "./chat-context";
import { applyCurrentChatEvent, CURRENT_CHAT_EVENTS } from "./chat-state";

const isGone = (error: unknown) => error instanceof ApiError && (error.status === 403 || error.status === 404);

export const chatQueryKey = (chatId: string | number) => ["chat", String(chatId)] as const;

export interface ChatLoaderOptions {
  /** Forgets the company's remembered last chat when it is this one (the navigation store's own call). */
  forgetLastChat?: (companyUuid: string, chatId: string) => void;
}

/**
 * Loads the open chat and makes it current, again whenever its cached entry
 * changes. A chat refused or not found sends the user to the chat home.
 */
export function useChatLoader(chatId: string | number | null | undefined, options: ChatLoaderOptions = {}) {
  const { setCurrentChat } = useChatContext();
  const { enterprise_id: companyUuid } = useParams();
  const navigate = useNavigate();
  const id = chatId === null || chatId === undefined ? "" : String(chatId);
  const query = useQuery({
    queryKey: chatQueryKey(id),
    queryFn: () => chatService.getChat(id),
    enabled: id !== "",
    retry: 1,
  });
  const forget = useRef(options.forgetLastChat);
  useEffect(() => {
    forget.current = options.forgetLastChat;
  });

  useEffect(() => {
    if (query.data) setCurrentChat(query.data.data);
  }, [query.data, setCurrentChat]);

  // Only a refusal or a missing chat means it is gone; other failures leave the page to offer a retry.
  const gone = query.isError && isGone(query.error);
  useEffect(() => {
    if (!gone || !companyUuid || id === "") return;
    toast.error(i18n.t("chat_page.chat_unavailable", "Essa conversa não está mais disponível"), { id: `chat-unavailable-${id}` });
    setCurrentChat(null);
    forget.current?.(companyUuid, id);
    navigate(`/c/${companyUuid}/chat`, { replace: true });
  }, [gone, companyUuid, id, navigate, setCurrentChat]);

  return query;
}

/**
 * Binds a chat's own channel while its name is set. The event names are
 * taken when the channel is bound; each calls the newest handler given.
 * `onSubscribed` runs after every subscription of the channel.
 */
export function useChatChannel(wsChannel: string | null | undefined, handlers: PushHandlerMap, options: ChannelHookOptions = {}): void {
  const latest = useRef(handlers);
  const subscribed = useRef(options.onSubscribed);
  useEffect(() => {
    latest.current = handlers;
    subscribed.current = options.onSubscribed;
  });
  useEffect(() => {
    if (!wsChannel) return;
    const name = channelName(wsChannel);
    const channel = retainChannel(name);
    const bound = Object.keys(latest.current).map((event) => {
      const forward = (data: unknown) => (latest.current[event] as ((payload: unknown) => void) | undefined)?.(data);
      channel.bind(event, forward);
      return [event, forward] as const;
    });
    const unbindSubscribed = onChannelSubscribed(channel, () => subscribed.current?.());
    return () => {
      unbindSubscribed();
      for (const [event, forward] of bound) channel.unbind(event, forward);
      releaseChannel(name);
    };
  }, [wsChannel]);
}

/** The open chat follows its own channel: roles, settings, members joining and leaving, renames. */
export function useCurrentChatEvents(): void {
  const { currentChat, setCurrentChat } = useChatContext();
  const handlers = Object.fromEntries(
    CURRENT_CHAT_EVENTS.map((event) => [
      event,
      (payload: unknown) => {
        const data = (payload as { data?: unknown } | null)?.data;
        if (data && typeof data === "object") setCurrentChat((current) => applyCurrentChatEvent(current, event, data as Record<string, unknown>));
      },
    ]),
  ) as unknown as PushHandlerMap;
  useChatChannel(currentChat?.ws_channel?.name, handlers);
}
