import type { InfiniteData } from "@tanstack/react-query";
import { useCallback, useEffect, useMemo, useRef, useState, type Dispatch, type ReactNode, type SetStateAction } from "react";
import { serviceFileSrc } from "../../chat";
import { i18n } from "../../core/translations";
import { ChatImageViewer, type MediaItem } from "../../media";
import type { ThreadHints } from "../api/wp-keys";
import type { WpMessage, WpThreadPage } from "../api/wp-records";
import { WpComposer } from "../composer/WpComposer";
import { useWpAttachmentIntake, useWpComposerState } from "../composer/useWpComposerState";
import { WpEditMessageDialog } from "../message/WpEditMessageDialog";
import { WpMessageBubble, type WpBubbleActions } from "../message/WpMessageBubble";
import { dayLabel, startsDay } from "./day-separators";
import { buildThread, serverMessages, type LocalSentMessages, type SentQuote } from "./thread-merge";
import { useBackfillIndicator } from "./useBackfillIndicator";
import { useJumpToMessage } from "./useJumpToMessage";
import { useLoadOlderMessages } from "./useLoadOlderMessages";
import { useStickyDateHeader } from "./useStickyDateHeader";
import { useWpPresenceSignals } from "./useWpPresenceSignals";
import { useWpScrollFollow } from "./useWpScrollFollow";
import { useWpSenders } from "./useWpSenders";

type Id = string | number | null | undefined;

export interface ThreadQuery {
  data?: InfiniteData<WpThreadPage>;
  hasNextPage: boolean;
  isFetchingNextPage: boolean;
  isSuccess: boolean;
  fetchNextPage: () => Promise<{ hasNextPage: boolean }>;
}

export interface WpThreadBodyProps {
  selectionKey: string;
  thread: ThreadQuery;
  numberId: Id;
  conversationId: Id;
  contactName: string;
  canComment: boolean;
  canReact: boolean;
  attendantName: string | null;
  invalidation: ThreadHints;
  localSent: LocalSentMessages;
  setLocalSent: Dispatch<SetStateAction<LocalSentMessages>>;
  sentQuotes: { current: Map<string, SentQuote> };
  emojiAtCaret?: boolean;
  /** A message to jump to once the thread has loaded. */
  pendingJump?: string | null;
  onJumped?: () => void;
  /** Drawn instead of the composer (a closed conversation, a missing card). */
  footer?: ReactNode;
  /** Drawn above the composer (warnings). */
  aboveComposer?: ReactNode;
  /** Drawn when the thread has no message. */
  empty?: ReactNode;
}

/** The messages of a thread, its scrolling, its composer and its dialogs: the same in the inbox and on the card. */
export function WpThreadBody(props: WpThreadBodyProps) {
  const { selectionKey, thread, numberId, conversationId, localSent, setLocalSent, sentQuotes } = props;
  const scrollRef = useRef<HTMLOListElement>(null);
  const presence = useWpPresenceSignals(numberId, conversationId);
  const { messages, messagesById, previousConversationSeparatorIndex } = buildThread(serverMessages(thread.data?.pages), localSent[selectionKey] ?? [], sentQuotes.current);
  const follow = useWpScrollFollow(scrollRef, messages);
  const senders = useWpSenders({
    numberId,
    conversationId,
    setLocalSentMessages: setLocalSent,
    sentQuotedRef: sentQuotes,
    simulateTypingBeforeSend: presence.simulateTypingBeforeSend,
    invalidation: () => props.invalidation,
    isNearBottomRef: follow.isNearBottomRef,
    attendantName: props.attendantName,
  });
  const fieldRef = useRef<HTMLTextAreaElement>(null);
  const composer = useWpComposerState(fieldRef);
  const intake = useWpAttachmentIntake(composer.files, composer.setFiles);
  const sticky = useStickyDateHeader(scrollRef);
  const backfilling = useBackfillIndicator(Boolean(thread.data?.pages[0]?.data?.backfilling), selectionKey);

  const { sentinelRef } = useLoadOlderMessages({
    scrollRef,
    hasNextPage: thread.hasNextPage,
    isFetchingNextPage: thread.isFetchingNextPage,
    fetchNextPage: () => void thread.fetchNextPage(),
    messagesLength: messages.length,
  });
  useEffect(() => sticky.scheduleRecompute(), [messages.length, sticky]);
  const { highlighted, jumpTo } = useJumpToMessage({ scrollRef, has: (id) => messagesById.has(id), hasNextPage: thread.hasNextPage, fetchNextPage: thread.fetchNextPage });
  const { pendingJump, onJumped } = props;
  useEffect(() => {
    if (!pendingJump || !thread.isSuccess) return;
    onJumped?.();
    void jumpTo(pendingJump);
  }, [pendingJump, thread.isSuccess, jumpTo, onJumped]);

  const [expanded, setExpanded] = useState<ReadonlySet<string>>(() => new Set());
  const [editing, setEditing] = useState<WpMessage | null>(null);
  const [viewing, setViewing] = useState<number | null>(null);
  const chatMedia: MediaItem[] = useMemo(
    () =>
      messages.flatMap((message): MediaItem[] => {
        if (!["image", "video", "sticker"].includes(message.type) || !message.mediaUrl) return [];
        const url = serviceFileSrc(message.mediaUrls?.original ?? message.mediaUrl, Boolean(message.objectUrl));
        return url ? [{ url, name: message.text || (message.type === "sticker" ? "Sticker" : "Imagem"), kind: message.type === "video" ? "video" : "image" }] : [];
      }),
    [messages],
  );

  const withQuote = useCallback(
    (message: WpMessage): WpMessage => {
      if (message.quotedMessage || !message.quotedMessageId) return message;
      const quoted = messagesById.get(message.quotedMessageId);
      return quoted ? { ...message, quotedMessage: { id: quoted.id, isMine: quoted.side === "me", type: quoted.type, text: quoted.text } } : message;
    },
    [messagesById],
  );

  const { startReply } = composer;
  const actions: WpBubbleActions = useMemo(
    () => ({
      onReply: startReply,
      onEdit: setEditing,
      onReact: (message, emoji) => void senders.reactToMessage(selectionKey, message, emoji),
      onJumpToQuote: (message) => {
        const id = message.quotedMessage?.id ?? message.quotedMessageId;
        if (id) void jumpTo(id);
      },
      onOpenMedia: (url) => setViewing(Math.max(0, chatMedia.findIndex((item) => item.url === url))),
      onToggleExpanded: (id) =>
        setExpanded((now) => {
          const next = new Set(now);
          if (!next.delete(id)) next.add(id);
          return next;
        }),
    }),
    [startReply, senders, selectionKey, jumpTo, chatMedia],
  );

  return (
    <div
      className="relative flex min-h-0 flex-1 flex-col"
      onDragEnter={props.canComment ? intake.handleDragEnter : undefined}
      onDragOver={props.canComment ? intake.handleDragOver : undefined}
      onDragLeave={props.canComment ? intake.handleDragLeave : undefined}
      onDrop={props.canComment ? intake.handleDrop : undefined}
    >
      {sticky.stickyDate && (
        <div className="pointer-events-none absolute top-2 left-1/2 z-10 -translate-x-1/2 rounded-full bg-background px-3 py-0.5 text-xs text-muted-foreground shadow" data-testid="wp-sticky-date">
          {sticky.stickyDate}
        </div>
      )}
      <ol
        ref={scrollRef}
        onScroll={() => {
          follow.handleMessagesScroll();
          sticky.scheduleRecompute();
        }}
        className="flex min-h-0 flex-1 flex-col gap-2 overflow-y-auto bg-muted/40 p-4"
        data-testid="wp-thread"
      >
        <div ref={sentinelRef} aria-hidden className="h-px shrink-0" />
        {backfilling && <li className="self-center text-xs text-muted-foreground">Carregando histórico de mensagens...</li>}
        {thread.isFetchingNextPage && <li className="self-center text-xs text-muted-foreground">Carregando mensagens antigas...</li>}
        {thread.isSuccess && messages.length === 0 && props.empty}
        {messages.map((message, index) => {
          const day = startsDay(messages, index) ? dayLabel(message.date!) : null;
          return (
            <ThreadRow key={message.id} day={day} dayRef={day ? sticky.registerDateSepRef(`${day}#${index}`) : undefined} currentStarts={index === previousConversationSeparatorIndex}>
              <WpMessageBubble
                message={withQuote(message)}
                contactName={props.contactName}
                highlighted={highlighted === message.id}
                expanded={expanded.has(message.id)}
                canAct={props.canComment}
                canReact={props.canReact}
                actions={actions}
              />
            </ThreadRow>
          );
        })}
      </ol>
      {follow.showScrollToBottom && (
        <button type="button" className="absolute right-6 bottom-28 rounded-full bg-background px-3 py-1 text-xs shadow" onClick={() => follow.scrollToBottom(true)} aria-label="Ir para o fim da conversa">
          ↓ {follow.newMessagesCount > 99 ? "99+" : follow.newMessagesCount > 0 ? follow.newMessagesCount : ""}
        </button>
      )}
      {props.footer ?? (
        <>
          {props.aboveComposer}
          <WpComposer
            state={composer}
            fieldRef={fieldRef}
            intake={intake}
            selectionKey={selectionKey}
            numberId={numberId}
            conversationId={conversationId}
            canComment={props.canComment}
            contactName={props.contactName}
            attendantName={props.attendantName}
            senders={senders}
            presence={presence}
            invalidation={props.invalidation}
            emojiAtCaret={props.emojiAtCaret}
            onSent={() => follow.followEnd()}
          />
        </>
      )}
      {intake.isDragging && (
        <div className="pointer-events-none absolute inset-0 flex items-center justify-center border-2 border-dashed border-emerald-600 bg-background/80 text-sm font-medium">Solte para anexar os arquivos</div>
      )}
      {editing && <WpEditMessageDialog message={editing} onSave={(content) => senders.editMessage(selectionKey, editing, content)} onClose={() => setEditing(null)} />}
      {viewing !== null && chatMedia.length > 0 && <ChatImageViewer items={chatMedia} index={viewing} onIndexChange={setViewing} onClose={() => setViewing(null)} />}
    </div>
  );
}

/** A message with the day separator and the "previous conversation" mark that go before it. */
function ThreadRow({ day, dayRef, currentStarts, children }: { day: string | null; dayRef?: (element: HTMLElement | null) => void; currentStarts: boolean; children: ReactNode }) {
  return (
    <>
      {currentStarts && <li className="self-center text-xs text-muted-foreground">{i18n.t("wp_previous_conversation", "Conversa anterior")}</li>}
      {day && (
        <li ref={dayRef} className="self-center rounded-full bg-background px-3 py-0.5 text-xs text-muted-foreground shadow-sm" data-testid="wp-day">
          {day}
        </li>
      )}
      {children}
    </>
  );
}
