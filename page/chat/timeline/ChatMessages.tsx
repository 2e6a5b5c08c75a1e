import { useQueryClient } from "@tanstack/react-query";
import { useVirtualizer } from "@tanstack/react-virtual";
import { ArrowDown } from "lucide-react";
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useNavigate, useParams, useSearchParams } from "react-router";
import { useAuth } from "../../auth";
import type { PushHandlerMap } from "../../core/push";
import { i18n } from "../../core/translations";
import { cn } from "../../core/ui/cn";
import { toast } from "../../core/ui/toast";
import { chatService } from "../api/chat-service";
import { useChatContext } from "../chat-context";
import { useChatChannel } from "../useChatWS";
import { dropIntoComposer, focusComposer, provideEditShortcuts, replyInComposer } from "../composer";
import { useFileDrop } from "../composer/file-drop";
import { toggleReaction } from "../emoji/reactions";
import { ChatProfilePanel, type ProfileUser } from "../message/ChatProfilePanel";
import { formatDayLabel } from "../message/message-format";
import { downloadMedia } from "../message/MessageMedia";
import { Corfirm } from "../../core/components";
import { DateDivider, MessageGroupView, type MessageHandlers } from "../message/MessageGroupView";
import { useChatHeaderSlots } from "../common/chat-header-slots";
import { canChange, deleteMessage, deliver, discard, editMessage, mayStartEdit, type SendingContext } from "../sending/message-sending";
import type { MessageTasks } from "../sending/message-task-slot";
import { copyMessage, createTaskFromMessage } from "../sending/useMessageSending";
import type { ChatMessage } from "../api/chat-records";
import { chatMessagesKey } from "../messages/message-cache";
import { groupAt, startsDay, type MessageGroup } from "../messages/grouping";
import { useOutgoingMessages, outgoingMessages } from "../messages/outgoing";
import { ReadMarker, type ReadMark } from "./read-marker";
import { applyMessageEvent, MESSAGE_EVENTS, type EventOutcome } from "../messages/timeline-events";
import { TimelineModel } from "./timeline-model";
import { catchUpMessages } from "./catch-up";
import { fetchNewestPage, useChatMessages } from "../messages/useChatMessages";

/** The store of reading positions (the frame's navigation store), given by the host. */
export interface PositionStore {
  get: (key: string) => unknown;
  set: (key: string, value: unknown) => void;
  remove: (key: string) => void;
}

interface ReadingPosition {
  id: string;
  offset: number;
}

export interface ChatMessagesProps {
  chatId?: string;
  compact?: boolean;
  /** The composer, drawn over the lower edge. */
  composer?: ReactNode;
  positions?: PositionStore;
  /** Opens the forward dialog for a message, where the host mounts one. */
  onForward?: (message: ChatMessage) => void;
  /** The cards feature's creation dialog and task details, where the host has them. */
  tasks?: MessageTasks;
}

const BOTTOM_SLACK_PX = 80;
const PIN_MS = 600;
const HIGHLIGHT_MS = 2_000;
const POSITION_EVERY_MS = 200;
const DIVIDER_RETRIES_MS = [0, 100, 300];
const RESTORE_RETRIES_MS = [80, 200, 450, 900];
const BOTTOM_RETRIES_MS = [150, 400, 800, 1_500];
/** The band above the rows holding the older-page sentinel and button; fixed, so rows never shift when the button goes. */
const HEADER_PX = 40;
/** Rows drawn beyond each edge of the visible area. */
const OVERSCAN_ROWS = 6;

/** A first guess at a row's height until it is measured: date, header and a line per message. */
function estimateRow(group: MessageGroup, dayStart: boolean, compact: boolean): number {
  return (dayStart ? 40 : 0) + (compact ? 28 : 32) + group.messages.length * 24;
}

/** The element of a message; ids are compared as data, never put into a selector. */
function messageElement(root: HTMLElement | null | undefined, id: string): HTMLElement | null {
  for (const element of root?.querySelectorAll<HTMLElement>("[data-message-id]") ?? []) if (element.dataset.messageId === id) return element;
  return null;
}

export const positionKey = (chatId: string) => `chatmsg:${chatId}`;

const isPosition = (value: unknown): value is ReadingPosition =>
  !!value && typeof value === "object" && typeof (value as ReadingPosition).id === "string" && typeof (value as ReadingPosition).offset === "number";

/** The messages of one chat, newest at the bottom; per-chat state starts afresh with each chat. */
export function ChatMessages({ chatId, compact = false, composer, positions, onForward, tasks }: ChatMessagesProps) {
  const { chat_id: routeChatId } = useParams();
  const id = String(chatId ?? routeChatId ?? "");
  if (id === "") return null;
  return <Timeline key={id} chatId={id} compact={compact} composer={composer} positions={positions} onForward={onForward} tasks={tasks} />;
}

function Timeline({ chatId, compact, composer, positions, onForward, tasks }: Required<Pick<ChatMessagesProps, "chatId" | "compact">> & ChatMessagesProps & { chatId: string }) {
  const queryClient = useQueryClient();
  const { user } = useAuth();
  const { chats, currentChat, updateChat, updateChats, applyTyping, typingByChatId } = useChatContext();
  const [searchParams, setSearchParams] = useSearchParams();
  const jumpTo = searchParams.get("jumpTo");
  const query = useChatMessages(chatId);
  const outgoing = useOutgoingMessages(chatId);
  const summary = chats[chatId];

  const scrollRef = useRef<HTMLDivElement>(null);
  const contentRef = useRef<HTMLDivElement>(null);
  const sentinelRef = useRef<HTMLDivElement>(null);
  const [model] = useState(() => new TimelineModel());
  const [snapshot, setSnapshot] = useState<number | null>(null);
  const [unreadAnchor, setUnreadAnchor] = useState<string | null>(null);
  const [atBottom, setAtBottom] = useState(false);
  const [highlighted, setHighlighted] = useState<string | null>(null);
  const atBottomRef = useRef(false);
  const manualUnread = useRef(false);
  const enteredRead = useRef(false);
  const positioned = useRef(false);
  const interacted = useRef(false);
  const pinUntil = useRef(0);
  const timers = useRef<ReturnType<typeof setTimeout>[]>([]);
  const refetchedFor = useRef<string | null>(null);
  const sentinelInRange = useRef(false);

  const sendingContext = useMemo<SendingContext>(() => ({ queryClient, chatId, store: outgoingMessages, service: chatService }), [queryClient, chatId]);

  const markRead = useCallback(
    (mark: ReadMark) => {
      chatService
        .markAsRead({ params: { chat_id: mark.chatId }, body: { message_id: mark.messageId } })
        .then((answer) => {
          updateChats(answer as Parameters<typeof updateChats>[0]);
          void queryClient.invalidateQueries({ queryKey: ["notifications"] });
        })
        .catch(() => undefined);
    },
    [queryClient, updateChats],
  );
  const markerRef = useRef<ReadMarker | null>(null);
  useEffect(() => {
    markerRef.current ??= new ReadMarker();
    markerRef.current.send = markRead;
  });
  // Leaving the chat sends a waiting mark at once rather than dropping it.
  useEffect(() => () => markerRef.current?.flush(), []);

  const pages = query.data?.pages;
  const [now] = useState(() => Date.now());
  const { fetched, sequence, groups } = useMemo(() => model.build(query.data, now, outgoing, unreadAnchor), [model, query.data, now, outgoing, unreadAnchor]);
  const sequenceRef = useRef(sequence);
  const groupsRef = useRef(groups);
  useEffect(() => {
    sequenceRef.current = sequence;
    groupsRef.current = groups;
  });

  // Only the rows in and near view are drawn. Rows are keyed by their first message, so a
  // measured height survives older pages, and anchoring to the end keeps the visible rows
  // where they were when older pages arrive above them.
  const estimateSize = useCallback((index: number) => estimateRow(groups[index]!, startsDay(groups, index), compact), [groups, compact]);
  const getItemKey = useCallback((index: number) => groups[index]!.id, [groups]);
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count: groups.length,
    getScrollElement: () => scrollRef.current,
    estimateSize,
    getItemKey,
    overscan: OVERSCAN_ROWS,
    scrollMargin: HEADER_PX,
    anchorTo: "end",
  });

  /** The row of a message of the timeline, or -1 when it is not loaded. */
  const rowOf = useCallback((messageId: string) => {
    const position = sequenceRef.current.findIndex((message) => message.id === messageId);
    return position < 0 ? -1 : groupAt(groupsRef.current, position);
  }, []);

  const later = useCallback((ms: number, run: () => void) => {
    timers.current.push(setTimeout(run, ms));
  }, []);
  useEffect(() => () => timers.current.forEach(clearTimeout), []);

  const setBottom = (value: boolean) => {
    atBottomRef.current = value;
    setAtBottom(value);
  };

  const scrollToBottom = useCallback(() => {
    setBottom(true);
    pinUntil.current = Date.now() + PIN_MS;
    const toEnd = () => {
      const area = scrollRef.current;
      if (area) area.scrollTop = area.scrollHeight;
    };
    requestAnimationFrame(() => {
      toEnd();
      requestAnimationFrame(toEnd);
    });
  }, []);

  const requestMark = useCallback(
    (messageId: string) => {
      if (!manualUnread.current) markerRef.current?.request({ chatId, messageId });
    },
    [chatId],
  );

  // The unread count as it was on entry; a chat missing from the map counts 0 once page 1 is here.
  const entryUnread = summary ? (summary.unread_messages ?? 0) : pages?.length ? 0 : null;
  if (snapshot === null && entryUnread !== null) setSnapshot(entryUnread);

  // Entering marks the chat read up to its last message at once.
  useEffect(() => {
    if (enteredRead.current || manualUnread.current || !summary) return;
    const lastId = summary.last_message?.id;
    if ((summary.unread_messages ?? 0) > 0 && lastId) {
      enteredRead.current = true;
      markRead({ chatId, messageId: lastId });
    }
  }, [summary, chatId, markRead]);

  // First position: the jump, the unread divider, the stored reading position, or the bottom.
  useLayoutEffect(() => {
    if (positioned.current || snapshot === null || !pages?.length) return;
    positioned.current = true;
    if (jumpTo) return;
    const count = fetched.length;
    if (snapshot > 0 && count >= snapshot) {
      // once per chat entry, before the first paint of the divider
      const anchor = fetched[count - snapshot]!.id;
      setUnreadAnchor(anchor);
      // the divider's row may be out of the drawn range: bring the row in, then the divider to the top
      const toDivider = () => {
        const divider = scrollRef.current?.querySelector('[data-slot="chat-unread-divider"]');
        divider?.scrollIntoView?.({ block: "start" });
        return !!divider;
      };
      const reveal = () => {
        if (!toDivider() && rowOf(anchor) >= 0) virtualizer.scrollToIndex(rowOf(anchor), { align: "start", onSettled: toDivider });
      };
      // the first try waits only for the rows regrouped at the anchor, not for a timer
      requestAnimationFrame(reveal);
      for (const ms of DIVIDER_RETRIES_MS) later(ms, reveal);
      return;
    }
    const stored = positions?.get(positionKey(chatId));
    if (isPosition(stored) && rowOf(stored.id) >= 0) {
      const restore = () => {
        const area = scrollRef.current;
        if (!area) return;
        const element = messageElement(area, stored.id);
        if (element) area.scrollTop += element.getBoundingClientRect().top - area.getBoundingClientRect().top - stored.offset;
        else if (rowOf(stored.id) >= 0) virtualizer.scrollToIndex(rowOf(stored.id), { align: "start" });
      };
      restore();
      setBottom(false);
      for (const ms of RESTORE_RETRIES_MS) later(ms, () => !interacted.current && restore());
      return;
    }
    scrollToBottom();
    for (const ms of BOTTOM_RETRIES_MS) later(ms, () => (pinUntil.current > Date.now() || atBottomRef.current) && !interacted.current && scrollToBottom());
  }, [snapshot, pages?.length, fetched, jumpTo, positions, chatId, later, scrollToBottom, rowOf, virtualizer]);

  // An older page keeps the visible messages where they were: the rows are anchored to the end.
  // The flag covers the gap before the query reports the fetch: a second call would cancel and repeat it.
  const loadingOlder = useRef(false);
  const loadOlder = useCallback(() => {
    if (!query.hasNextPage || query.isFetchingNextPage || loadingOlder.current) return;
    loadingOlder.current = true;
    void query.fetchNextPage().finally(() => {
      loadingOlder.current = false;
    });
  }, [query]);

  const loadOlderRef = useRef(loadOlder);
  useEffect(() => {
    loadOlderRef.current = loadOlder;
  });

  // Scrolling: the bottom flag, and the reading position at most every 200 ms.
  useEffect(() => {
    const area = scrollRef.current;
    if (!area) return;
    let positionTimer: ReturnType<typeof setTimeout> | null = null;
    const storePosition = () => {
      positionTimer = null;
      if (!positions) return;
      if (area.scrollHeight - area.scrollTop - area.clientHeight < BOTTOM_SLACK_PX) {
        positions.remove(positionKey(chatId));
        return;
      }
      const top = area.getBoundingClientRect().top;
      for (const element of area.querySelectorAll<HTMLElement>("[data-message-id]")) {
        const box = element.getBoundingClientRect();
        if (box.bottom > top + 1) {
          positions.set(positionKey(chatId), { id: element.dataset.messageId!, offset: box.top - top });
          return;
        }
      }
    };
    const onScroll = () => {
      setBottom(area.scrollHeight - area.scrollTop - area.clientHeight < BOTTOM_SLACK_PX);
      if (positioned.current && positionTimer === null) positionTimer = setTimeout(storePosition, POSITION_EVERY_MS);
      // the sentinel may have stayed in range since its last report
      if (sentinelInRange.current && positioned.current) loadOlderRef.current();
    };
    const onUser = () => {
      pinUntil.current = 0;
      interacted.current = true;
    };
    // captured, so it runs before the virtualiser redraws the rows: the sizes read here are then still laid out
    area.addEventListener("scroll", onScroll, { passive: true, capture: true });
    for (const name of ["wheel", "touchstart", "mousedown"]) area.addEventListener(name, onUser, { passive: true });
    return () => {
      if (positionTimer !== null) clearTimeout(positionTimer);
      area.removeEventListener("scroll", onScroll, { capture: true });
      for (const name of ["wheel", "touchstart", "mousedown"]) area.removeEventListener(name, onUser);
    };
  }, [chatId, positions]);

  // Growing content (pictures, previews) keeps the bottom in view while pinned or there.
  useEffect(() => {
    const area = scrollRef.current;
    const content = contentRef.current;
    if (!area || !content || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => {
      if (pinUntil.current > Date.now() || atBottomRef.current) area.scrollTop = area.scrollHeight;
    });
    observer.observe(area);
    observer.observe(content);
    return () => observer.disconnect();
  }, []);

  // The sentinel above the first message asks for the next page well before the top. Its
  // first report comes before the first position is taken and only records where it is; while
  // it stays in range, scrolling asks again (the observer reports changes only).
  useEffect(() => {
    const area = scrollRef.current;
    const sentinel = sentinelRef.current;
    if (!area || !sentinel || typeof IntersectionObserver === "undefined") return;
    let first = true;
    const observer = new IntersectionObserver(
      (entries) => {
        sentinelInRange.current = entries.some((entry) => entry.isIntersecting);
        if (first) {
          first = false;
          return;
        }
        if (sentinelInRange.current) loadOlderRef.current();
      },
      { root: area, rootMargin: "1200px 0px 0px 0px" },
    );
    observer.observe(sentinel);
    return () => observer.disconnect();
  }, []);

  // A message named in the address: older pages until it is there, one refetch, then the toast.
  const removeJump = useCallback(
    () =>
      setSearchParams(
        (params) => {
          const next = new URLSearchParams(params);
          next.delete("jumpTo");
          return next;
        },
        { replace: true },
      ),
    [setSearchParams],
  );
  useEffect(() => {
    if (!jumpTo || query.isFetching || !pages) return;
    const row = rowOf(jumpTo);
    if (row >= 0) {
      const centre = () => {
        const area = scrollRef.current;
        const element = messageElement(area, jumpTo);
        if (!area || !element) return false;
        const box = element.getBoundingClientRect();
        const view = area.getBoundingClientRect();
        if (box.top < view.top || box.bottom > view.bottom) element.scrollIntoView?.({ behavior: "smooth", block: "center" });
        return true;
      };
      // a row out of the drawn range is brought in first, then the message centred
      requestAnimationFrame(() => {
        if (!centre()) virtualizer.scrollToIndex(rowOf(jumpTo), { align: "center", onSettled: () => void centre() });
      });
      setBottom(false);
      setHighlighted(jumpTo);
      later(HIGHLIGHT_MS, () => setHighlighted((current) => (current === jumpTo ? null : current)));
      removeJump();
      return;
    }
    if (query.hasNextPage) {
      // the jump moves away from the bottom; the older page is on its way
      setBottom(false);
      void query.fetchNextPage();
      return;
    }
    if (refetchedFor.current !== jumpTo) {
      refetchedFor.current = jumpTo;
      void query.refetch();
      return;
    }
    toast.error(i18n.t("chat_page.messages.message_not_found", "Mensagem não encontrada no histórico."));
    removeJump();
  }, [jumpTo, pages, query, later, removeJump, rowOf, virtualizer]);

  // A new message, pushed or caught up: the chat's last message, the bottom, the read mark.
  const arrived = useCallback(
    (outcome: EventOutcome) => {
      if (!outcome.message) return;
      updateChat({ id: chatId, last_message: outcome.message });
      if (outcome.message.scheduled_at) void queryClient.invalidateQueries({ queryKey: ["chat-scheduled-messages"] });
      if (outcome.added && atBottomRef.current) scrollToBottom();
      const fromOther = outcome.message.author?.id !== undefined && outcome.message.author.id !== user?.id;
      if (fromOther && document.hasFocus()) requestMark(outcome.message.id);
    },
    [chatId, queryClient, requestMark, scrollToBottom, updateChat, user?.id],
  );

  // The chat's own channel: new, changed, reacted and deleted messages, typing.
  const currentChatId = currentChat?.id ?? null;
  const handlers = useMemo(() => {
    const map: Record<string, (payload: unknown) => void> = {};
    for (const event of MESSAGE_EVENTS) {
      map[event] = (payload) => {
        const data = (payload as { data?: unknown } | null)?.data;
        if (!data || typeof data !== "object") return;
        if (event === "chat.user.typing") {
          const typing = data as { user_id?: unknown; user_name?: string; is_typing?: boolean };
          applyTyping(chatId, Number(typing.user_id), typing.user_name ?? "", !!typing.is_typing);
          return;
        }
        const outcome = applyMessageEvent({ queryClient, chatId, store: outgoingMessages, currentChatId }, event, data as Record<string, unknown>);
        if (!outcome) return;
        if (event === "chat.message.sent") arrived(outcome);
        else if (outcome.added && atBottomRef.current) scrollToBottom();
      };
    }
    return map as unknown as PushHandlerMap;
  }, [applyTyping, arrived, chatId, currentChatId, queryClient, scrollToBottom]);

  // After every subscription of the channel (the first, each after a reconnect): what arrived
  // before it was confirmed, once the history is here.
  const catchUpWanted = useRef(false);
  const catchUp = useCallback(() => {
    catchUpWanted.current = true;
    if (!queryClient.getQueryData(chatMessagesKey(chatId))) return;
    catchUpWanted.current = false;
    catchUpMessages({ queryClient, chatId, store: outgoingMessages, currentChatId }, fetchNewestPage)
      .then((outcomes) => {
        if (outcomes === false) catchUpWanted.current = true;
        else outcomes.forEach(arrived);
      })
      .catch(() => undefined);
  }, [arrived, chatId, currentChatId, queryClient]);
  const hasPages = !!pages;
  useEffect(() => {
    if (hasPages && catchUpWanted.current) catchUp();
  }, [hasPages, catchUp]);
  useChatChannel(currentChat && String(currentChat.id) === chatId ? currentChat.ws_channel?.name : null, handlers, { onSubscribed: catchUp });

  // Coming back to the window reads what arrived meanwhile.
  useEffect(() => {
    const onFocus = () => {
      const last = sequenceRef.current.at(-1);
      if (document.hasFocus() && last && !last.id.startsWith("temp-")) requestMark(last.id);
    };
    window.addEventListener("focus", onFocus);
    document.addEventListener("visibilitychange", onFocus);
    return () => {
      window.removeEventListener("focus", onFocus);
      document.removeEventListener("visibilitychange", onFocus);
    };
  }, [requestMark]);

  const navigate = useNavigate();
  const { enterprise_id: companyUuid } = useParams();
  const viewer = useMemo(() => ({ id: Number(user?.id ?? 0), name: user?.name ?? "" }), [user?.id, user?.name]);
  const [editingId, setEditingId] = useState<string | null>(null);
  const [deleting, setDeleting] = useState<ChatMessage | null>(null);
  const drop = useFileDrop((files) => dropIntoComposer(chatId, files));
  const editingRef = useRef<string | null>(null);
  useEffect(() => {
    editingRef.current = editingId;
  });

  // The composer's arrow keys: edit the last own message that may still change, or close the edit.
  useEffect(
    () =>
      provideEditShortcuts(chatId, {
        editLast: () => {
          if (editingRef.current !== null) return false;
          const now = Date.now();
          const last = sequenceRef.current.findLast((message) => !!message.content.text?.trim() && canChange(message, viewer.id, now));
          if (!last) return false;
          setEditingId(last.id);
          return true;
        },
        cancelEdit: () => {
          if (editingRef.current === null) return false;
          setEditingId(null);
          return true;
        },
      }),
    [chatId, viewer.id],
  );
  const [profile, setProfile] = useState<ProfileUser | null>(null);
  const { setOpenProfilePanel } = useChatHeaderSlots();

  // In a direct chat the header's title opens the other person's profile.
  const directPartner = currentChat && String(currentChat.id) === chatId && currentChat.kind === "direct" ? currentChat.participants.find((entry) => entry.user && entry.user.id !== viewer.id) : undefined;
  useEffect(() => {
    if (!directPartner?.user) {
      setOpenProfilePanel(null);
      return;
    }
    const person = directPartner.user;
    const color = (currentChat?.avatar as { color?: string | null } | null | undefined)?.color ?? directPartner.color ?? null;
    setOpenProfilePanel(() => setProfile({ id: person.id, name: person.name, email: person.email, profile_picture: person.photo, color }));
    return () => setOpenProfilePanel(null);
  }, [directPartner, currentChat?.avatar, setOpenProfilePanel]);

  const messageHandlers = useMemo<MessageHandlers>(
    () => ({
      react: (messageId, emoji) => void toggleReaction({ queryClient, chatId, user: viewer, service: chatService }, messageId, emoji),
      reply: (message) => replyInComposer(chatId, message),
      forward: onForward,
      createTask: tasks ? (message) => createTaskFromMessage(sendingContext, message, tasks.create) : undefined,
      markUnread: (message) => {
        // The divider and the count show at once; the service's answer only corrects the count.
        manualUnread.current = true;
        markerRef.current?.cancel();
        const from = sequenceRef.current.findIndex((entry) => entry.id === message.id);
        const count = from < 0 ? 1 : sequenceRef.current.slice(from).filter((entry) => entry.author?.id !== viewer.id).length;
        setUnreadAnchor(message.id);
        setSnapshot(count);
        updateChat({ id: chatId, unread_messages: count, manually_unread: true });
        chatService
          .markAsUnreadFrom(chatId, message.id)
          .then((answer) => {
            const data = (answer as { data?: { unread_messages?: number; manually_unread?: boolean } } | null)?.data;
            updateChat({ id: chatId, unread_messages: data?.unread_messages ?? count, manually_unread: data?.manually_unread ?? true });
            void queryClient.invalidateQueries({ queryKey: ["chats"] });
          })
          .catch(() => undefined);
      },
      startEdit: (messageId) => {
        const message = sequenceRef.current.find((entry) => entry.id === messageId);
        if (message && mayStartEdit(message, Date.now())) setEditingId(messageId);
      },
      cancelEdit: () => {
        setEditingId(null);
        focusComposer(chatId);
      },
      saveEdit: (messageId, text, mentions) => editMessage(sendingContext, messageId, text, mentions),
      remove: (message) => setDeleting(message),
      copy: (message) => void copyMessage(message),
      downloadAll: (medias) => {
        toast(i18n.t("chat_page.messages.download_all_started", "Iniciando download de todas as mídias"));
        for (const media of medias) {
          void downloadMedia(media).catch(() => toast.error(i18n.t("chat_page.download.error", { label: media.name, defaultValue: "Erro ao baixar {{label}}" })));
        }
      },
      openProfile: (author) =>
        setProfile({ id: Number(author.id), name: author.name, email: author.email, about: author.about, profile_picture: author.profile_picture, color: author.color_icon_enterprise?.color ?? null }),
      openCard: (card) => (tasks ? tasks.open(card) : void navigate(`/c/${encodeURIComponent(companyUuid ?? "")}/t/${encodeURIComponent(card.uuid)}/k`)),
      jumpTo: (messageId) => {
        if (rowOf(messageId) < 0) {
          toast(i18n.t("chat_page.messages.original_not_visible", "Mensagem original não está visível"));
          return;
        }
        setSearchParams(
          (params) => {
            const next = new URLSearchParams(params);
            next.set("jumpTo", messageId);
            return next;
          },
          { replace: true },
        );
      },
      retry: (id) => void deliver(sendingContext, id),
      discard: (id) => discard(sendingContext, id),
    }),
    [queryClient, chatId, viewer, sendingContext, onForward, tasks, updateChat, navigate, companyUuid, rowOf, setSearchParams],
  );
  const openChat = currentChat && String(currentChat.id) === chatId ? currentChat : (summary ?? null);

  const unreadCount = Math.min(summary?.unread_messages ?? 0, snapshot ?? 0);
  const typing = typingByChatId[chatId] ?? [];
  const loading = query.isPending || (!currentChat && !query.data);

  return (
    <div data-slot="chat-timeline" className="flex h-full min-h-0">
    <div
      data-slot="chat-messages"
      className="relative flex h-full min-h-0 min-w-0 flex-1 flex-col"
      // files dropped anywhere on the timeline go to the composer, which takes its own drops first
      {...drop.handlers}
    >
      {drop.dragOver ? (
        <div data-slot="timeline-drop-overlay" className="border-vorn-400 bg-background/80 text-vorn-700 pointer-events-none absolute inset-2 z-20 flex items-center justify-center rounded-xl border-2 border-dashed text-sm font-medium">
          {i18n.t("release_to_attach", "Solte para anexar")}
        </div>
      ) : null}
      <div ref={scrollRef} data-slot="chat-scroll-area" className="min-h-0 flex-1 overflow-y-auto">
        <div ref={contentRef}>
          <div className="flex items-center justify-center" style={{ height: HEADER_PX }}>
            <div ref={sentinelRef} data-slot="older-sentinel" />
            {query.hasNextPage ? (
              <button type="button" className="text-muted-foreground text-sm underline" onClick={loadOlder} disabled={query.isFetchingNextPage}>
                {query.isFetchingNextPage ? i18n.t("chat_page.loading", "Carregando...") : i18n.t("chat_page.messages.load_previous", "Carregar mensagens anteriores")}
              </button>
            ) : null}
          </div>
          <div data-slot="timeline-rows" className="relative" style={{ height: virtualizer.getTotalSize() }}>
            {virtualizer.getVirtualItems().map((row) => {
              const group = groups[row.index]!;
              return (
                <div
                  key={row.key}
                  ref={virtualizer.measureElement}
                  data-index={row.index}
                  className="absolute top-0 left-0 w-full"
                  style={{ transform: `translateY(${row.start - HEADER_PX}px)` }}
                >
                  {startsDay(groups, row.index) ? <DateDivider date={group.timestamp} label={formatDayLabel(group.timestamp)} /> : null}
                  {group.messages[0]!.id === unreadAnchor && unreadCount > 0 ? <UnreadDivider count={unreadCount} /> : null}
                  <MessageGroupView group={group} highlightedId={highlighted} editingId={editingId} compact={compact} currentUserId={user?.id === undefined ? undefined : Number(user.id)} handlers={messageHandlers} chat={openChat} />
                </div>
              );
            })}
          </div>
          {loading ? <Skeletons /> : null}
          {!loading && sequence.length === 0 ? (
            <div data-slot="chat-welcome" className="text-muted-foreground flex h-full items-center justify-center p-8 text-center">
              <span>
                👋 <strong>{currentChat?.name ?? summary?.name ?? ""}</strong>
              </span>
            </div>
          ) : null}
          <div style={{ height: 50 }} />
        </div>
      </div>
      {!atBottom && !loading ? (
        <button
          type="button"
          aria-label={i18n.t("chat_page.messages.scroll_to_bottom", "Ir para a última mensagem")}
          onClick={scrollToBottom}
          className="bg-background absolute right-4 bottom-24 flex size-9 items-center justify-center rounded-full border shadow"
        >
          <ArrowDown className="size-4" />
        </button>
      ) : null}
      <ComposerSlot chatId={chatId} composer={composer} userId={user?.id} compact={compact} />
      {typing.length > 0 ? <TypingLine names={typing.map((entry) => entry.name)} /> : null}
    </div>
    {profile ? <ChatProfilePanel user={profile} onClose={() => setProfile(null)} /> : null}
    {/* a deleted message goes for every participant: asked first */}
    <Corfirm
      isOpen={deleting !== null}
      setIsOpen={(open) => !open && setDeleting(null)}
      onCancel={() => setDeleting(null)}
      onConfirm={() => {
        if (deleting) void deleteMessage(sendingContext, deleting.id);
        setDeleting(null);
      }}
      title={i18n.t("chat_page.messages.delete_dialog.title", "Excluir mensagem?")}
      description={i18n.t("chat_page.messages.delete_dialog.description", "Esta ação não pode ser desfeita. A mensagem será apagada para todos os participantes.")}
      confirmLabel={i18n.t("chat_page.messages.delete_dialog.confirm", "Excluir")}
    />
    </div>
  );
}

function ComposerSlot({ chatId, composer, userId, compact }: { chatId: string; composer: ReactNode; userId: number | undefined; compact: boolean }) {
  const { currentChat } = useChatContext();
  const current = currentChat && String(currentChat.id) === chatId ? currentChat : null;
  if (current?.is_blocked) {
    return (
      <p data-slot="chat-blocked" className="text-muted-foreground p-4 text-center text-sm">
        {i18n.t("chat_page.messages.chat_blocked", "Esta conversa está bloqueada. A conexão foi encerrada e não é mais possível enviar mensagens.")}
      </p>
    );
  }
  const role = current?.participants.find((participant) => participant.user?.id === userId)?.role;
  if (current?.settings.only_admins_can_post && (!role || role === "member")) {
    return (
      <p data-slot="chat-only-admins" className="text-muted-foreground p-4 text-center text-sm">
        {i18n.t("chat_page.messages.only_admins", "Apenas admins podem enviar mensagens neste canal")}
      </p>
    );
  }
  return composer ? <div className={cn(compact ? "px-0" : "px-4")}>{composer}</div> : null;
}

function TypingLine({ names }: { names: string[] }) {
  const text =
    names.length === 1
      ? `${names[0]} ${i18n.t("chat_page.typing.one", "está digitando")}`
      : names.length === 2
        ? `${names[0]} ${i18n.t("chat_page.typing.and", "e")} ${names[1]} ${i18n.t("chat_page.typing.two", "estão digitando")}`
        : `${names.length} ${i18n.t("chat_page.typing.many", "pessoas estão digitando")}`;
  return (
    <p data-slot="typing-indicator" className="text-muted-foreground px-4 pb-1 text-xs">
      {text}
    </p>
  );
}

function UnreadDivider({ count }: { count: number }) {
  return (
    <div data-slot="chat-unread-divider" role="separator" className="text-vorn-600 my-2 flex items-center gap-2 px-4 text-xs font-semibold">
      <span className="bg-vorn-300 h-px flex-1" />
      {i18n.t("chat_page.messages.unread", { count, defaultValue_one: "{{count}} mensagem não lida", defaultValue_other: "{{count}} mensagens não lidas" })}
      <span className="bg-vorn-300 h-px flex-1" />
    </div>
  );
}

function Skeletons() {
  return (
    <div data-slot="chat-messages-skeleton" className="flex flex-col gap-4 p-4">
      {[0, 1, 2].map((index) => (
        <div key={index} className="bg-muted h-12 animate-pulse rounded-md" />
      ))}
    </div>
  );
}
