import { useCallback, useEffect, useRef, useState, type DragEvent, type Dispatch, type FormEvent, type ReactNode, type SetStateAction } from "react";
import { Paperclip } from "lucide-react";
import { Button } from "../../core/ui";
import { ApiError } from "../../core/api";
import { wpInitials, type WpContact, type WpMessage } from "../api/wp-records";
import { useUpdateConversationStatus, useWpContactMessages } from "../api/wp-queries";
import { useWpRealtime } from "../live/useWpRealtime";
import { formatPhone } from "../phone/format-phone";
import { dayLabel, startsDay } from "../thread/day-separators";
import { buildThread, serverMessages, type LocalSentMessages, type SentQuote } from "../thread/thread-merge";
import { useJumpToMessage } from "../thread/useJumpToMessage";
import { useLoadOlderMessages } from "../thread/useLoadOlderMessages";
import { useMarkWpConversationRead } from "../thread/useMarkWpConversationRead";
import { useWpPresenceSignals } from "../thread/useWpPresenceSignals";
import { useWpScrollFollow } from "../thread/useWpScrollFollow";
import { useWpSenders } from "../thread/useWpSenders";
import { WpMessageBubble } from "./WpMessageBubble";

type Id = number | string;

export interface WpThreadProps {
  enterpriseId: Id;
  contact: WpContact;
  environmentId: Id | null;
  /** The number of the thread when the row names no conversation. */
  fallbackNumberId: Id | null;
  attendantName: string | null;
  canComment: boolean;
  localSent: LocalSentMessages;
  setLocalSent: Dispatch<SetStateAction<LocalSentMessages>>;
  sentQuotes: { current: Map<string, SentQuote> };
  /** A message to jump to once the thread has loaded (from a link). */
  pendingJump: string | null;
  onJumped: () => void;
  onUnavailable: () => void;
  onOpenProfile: () => void;
  onToggleDetails: () => void;
}

/** One contact's conversation: the service's pages, what this page sent, kept current by push. */
export function WpThread(props: WpThreadProps) {
  const { enterpriseId, contact, environmentId, localSent, setLocalSent, sentQuotes } = props;
  const thread = useWpContactMessages(environmentId, contact.id);
  const firstPage = thread.data?.pages[0]?.data;
  const numberId = contact.active_conversation?.wp_number_id ?? firstPage?.number_id ?? props.fallbackNumberId;
  const current = firstPage?.conversations?.find((conversation) => conversation.is_current);
  const conversationId = current?.id ?? contact.active_conversation?.id ?? firstPage?.conversation_id;
  const resolved = (current?.status ?? contact.active_conversation?.status) === "resolved";
  const cardId = contact.card_id ?? firstPage?.card?.id;
  const hasCard = cardId !== undefined && cardId !== null && cardId !== 0 && cardId !== "";
  const cardDeleted = Boolean(firstPage?.card?.deleted_at) || contact.card_deleted || !contact.pipeline;

  const scrollRef = useRef<HTMLOListElement>(null);
  const presence = useWpPresenceSignals(numberId, conversationId);
  // Normalised messages are cached per wire record, so rebuilding the merge on each render stays cheap.
  const { messages, messagesById, previousConversationSeparatorIndex } = buildThread(
    serverMessages(thread.data?.pages),
    localSent[contact.id] ?? [],
    sentQuotes.current,
  );
  const follow = useWpScrollFollow(scrollRef, messages);
  const senders = useWpSenders({
    numberId,
    conversationId,
    setLocalSentMessages: setLocalSent,
    sentQuotedRef: sentQuotes,
    simulateTypingBeforeSend: presence.simulateTypingBeforeSend,
    invalidation: (key) => ({ environmentId, contactId: key }),
    isNearBottomRef: follow.isNearBottomRef,
    attendantName: props.attendantName,
  });
  useWpRealtime({ enterpriseId, conversationId, environmentId, contactId: contact.id });
  useMarkWpConversationRead(numberId, conversationId, { environmentId, contactId: contact.id });

  const { sentinelRef } = useLoadOlderMessages({
    scrollRef,
    hasNextPage: thread.hasNextPage,
    isFetchingNextPage: thread.isFetchingNextPage,
    fetchNextPage: () => void thread.fetchNextPage(),
    messagesLength: messages.length,
  });
  const { highlighted, jumpTo } = useJumpToMessage({
    scrollRef,
    has: (id) => messagesById.has(id),
    hasNextPage: thread.hasNextPage,
    fetchNextPage: async () => ({ hasNextPage: Boolean((await thread.fetchNextPage()).hasNextPage) }),
  });

  const { pendingJump, onJumped, onUnavailable } = props;
  useEffect(() => {
    if (!pendingJump || !thread.isSuccess) return;
    onJumped();
    void jumpTo(pendingJump);
  }, [pendingJump, thread.isSuccess, jumpTo, onJumped]);

  useEffect(() => {
    if (thread.error instanceof ApiError && (thread.error.status === 403 || thread.error.status === 404)) onUnavailable();
  }, [thread.error, onUnavailable]);

  // A reply whose quote the service did not spell out shows the quoted message from the thread.
  const withQuote = useCallback(
    (message: WpMessage): WpMessage => {
      if (message.quotedMessage || !message.quotedMessageId) return message;
      const quoted = messagesById.get(message.quotedMessageId);
      return quoted
        ? { ...message, quotedMessage: { id: quoted.id, isMine: quoted.side === "me", type: quoted.type, text: quoted.text } }
        : message;
    },
    [messagesById],
  );

  const status = useUpdateConversationStatus();
  const setStatus = (next: "resolved" | "open") => {
    if (!numberId || !conversationId) return;
    status.mutate({ numberId, conversationId, status: next, environmentId, contactId: contact.id });
  };

  const [draft, setDraft] = useState("");
  const [files, setFiles] = useState<File[]>([]);
  const [dragging, setDragging] = useState(false);
  const fileInput = useRef<HTMLInputElement>(null);
  const ready = Boolean(numberId && conversationId);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const text = draft.trim();
    if (!text && files.length === 0) return;
    setDraft("");
    setFiles([]);
    presence.handleComposerTyping("");
    follow.followEnd();
    void senders.sendAll(contact.id, { text, files });
  };

  const drop = (event: DragEvent) => {
    event.preventDefault();
    setDragging(false);
    setFiles((now) => [...now, ...Array.from(event.dataTransfer.files)]);
  };

  const name = contact.name || "Sem Nome";
  const column = contact.column;

  return (
    <section
      className="relative flex min-h-0 flex-1 flex-col"
      aria-label={`Conversa com ${name}`}
      onDragOver={(event) => {
        event.preventDefault();
        setDragging(true);
      }}
      onDragLeave={() => setDragging(false)}
      onDrop={drop}
    >
      <header className="flex items-center gap-3 border-b px-4 py-3">
        <button type="button" onClick={props.onOpenProfile} className="flex size-9 items-center justify-center rounded-full bg-emerald-600 text-xs font-semibold text-white" aria-label="Abrir perfil">
          {wpInitials(contact.name)}
        </button>
        <div className="min-w-0 flex-1">
          <button type="button" onClick={props.onOpenProfile} className="block truncate font-semibold">
            {name}
          </button>
          <button type="button" onClick={props.onOpenProfile} className="block text-xs text-muted-foreground" data-testid="wp-thread-phone">
            {formatPhone(contact.phone)}
          </button>
        </div>
        {column?.name ? (
          <span className="flex items-center gap-1 text-xs">
            <span className="size-2 rounded-full" style={{ backgroundColor: String(column.color ?? "#94a3b8") }} />
            {String(column.name)}
          </span>
        ) : null}
        {hasCard && !cardDeleted && (
          <Button variant="outline" size="sm" disabled={!conversationId || status.isPending || !props.canComment} onClick={() => setStatus(resolved ? "open" : "resolved")}>
            {resolved ? "Reabrir" : "Encerrar"}
          </Button>
        )}
        {hasCard && (
          <Button variant="ghost" size="sm" onClick={props.onToggleDetails} data-details-toggle>
            Detalhes
          </Button>
        )}
      </header>
      <ol ref={scrollRef} onScroll={follow.handleMessagesScroll} className="flex min-h-0 flex-1 flex-col gap-2 overflow-y-auto bg-muted/40 p-4" data-testid="wp-thread">
        <div ref={sentinelRef} aria-hidden className="h-px shrink-0" />
        {thread.isFetchingNextPage && <li className="self-center text-xs text-muted-foreground">Carregando mensagens antigas...</li>}
        {messages.map((message, index) => (
          <WpThreadRow key={message.id} day={startsDay(messages, index) ? dayLabel(message.date!) : null} currentStarts={index === previousConversationSeparatorIndex}>
            <WpMessageBubble message={withQuote(message)} contactName={contact.name} highlighted={highlighted === message.id} onJumpToQuote={(id) => void jumpTo(id)} />
          </WpThreadRow>
        ))}
      </ol>
      {follow.showScrollToBottom && (
        <button
          type="button"
          className="absolute right-6 bottom-24 rounded-full bg-background px-3 py-1 text-xs shadow"
          onClick={() => follow.scrollToBottom(true)}
          aria-label="Ir para o fim da conversa"
        >
          ↓ {follow.newMessagesCount > 99 ? "99+" : follow.newMessagesCount > 0 ? follow.newMessagesCount : ""}
        </button>
      )}
      {!hasCard ? (
        <p className="border-t p-3 text-center text-sm text-muted-foreground">Não existe card para esse contato</p>
      ) : cardDeleted ? (
        <p className="border-t p-3 text-center text-sm text-muted-foreground">Card excluído — a próxima mensagem cria um novo card</p>
      ) : resolved ? (
        <div className="flex items-center justify-center gap-3 border-t p-3 text-sm text-muted-foreground">
          Conversa encerrada — reabra para continuar
          <Button size="sm" variant="outline" disabled={status.isPending || !props.canComment} onClick={() => setStatus("open")}>
            Reabrir
          </Button>
        </div>
      ) : (
        <form onSubmit={submit} className="flex flex-col gap-2 border-t p-3">
          {files.length > 0 && (
            <ul className="flex flex-wrap gap-1 text-xs" aria-label="Arquivos anexados">
              {files.map((file, index) => (
                <li key={`${file.name}-${index}`} className="flex items-center gap-1 rounded bg-muted px-2 py-0.5">
                  {file.name}
                  <button type="button" aria-label={`Remover ${file.name}`} onClick={() => setFiles((now) => now.filter((_, i) => i !== index))}>
                    ×
                  </button>
                </li>
              ))}
            </ul>
          )}
          <div className="flex gap-2">
            <input
              ref={fileInput}
              type="file"
              multiple
              hidden
              aria-label="Anexar arquivos"
              onChange={(event) => {
                const picked = Array.from(event.target.files ?? []);
                event.target.value = "";
                setFiles((now) => [...now, ...picked]);
              }}
            />
            <Button type="button" variant="ghost" size="icon" aria-label="Anexar" onClick={() => fileInput.current?.click()} disabled={!ready || !props.canComment}>
              <Paperclip className="size-4" />
            </Button>
            <input
              className="flex-1 rounded-md border bg-background px-3 py-2 text-sm"
              placeholder="Digite uma mensagem"
              aria-label="Mensagem"
              value={draft}
              disabled={!props.canComment}
              onChange={(event) => {
                setDraft(event.target.value);
                presence.handleComposerTyping(event.target.value);
              }}
            />
            <Button type="submit" disabled={!ready || !props.canComment || (draft.trim() === "" && files.length === 0)}>
              Enviar
            </Button>
          </div>
        </form>
      )}
      {dragging && (
        <div className="pointer-events-none absolute inset-0 flex items-center justify-center border-2 border-dashed border-emerald-600 bg-background/80 text-sm font-medium">
          Solte para anexar os arquivos
        </div>
      )}
    </section>
  );
}

/** A message with the day separator and the "previous conversation" mark that go before it. */
function WpThreadRow({ day, currentStarts, children }: { day: string | null; currentStarts: boolean; children: ReactNode }) {
  return (
    <>
      {currentStarts && <li className="self-center text-xs text-muted-foreground">Conversa anterior</li>}
      {day && (
        <li className="self-center rounded-full bg-background px-3 py-0.5 text-xs text-muted-foreground shadow-sm" data-testid="wp-day">
          {day}
        </li>
      )}
      {children}
    </>
  );
}
