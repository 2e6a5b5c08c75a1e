import { useEffect, type Dispatch, type SetStateAction } from "react";
import { Button } from "../../core/ui";
import { ApiError } from "../../core/api";
import { wpInitials, type WpContact } from "../api/wp-records";
import { useWpContactMessages } from "../api/wp-queries";
import { DeletedCardBar, NoCardBar, ResolvedBar } from "../lead/LeadBars";
import { useConversationStatusControl } from "../lead/useConversationStatusControl";
import { useWpRealtime } from "../live/useWpRealtime";
import { formatPhone } from "../phone/format-phone";
import type { LocalSentMessages, SentQuote } from "../thread/thread-merge";
import { useMarkWpConversationRead } from "../thread/useMarkWpConversationRead";
import { WpThreadBody } from "../thread/WpThreadBody";

type Id = number | string;

export interface WpThreadProps {
  enterpriseId: Id;
  contact: WpContact;
  environmentId: Id | null;
  /** The number of the thread when the row names no conversation. */
  fallbackNumberId: Id | null;
  attendantName: string | null;
  canComment: boolean;
  /** The thread's number accepts reactions. */
  canReact: boolean;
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
  const { enterpriseId, contact, environmentId } = props;
  const thread = useWpContactMessages(environmentId, contact.id);
  const firstPage = thread.data?.pages[0]?.data;
  const numberId = contact.active_conversation?.wp_number_id ?? firstPage?.number_id ?? props.fallbackNumberId;
  const current = firstPage?.conversations?.find((conversation) => conversation.is_current);
  const conversationId = current?.id ?? contact.active_conversation?.id ?? firstPage?.conversation_id;
  const resolved = (current?.status ?? contact.active_conversation?.status) === "resolved";
  const cardId = contact.card_id ?? firstPage?.card?.id;
  const hasCard = cardId !== undefined && cardId !== null && cardId !== 0 && cardId !== "";
  const cardDeleted = Boolean(firstPage?.card?.deleted_at) || contact.card_deleted || !contact.pipeline;
  const hints = { environmentId, contactId: contact.id };

  useWpRealtime({ enterpriseId, conversationId, environmentId, contactId: contact.id });
  useMarkWpConversationRead(numberId, conversationId, hints);
  const status = useConversationStatusControl({ numberId, conversationId, ...hints });

  const { onUnavailable } = props;
  useEffect(() => {
    if (thread.error instanceof ApiError && (thread.error.status === 403 || thread.error.status === 404)) onUnavailable();
  }, [thread.error, onUnavailable]);

  const name = contact.name || "Sem Nome";
  const column = contact.column;
  const footer = !hasCard ? (
    <NoCardBar name={contact.name} phone={contact.phone} environmentId={Number(environmentId) || null} canComment={props.canComment} />
  ) : cardDeleted ? (
    <DeletedCardBar cardId={Number(contact.card_id ?? firstPage?.card?.id ?? (contact.card as { id?: unknown } | undefined)?.id) || null} canComment={props.canComment} />
  ) : resolved ? (
    <ResolvedBar onReopen={status.handleReopen} disabled={status.isPending || !props.canComment} />
  ) : undefined;

  return (
    <section className="relative flex min-h-0 flex-1 flex-col" aria-label={`Conversa com ${name}`}>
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
          <Button variant="outline" size="sm" disabled={!conversationId || status.isPending || !props.canComment} onClick={resolved ? status.handleReopen : status.handleEnd}>
            {resolved ? "Reabrir" : "Encerrar"}
          </Button>
        )}
        {hasCard && (
          <Button variant="ghost" size="sm" onClick={props.onToggleDetails} data-details-toggle>
            Detalhes
          </Button>
        )}
      </header>
      <WpThreadBody
        selectionKey={contact.id}
        thread={{
          data: thread.data,
          hasNextPage: thread.hasNextPage,
          isFetchingNextPage: thread.isFetchingNextPage,
          isSuccess: thread.isSuccess,
          fetchNextPage: async () => ({ hasNextPage: Boolean((await thread.fetchNextPage()).hasNextPage) }),
        }}
        numberId={numberId}
        conversationId={conversationId}
        contactName={contact.name}
        canComment={props.canComment}
        canReact={props.canReact}
        attendantName={props.attendantName}
        invalidation={hints}
        localSent={props.localSent}
        setLocalSent={props.setLocalSent}
        sentQuotes={props.sentQuotes}
        pendingJump={props.pendingJump}
        onJumped={props.onJumped}
        footer={footer}
      />
    </section>
  );
}
