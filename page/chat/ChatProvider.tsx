import { onWindowEvent } from "../core/events";
import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode, type SetStateAction } from "react";
import { useLocation, useNavigate } from "react-router";
import { useAuth } from "../auth";
import { useEnterpriseContext } from "../companies";
import { useCompanyChannel, useCompanyUserChannel, useUserChannel, type PushHandlerMap } from "../core/push";
import { invalidateNotificationsSoon, useAppBadge, useChatMessageAlerts, useUnreadTitleBlink } from "../notifications";
import { i18n } from "../core/translations";
import { toast } from "../core/ui/toast";
import { chatService } from "./api/chat-service";
import { chatSchemas, type ChatDetail, type ChatList, type ChatSummary } from "./api/chat-records";
import { appendChatMessage, chatMessagesKey, type MessageList } from "./messages/message-cache";
import { ChatContext, type ChatContextValue, type ChatsMap, type MarkReadAnswer, type TypingMap } from "./chat-context";
import {
  applySnapshot,
  chatsWithPresence,
  currentWithPresence,
  mapFromList,
  pathAfterLeaving,
  summaryFromDetail,
  unreadTotal,
  withTyping,
  type PresenceChange,
  type SnapshotMember,
} from "./chat-state";
import { forgetStoredChats, readStoredChats, readStoredCurrentChat, storeChats, storeCurrentChat } from "./chat-storage";

/** Someone stops counting as typing this long after their last signal. */
export const TYPING_TTL_MS = 7_000;
/** How long after a channel's confirmation the list's re-read waits for the other channel's. */
export const CATCH_UP_GATHER_MS = 100;

type CompanyId = number | string | null;

interface State {
  /** The company the chats and the open chat belong to. */
  companyId: CompanyId;
  chats: ChatsMap;
  current: ChatDetail | null;
  typing: TypingMap;
}

const EMPTY_CHATS: ChatsMap = {};
const EMPTY_TYPING: TypingMap = {};
const EMPTY: State = { companyId: null, chats: EMPTY_CHATS, current: null, typing: EMPTY_TYPING };

function startState(): State {
  const chats = readStoredChats();
  const current = readStoredCurrentChat();
  const companyId = chats?.enterprise_id ?? current?.enterprise_id ?? null;
  return {
    companyId,
    chats: chats && chats.enterprise_id === companyId ? chats.value : EMPTY_CHATS,
    current: current && current.enterprise_id === companyId ? current.value : null,
    typing: EMPTY_TYPING,
  };
}

const record = (value: unknown): Record<string, unknown> | null =>
  value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
/** Chat-channel and company-user payloads carry their fields under `data`. */
const dataOf = (payload: unknown) => record(record(payload)?.data) ?? null;
const idText = (value: unknown) => (value === null || value === undefined || value === "" ? "" : String(value));
type Listener = (payload: unknown) => void;
const withDotted = (map: Record<string, Listener>) =>
  Object.fromEntries(Object.entries(map).flatMap(([name, run]) => [[name, run], [`.${name}`, run]]));

/** The user's chats of the current company, the open chat and who is typing, kept current from push. */
export function ChatProvider({ children }: { children: ReactNode }) {
  const { enterprise } = useEnterpriseContext();
  const { user } = useAuth();
  const queryClient = useQueryClient();
  const navigate = useNavigate();
  const location = useLocation();
  const companyId: CompanyId = enterprise?.id ?? null;
  const companyUuid = enterprise?.uuid;
  const userId = user?.id;
  const [state, setState] = useState<State>(startState);
  const timers = useRef(new Map<string, ReturnType<typeof setTimeout>>());
  const dnd = user?.dnd === true;
  const pathname = location.pathname;
  // What callbacks made earlier read when they run; refreshed after every render, before the other effects.
  const latest = useRef({ companyId, companyUuid, userId, state });
  useEffect(() => {
    latest.current = { companyId, companyUuid, userId, state };
  });

  /** Applies a change to the latest state of this company and stores what changed. */
  const commit = useCallback((change: (previous: State) => State) => {
    setState((previous) => {
      const base = previous.companyId === latest.current.companyId ? previous : { ...EMPTY, companyId: latest.current.companyId };
      const next = change(base);
      if (next === base) return previous;
      if (next.chats !== previous.chats) storeChats(next.companyId, next.chats as Record<string, ChatSummary>);
      if (next.current !== previous.current) storeCurrentChat(next.companyId, next.current);
      return next;
    });
  }, []);

  const clearTimers = useCallback(() => {
    for (const timer of timers.current.values()) clearTimeout(timer);
    timers.current.clear();
  }, []);

  // The first company seen keeps a reload's stored map if it is that company's; any later
  // change (another company, or none when the session ends) empties everything.
  const seenCompany = useRef<CompanyId | undefined>(undefined);
  useEffect(() => {
    if (companyId === null && seenCompany.current === undefined) return;
    const first = seenCompany.current === undefined;
    const previous = seenCompany.current;
    seenCompany.current = companyId;
    if (first) {
      setState((s) => (s.companyId === companyId ? s : { ...EMPTY, companyId }));
      return;
    }
    if (previous === companyId) return;
    clearTimers();
    forgetStoredChats();
    setState({ ...EMPTY, companyId });
  }, [companyId, clearTimers]);

  useEffect(() => clearTimers, [clearTimers]);

  const populateFromList = useCallback(
    (list: ChatList, forCompany?: CompanyId) => {
      if (forCompany !== undefined && forCompany !== latest.current.companyId) return;
      commit((s) => ({ ...s, chats: mapFromList(list) }));
    },
    [commit],
  );

  const updateChat = useCallback<ChatContextValue["updateChat"]>(
    (partial, enterpriseUuid) => {
      const id = idText(partial.id);
      if (id === "") return;
      // A chat of another company never enters this company's map.
      if (enterpriseUuid && latest.current.companyUuid && enterpriseUuid !== latest.current.companyUuid) return;
      if (latest.current.state.chats[id]) {
        commit((s) => (s.chats[id] ? { ...s, chats: { ...s.chats, [id]: { ...s.chats[id], ...partial, id } } } : s));
        return;
      }
      const askedFor = latest.current.companyId;
      chatService.getChat(id, enterpriseUuid).then(
        ({ data }) => {
          if (latest.current.companyId !== askedFor) return;
          commit((s) => (s.chats[id] ? s : { ...s, chats: { ...s.chats, [id]: summaryFromDetail(data, partial) } }));
        },
        (error: unknown) => console.error("[chat] could not load chat", id, error),
      );
    },
    [commit],
  );

  const updateChats = useCallback(
    (answer: MarkReadAnswer) =>
      commit((s) => {
        let chats = s.chats;
        for (const entry of answer.data?.chats ?? []) {
          const id = idText(entry.id);
          const known = chats[id];
          if (!known) continue;
          chats = { ...chats, [id]: { ...known, unread_messages: entry.unread_messages, last_message: entry.last_message } };
        }
        return chats === s.chats ? s : { ...s, chats };
      }),
    [commit],
  );

  const patchChat = useCallback(
    (chatId: string | number, patch: Partial<ChatSummary>) =>
      commit((s) => {
        const id = idText(chatId);
        return s.chats[id] ? { ...s, chats: { ...s.chats, [id]: { ...s.chats[id], ...patch } } } : s;
      }),
    [commit],
  );
  const clearChatUnread = useCallback((chatId: string | number) => patchChat(chatId, { unread_messages: 0 }), [patchChat]);
  const setChatFavorite = useCallback((chatId: string | number, favorite: boolean) => patchChat(chatId, { is_favorite: favorite }), [patchChat]);
  const removeChat = useCallback(
    (chatId: string | number) =>
      commit((s) => {
        const id = idText(chatId);
        if (!s.chats[id]) return s;
        const chats = { ...s.chats };
        delete chats[id];
        return { ...s, chats };
      }),
    [commit],
  );

  const setCurrentChat = useCallback(
    (next: SetStateAction<ChatDetail | null>) =>
      commit((s) => {
        const current = typeof next === "function" ? next(s.current) : next;
        return current === s.current ? s : { ...s, current };
      }),
    [commit],
  );

  const applyTyping = useCallback<ChatContextValue["applyTyping"]>(
    (chatId, rawUserId, userName, isTyping) => {
      const chat = idText(chatId);
      const typingUser = Number(rawUserId);
      if (chat === "" || rawUserId === null || rawUserId === "" || !Number.isFinite(typingUser)) return;
      if (typingUser === Number(latest.current.userId)) return;
      const key = `${chat}:${typingUser}`;
      clearTimeout(timers.current.get(key));
      timers.current.delete(key);
      const set = (on: boolean) => setState((s) => {
        const typing = withTyping(s.typing, chat, { id: typingUser, name: userName }, on);
        return typing === s.typing ? s : { ...s, typing };
      });
      set(isTyping);
      if (isTyping) {
        timers.current.set(
          key,
          setTimeout(() => {
            timers.current.delete(key);
            set(false);
          }, TYPING_TTL_MS),
        );
      }
    },
    [],
  );

  const applyPresence = useCallback(
    (payload: unknown) => {
      const body = record(payload);
      const changedUser = Number(body?.user_id);
      const status = body?.status;
      if (!body || !Number.isFinite(changedUser) || (status !== "online" && status !== "absent" && status !== "offline")) return;
      const change: PresenceChange = { user_id: changedUser, user_name: typeof body.user_name === "string" ? body.user_name : undefined, status };
      commit((s) => {
        const chats = chatsWithPresence(s.chats, s.current, change);
        const current = currentWithPresence(s.current, change);
        return chats === s.chats && current === s.current ? s : { ...s, chats, current };
      });
    },
    [commit],
  );

  const addFromEvent = useCallback(
    (payload: unknown) => {
      const parsed = chatSchemas().chatSummarySchema.safeParse(dataOf(payload));
      if (!parsed.success || parsed.data.id === "") return null;
      const chat = parsed.data;
      commit((s) => (s.chats[chat.id] ? s : { ...s, chats: { ...s.chats, [chat.id]: { ...chat, is_favorite: false } } }));
      return chat;
    },
    [commit],
  );

  // Messages of other chats: the list's count and last message, the user's own from another device, and the alert.
  const onMessageReceived = useChatMessageAlerts({
    chatOf: (chatId) => latest.current.state.chats[chatId],
    updateChat: (event, enterpriseUuid) => {
      const last = chatSchemas().chatMessageSchema.safeParse(event.lastMessage);
      const level = event.level ?? latest.current.state.chats[event.chatId]?.notification_level;
      updateChat(
        {
          id: event.chatId,
          ...(event.unread === undefined ? {} : { unread_messages: event.unread }),
          ...(last.success ? { last_message: last.data } : {}),
          ...(level ? { notification_level: level } : {}),
        },
        enterpriseUuid,
      );
    },
    appendOwnMessage: (event) => {
      const last = chatSchemas().chatMessageSchema.safeParse(event.lastMessage);
      if (last.success) queryClient.setQueryData<MessageList>(chatMessagesKey(event.chatId), (list) => appendChatMessage(list, last.data));
    },
  });
  // Read marks of the user's chats: someone else reading changes nothing here but the count the service sends.
  const onChatRead = useCallback(
    (payload: unknown) => {
      const data = dataOf(payload);
      const chatId = idText(data?.chat_id);
      if (chatId === "" || Number(data?.user_id) === Number(latest.current.userId)) return;
      if (typeof data?.unread_messages === "number") updateChat({ id: chatId, unread_messages: data.unread_messages });
      invalidateNotificationsSoon(queryClient);
    },
    [queryClient, updateChat],
  );
  const onUnreadUpdated = useCallback(
    (payload: unknown) => {
      const data = dataOf(payload);
      const chatId = idText(data?.chat_id);
      if (chatId === "") return;
      updateChat({
        id: chatId,
        ...(typeof data?.unread_messages === "number" ? { unread_messages: data.unread_messages } : {}),
        ...(typeof data?.manually_unread === "boolean" ? { manually_unread: data.manually_unread } : {}),
      });
      invalidateNotificationsSoon(queryClient);
    },
    [queryClient, updateChat],
  );
  const userHandlers = useMemo(
    () => ({ "chat.message.received": onMessageReceived, "chat.user.readed": onChatRead, "chat.unread.updated": onUnreadUpdated }) as unknown as PushHandlerMap,
    [onMessageReceived, onChatRead, onUnreadUpdated],
  );
  // a chat made or written to before a channel's subscription is confirmed is told on it to no one: the list is read again then,
  // once for both channels, which confirm within moments of each other (the read still goes after the later confirmation)
  const readListAgain = useCallback(() => void queryClient.invalidateQueries({ queryKey: ["chats"] }), [queryClient]);
  const catchUpTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const catchUp = useMemo(
    () => ({
      onSubscribed: () => {
        clearTimeout(catchUpTimer.current);
        catchUpTimer.current = setTimeout(readListAgain, CATCH_UP_GATHER_MS);
      },
    }),
    [readListAgain],
  );
  useEffect(() => () => clearTimeout(catchUpTimer.current), []);
  useUserChannel(userId, userHandlers, catchUp);

  const companyUserHandlers = useMemo(
    () =>
      ({
      "chat.user.typing": ((payload: unknown) => {
        const data = dataOf(payload);
        if (data && idText(data.chat_id) !== "") applyTyping(idText(data.chat_id), data.user_id, String(data.user_name ?? ""), data.is_typing === true);
      }),
      "chat.created": ((payload: unknown) => void addFromEvent(payload)),
      "chat.message.received": onMessageReceived,
      "chat.membership.added": ((payload: unknown) => {
        const chat = addFromEvent(payload);
        if (chat && !dnd) toast.info(i18n.t("chat_page.membership.added", { defaultValue: "Você foi adicionado a {{name}}", name: chat.name ?? "" }));
      }),
      "chat.membership.removed": ((payload: unknown) => {
        const data = dataOf(payload);
        const chatId = idText(data?.chat_id);
        if (chatId === "") return;
        const name = state.chats[chatId]?.name;
        removeChat(chatId);
        commit((s) => (s.current && idText(s.current.id) === chatId ? { ...s, current: null } : s));
        const target = pathAfterLeaving(pathname, chatId);
        if (target) navigate(target, { replace: true });
        if (dnd) return;
        if (data?.reason === "visibility_changed") {
          toast.info(
            name
              ? i18n.t("chat_page.membership.now_private", { defaultValue: "O canal {{name}} agora é privado", name })
              : i18n.t("chat_page.membership.this_now_private", "Este canal agora é privado"),
          );
        } else {
          toast.info(
            name
              ? i18n.t("chat_page.membership.removed", { defaultValue: "Você foi removido de {{name}}", name })
              : i18n.t("chat_page.membership.removed_this", "Você foi removido deste canal"),
          );
        }
      }),
      "chat.favorite.toggled": ((payload: unknown) => {
        const body = dataOf(payload) ?? record(payload);
        const chatId = idText(body?.chat_id);
        if (chatId === "" || typeof body?.is_favorite !== "boolean") return;
        const favorite = body.is_favorite;
        setChatFavorite(chatId, favorite);
        commit((s) => (s.current && idText(s.current.id) === chatId ? { ...s, current: { ...s.current, is_favorite: favorite } } : s));
      }),
    }) satisfies Record<string, Listener> as unknown as PushHandlerMap,
    [addFromEvent, applyTyping, commit, dnd, navigate, onMessageReceived, pathname, removeChat, setChatFavorite, state.chats],
  );
  const companyHandlers = useMemo(
    () => withDotted({ "toggle.user.status": applyPresence, "connect.presence.updated": applyPresence }) as unknown as PushHandlerMap,
    [applyPresence],
  );
  useCompanyChannel(companyId, companyHandlers);
  useCompanyUserChannel(companyId, userId, companyUserHandlers, catchUp);

  useEffect(() => {
    const onPermission = (detail: { role_environment?: unknown } | undefined) => {
      if (detail?.role_environment === null) readListAgain();
    };
    const onSnapshot = (detail: { members?: unknown[] } | undefined) => {
      const members = detail?.members as SnapshotMember[] | undefined;
      if (!Array.isArray(members) || members.length === 0) return;
      commit((s) => {
        const next = applySnapshot(s.chats, s.current, members, latest.current.userId);
        return next.chats === s.chats && next.current === s.current ? s : { ...s, ...next };
      });
    };
    const stops = [
      onWindowEvent("vorn:ws-reconnected", readListAgain),
      onWindowEvent("vorn:environment-permission-updated", onPermission),
      onWindowEvent("vorn:presence-snapshot", onSnapshot),
    ];
    return () => {
      for (const stop of stops) stop();
    };
  }, [commit, readListAgain]);

  const own = state.companyId === companyId && companyId !== null;
  const chats = own ? state.chats : EMPTY_CHATS;
  const currentChat = own ? state.current : null;
  const typingByChatId = own ? state.typing : EMPTY_TYPING;
  const total = useMemo(() => unreadTotal(chats), [chats]);
  const totalUnreadMessages = useCallback(() => total, [total]);
  // the badge and the tab title follow this map; they live with the alerts but read the chats here
  useAppBadge(chats);
  useUnreadTitleBlink(userId, total);

  const value = useMemo<ChatContextValue>(
    () => ({
      chats,
      populateFromList,
      updateChat,
      updateChats,
      clearChatUnread,
      setChatFavorite,
      removeChat,
      totalUnreadMessages,
      unreadTotal: total,
      currentChat,
      setCurrentChat,
      typingByChatId,
      applyTyping,
    }),
    [chats, populateFromList, updateChat, updateChats, clearChatUnread, setChatFavorite, removeChat, totalUnreadMessages, total, currentChat, setCurrentChat, typingByChatId, applyTyping],
  );
  return <ChatContext.Provider value={value}>{children}</ChatContext.Provider>;
}
