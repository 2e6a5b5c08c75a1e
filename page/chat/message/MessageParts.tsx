import { AlertTriangle, CheckCircle2, ExternalLink, Forward, Info, ListChecks, XCircle, type LucideIcon } from "lucide-react";
import type { KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import { UserAvatar } from "../../core/components/UserAvatar";
import { normalizeUrl } from "../../core/hooks";
import { cn } from "../../core/ui/cn";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuLabel, DropdownMenuTrigger } from "../../core/ui/dropdown-menu";
import type { ChatAuthor, ChatMedia, ChatMessage } from "../api/chat-records";
import { ChatMessageText } from "../text/ChatMessageText";
import { quoteText } from "./message-format";
import { MessageMedia } from "./MessageMedia";
import { HIDDEN_META_KEYS, metaLabel, metaValue, type WebhookCardData } from "./webhook-card";

export interface LinkedCard {
  id?: number | string;
  uuid: string;
  title: string;
}

/** The answered message above a reply; the whole block jumps to it. */
export function QuoteBlock({ parent, onJump }: { parent: NonNullable<ChatMessage["parent"]>; onJump: (id: string) => void }) {
  const { t } = useTranslation();
  const jump = () => onJump(parent.id);
  const onKey = (event: KeyboardEvent) => {
    if (event.key !== "Enter" && event.key !== " ") return;
    event.preventDefault();
    jump();
  };
  return (
    <div
      role="button"
      tabIndex={0}
      data-slot="quote-block"
      aria-label={t("chat_page.quote_block.jump", "Ir para mensagem original")}
      onClick={jump}
      onKeyDown={onKey}
      className="mb-1 flex max-w-xl cursor-pointer flex-col gap-0.5 rounded-md border-l-4 border-vorn-300 bg-muted/60 px-2 py-1 text-xs hover:bg-muted"
    >
      <span className="flex items-center gap-1 font-semibold">
        <UserAvatar user={parent.author ?? undefined} size="xs" disableTooltip skipIdentityLookup />
        {parent.author?.name || t("chat_page.messages.unknown_user", "Usuário")}
      </span>
      <span className="truncate text-muted-foreground">
        {parent.deleted_at ? <em>{t("chat_page.quote_block.original_deleted", "Mensagem original apagada")}</em> : quoteText(parent.text)}
      </span>
    </div>
  );
}

interface Forwarded {
  chat?: { name?: string | null } | null;
  author?: ChatAuthor | null;
  text?: string | null;
  medias?: ChatMedia[] | null;
  audio?: { url: string } | null;
}

export const forwardedOf = (message: ChatMessage) => (message.forwarded_from ?? null) as Forwarded | null;

/** A forwarded message: where it came from, then its author and content drawn like a message. */
export function ForwardedBlock({ forwarded }: { forwarded: Forwarded }) {
  const { t } = useTranslation();
  const name = forwarded.chat?.name || forwarded.author?.name || t("chat_page.messages.unknown_user", "Usuário");
  return (
    <div data-slot="forwarded-block" className="mt-1 max-w-xl rounded-md border-l-4 border-muted-foreground/30 px-2 py-1">
      <p className="flex items-center gap-1 text-xs text-muted-foreground">
        <Forward className="size-3" aria-hidden="true" />
        {t("chat_page.messages.forwarded_from", { name, defaultValue: "Encaminhada de {{name}}" })}
      </p>
      {forwarded.author && (
        <p className="mt-0.5 flex items-center gap-1 text-xs font-semibold">
          <UserAvatar user={forwarded.author} size="xs" disableTooltip skipIdentityLookup />
          {forwarded.author.name}
        </p>
      )}
      {forwarded.text ? <ChatMessageText text={forwarded.text} /> : null}
      <MessageMedia medias={forwarded.medias ?? []} />
    </div>
  );
}

/** The tasks made from a message: one chip, or a count opening their list. */
export function LinkedTasks({ cards, onOpen }: { cards: readonly LinkedCard[]; onOpen: (card: LinkedCard) => void }) {
  const { t } = useTranslation();
  if (cards.length === 0) return null;
  const chip = "mt-1 inline-flex h-6 items-center gap-1 rounded-full border bg-background px-2 text-xs hover:bg-accent";
  if (cards.length === 1) {
    const card = cards[0]!;
    return (
      <button type="button" data-slot="linked-task" title={card.title} onClick={() => onOpen(card)} className={chip}>
        <ListChecks className="size-3.5" aria-hidden="true" />
        {t("chat_page.messages.linked_task", "Tarefa criada")}
      </button>
    );
  }
  return (
    <DropdownMenu>
      <DropdownMenuTrigger className={chip} data-slot="linked-task">
        <ListChecks className="size-3.5" aria-hidden="true" />
        {t("chat_page.messages.linked_tasks_count", { count: cards.length, defaultValue_one: "{{count}} tarefa", defaultValue_other: "{{count}} tarefas" })}
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start">
        <DropdownMenuLabel>{t("chat_page.messages.linked_tasks_title", "Tarefas desta mensagem")}</DropdownMenuLabel>
        {cards.map((card) => (
          <DropdownMenuItem key={card.uuid} onSelect={() => onOpen(card)}>
            {card.title}
          </DropdownMenuItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

const STATUS_LOOK: Record<string, { icon: LucideIcon; bar: string; text: string }> = {
  success: { icon: CheckCircle2, bar: "bg-emerald-500", text: "text-emerald-600" },
  info: { icon: Info, bar: "bg-sky-500", text: "text-sky-600" },
  warning: { icon: AlertTriangle, bar: "bg-amber-500", text: "text-amber-600" },
  error: { icon: XCircle, bar: "bg-red-500", text: "text-red-600" },
};
const NEUTRAL = { icon: Info, bar: "bg-gray-400", text: "text-gray-500" };

/** A post from a webhook: status colour, title, message and its details. */
export function WebhookCard({ card, webhookId, fallbackText }: { card: WebhookCardData; webhookId?: unknown; fallbackText?: string }) {
  const { t } = useTranslation();
  const look = STATUS_LOOK[card.status ?? ""] ?? NEUTRAL;
  const Icon = look.icon;
  // Only web, mail and phone addresses become a link; one without a scheme is taken as https.
  const href = card.url ? normalizeUrl(card.url) : undefined;
  const rows: [string, string][] = [];
  if (card.source) rows.push([t("chat_page.messages.webhook.source", "Origem"), card.source]);
  if (card.event) rows.push([t("chat_page.messages.webhook.event", "Evento"), card.event]);
  if (card.type && card.type !== "unknown") rows.push([t("chat_page.messages.webhook.type", "Tipo"), card.type]);
  for (const [key, value] of Object.entries(card.meta ?? {})) if (!HIDDEN_META_KEYS.has(key)) rows.push([metaLabel(key), metaValue(value)]);
  if (card.timestamp) rows.push([t("chat_page.messages.webhook.time", "Horário"), metaValue(card.timestamp)]);
  return (
    <div data-slot="webhook-card" className="mt-1 flex max-w-xl overflow-hidden rounded-md border bg-background">
      <span className={cn("w-1 shrink-0", look.bar)} />
      <div className="min-w-0 flex-1 p-3 text-sm">
        <p className="flex items-center gap-1.5 font-semibold">
          <Icon className={cn("size-4", look.text)} aria-hidden="true" />
          {card.title || t("chat_page.messages.webhook.default_title", "Webhook recebido")}
        </p>
        {(card.message || fallbackText) && <p className="mt-1 whitespace-pre-wrap">{card.message || fallbackText}</p>}
        {rows.length > 0 && (
          <dl className="mt-2 grid grid-cols-[auto_1fr] gap-x-3 gap-y-0.5 text-xs">
            {rows.map(([label, value], index) => (
              <div key={index} className="contents">
                <dt className="text-muted-foreground">{label}</dt>
                <dd className="min-w-0 break-words">{value}</dd>
              </div>
            ))}
          </dl>
        )}
        {href && (
          <a href={href} target="_blank" rel="noreferrer noopener" className="mt-2 inline-flex items-center gap-1 text-xs text-vorn-600 hover:underline">
            <ExternalLink className="size-3" aria-hidden="true" />
            {t("chat_page.messages.webhook.view_details", "Ver detalhes")}
          </a>
        )}
        {webhookId !== undefined && webhookId !== null && <p className="mt-1 font-mono text-[10px] text-muted-foreground">{String(webhookId)}</p>}
      </div>
    </div>
  );
}
