import { Copy, Download, EyeOff, Forward, ListPlus, MoreHorizontal, Pencil, Reply, Trash2, type LucideIcon } from "lucide-react";
import { Fragment, memo, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { UserAvatar } from "../../core/components/UserAvatar";
import { cn } from "../../core/ui/cn";
import { ContextMenu, ContextMenuContent, ContextMenuItem, ContextMenuSeparator, ContextMenuTrigger } from "../../core/ui/context-menu";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, DropdownMenuTrigger } from "../../core/ui/dropdown-menu";
import { i18n } from "../../core/translations";
import type { ChatAuthor, ChatDetail, ChatMedia, ChatMessage, ChatSummary } from "../api/chat-records";
import { ReactionBar } from "../emoji/ReactionBar";
import { ReactionChips } from "../emoji/ReactionChips";
import { canChange, type Mention } from "../sending/message-sending";
import { ChatMessageText } from "../text/ChatMessageText";
import { isSystemMessage, messageTime, type MessageGroup } from "../messages/grouping";
import type { OutgoingMessage } from "../messages/outgoing";
import { EditForm } from "./EditForm";
import { formatMessageTime, shortTime, systemText } from "./message-format";
import { LinkPreviewList } from "./LinkPreviewList";
import { MessageMedia } from "./MessageMedia";
import { ForwardedBlock, forwardedOf, LinkedTasks, QuoteBlock, WebhookCard, type LinkedCard } from "./MessageParts";
import { webhookCardOf } from "./webhook-card";

/** What the timeline does for the message view. */
export interface MessageHandlers {
  react: (messageId: string, emoji: string) => void;
  reply: (message: ChatMessage) => void;
  /** Absent where no forward dialog is mounted: the entries show but are disabled. */
  forward?: (message: ChatMessage) => void;
  markUnread: (message: ChatMessage) => void;
  startEdit: (messageId: string) => void;
  cancelEdit: () => void;
  saveEdit: (messageId: string, text: string, mentions: Mention[]) => Promise<boolean>;
  remove: (message: ChatMessage) => void;
  copy: (message: ChatMessage) => void;
  /** Absent where no task creation dialog is mounted. */
  createTask?: (message: ChatMessage) => void;
  downloadAll: (medias: readonly ChatMedia[]) => void;
  openProfile: (author: ChatAuthor) => void;
  openCard: (card: LinkedCard) => void;
  jumpTo: (messageId: string) => void;
  retry: (messageId: string) => void;
  discard: (messageId: string) => void;
}

export interface MessageGroupViewProps {
  group: MessageGroup;
  compact: boolean;
  currentUserId: number | undefined;
  highlightedId: string | null;
  editingId: string | null;
  handlers: MessageHandlers;
  /** The open chat, for the mention rules of an edit. */
  chat: ChatSummary | ChatDetail | null;
}

interface MenuEntry {
  id: string;
  label: string;
  icon: LucideIcon;
  run: () => void;
  disabled?: boolean;
  destructive?: boolean;
  separatorBefore?: boolean;
  separatorAfter?: boolean;
}

/** Every media entry of a message, or of its forwarded block when it has none. */
function allMedias(message: ChatMessage): readonly ChatMedia[] {
  return message.content.medias.length > 0 ? message.content.medias : (forwardedOf(message)?.medias ?? []);
}

/** The actions of a message in the order both menus show them. */
function menuEntries(message: ChatMessage, own: boolean, mayChange: boolean, handlers: MessageHandlers): MenuEntry[] {
  const t = i18n.t.bind(i18n);
  const entries: MenuEntry[] = [];
  if (mayChange) entries.push({ id: "edit", label: t("chat_page.messages.actions.edit", "Editar"), icon: Pencil, run: () => handlers.startEdit(message.id), separatorAfter: true });
  if (!own) entries.push({ id: "unread", label: t("chat_page.messages.actions.mark_unread", "Marcar como não lido"), icon: EyeOff, run: () => handlers.markUnread(message), separatorAfter: true });
  entries.push(
    { id: "reply", label: t("chat_page.messages.actions.reply", "Responder"), icon: Reply, run: () => handlers.reply(message) },
    { id: "forward", label: t("chat_page.messages.actions.forward", "Encaminhar"), icon: Forward, run: () => handlers.forward?.(message), disabled: !handlers.forward, separatorAfter: true },
    { id: "task", label: t("chat_page.messages.actions.create_task", "Criar tarefa"), icon: ListPlus, run: () => handlers.createTask?.(message), disabled: !handlers.createTask },
    { id: "copy", label: t("chat_page.messages.actions.copy", "Copiar"), icon: Copy, run: () => handlers.copy(message), disabled: !message.content.text?.trim() },
  );
  if (mayChange) entries.push({ id: "delete", label: t("chat_page.messages.actions.delete", "Excluir"), icon: Trash2, run: () => handlers.remove(message), destructive: true, separatorBefore: true });
  return entries;
}

function MenuItems({ entries, kind }: { entries: MenuEntry[]; kind: "dropdown" | "context" }) {
  const Item = kind === "dropdown" ? DropdownMenuItem : ContextMenuItem;
  const Separator = kind === "dropdown" ? DropdownMenuSeparator : ContextMenuSeparator;
  return entries.map((entry, index) => (
    <Fragment key={entry.id}>
      {entry.separatorBefore && index > 0 && <Separator />}
      <Item disabled={entry.disabled} variant={entry.destructive ? "destructive" : undefined} onSelect={entry.run}>
        <entry.icon className="size-4" aria-hidden="true" />
        {entry.label}
      </Item>
      {entry.separatorAfter && index < entries.length - 1 && <Separator />}
    </Fragment>
  ));
}

function AuthorName({ author, onOpen }: { author: ChatAuthor | null | undefined; onOpen: (author: ChatAuthor) => void }) {
  const name = author?.name || i18n.t("chat_page.messages.webhook_fallback", "Webhook");
  if (!author) return <span className="font-semibold">{name}</span>;
  return (
    <button type="button" onClick={() => onOpen(author)} className="font-semibold hover:underline">
      {name}
    </button>
  );
}

function SystemLine({ message }: { message: ChatMessage }) {
  const text = systemText(message);
  if (!text) return null;
  return (
    <p data-slot="system-message" data-message-id={message.id} className="py-1 text-center text-xs text-muted-foreground">
      {text}
    </p>
  );
}

interface RowProps extends Omit<MessageGroupViewProps, "group"> {
  message: ChatMessage;
  first: boolean;
  ownGroup: boolean;
}

function MessageRow({ message, first, ownGroup, currentUserId, highlightedId, editingId, handlers, chat }: RowProps) {
  const { t } = useTranslation();
  const [menuOpen, setMenuOpen] = useState(false);
  const [pickerOpen, setPickerOpen] = useState(false);
  // The hover bar's menus are mounted only for the row in use: a long timeline stays light.
  const [inUse, setInUse] = useState(false);
  const outgoing = message as Partial<OutgoingMessage>;
  const pending = !!outgoing._pending;
  const deleted = !!message.deleted_at;
  const own = message.author?.id !== undefined && Number(message.author.id) === currentUserId;
  // Worked out when the row is drawn: an entry offered until the view is drawn again after the limit.
  const [drawnAt] = useState(() => Date.now());
  const mayChange = !pending && canChange(message, currentUserId, drawnAt);
  const editing = editingId === message.id;
  const card = webhookCardOf(message);
  const medias = allMedias(message);
  const forwarded = forwardedOf(message);
  const hasBody = !card && (!!message.content.text || message.content.medias.length > 0 || !!message.content.audio);
  const time = messageTime(message.sent_at);
  const entries = menuEntries(message, own || ownGroup, mayChange, handlers);

  let body: ReactNode;
  if (deleted) body = <p className="text-muted-foreground italic">{t("chat_page.messages.deleted", "Esta mensagem foi apagada")}</p>;
  else if (editing) body = <EditForm chat={chat} initialText={message.content.text ?? ""} onCancel={handlers.cancelEdit} onSave={(text, mentions) => handlers.saveEdit(message.id, text, mentions)} />;
  else
    body = (
      <>
        {message.parent && <QuoteBlock parent={message.parent} onJump={handlers.jumpTo} />}
        {card && <WebhookCard card={card} webhookId={message.content.webhook_id} fallbackText={message.content.text ?? undefined} />}
        {hasBody && message.content.text ? (
          <div className="flex flex-wrap items-baseline gap-x-1">
            <ChatMessageText text={message.content.text} />
            {message.edited_at && <span className="text-xs text-muted-foreground">{t("chat_page.messages.edited", "(editado)")}</span>}
          </div>
        ) : null}
        {hasBody && !pending && message.content.text && <LinkPreviewList text={message.content.text} />}
        {hasBody && (outgoing._medias ? <MessageMedia medias={outgoing._medias} isPending ownPending={own} /> : <MessageMedia medias={message.content.medias} ownPending={pending && own} />)}
        {hasBody && message.content.audio && serviceAudio(message.content.audio.url, pending && own)}
        {forwarded && <ForwardedBlock forwarded={forwarded} />}
        <ReactionChips reactions={message.reactions} currentUserId={currentUserId} onToggle={(emoji) => handlers.react(message.id, emoji)} />
        <LinkedTasks cards={(message.linked_cards ?? []) as LinkedCard[]} onOpen={handlers.openCard} />
        {outgoing._failed && (
          <div data-slot="send-failed" className="flex items-center gap-2 text-xs text-destructive">
            <span>{t("error_sending_message", "Erro ao enviar mensagem")}</span>
            <button type="button" className="underline" onClick={() => handlers.retry(message.id)}>
              {t("chat_page.messages.retry", "Tentar novamente")}
            </button>
            <button type="button" className="underline" onClick={() => handlers.discard(message.id)}>
              {t("chat_page.messages.discard", "Descartar")}
            </button>
          </div>
        )}
      </>
    );

  const keepBar = menuOpen || pickerOpen;
  const row = (
    <div
      data-message-id={message.id}
      data-slot="chat-message"
      data-pending={pending ? "" : undefined}
      data-highlighted={message.id === highlightedId ? "" : undefined}
      onMouseEnter={() => setInUse(true)}
      onMouseLeave={() => setInUse(false)}
      onFocus={() => setInUse(true)}
      className={cn(
        "group/message relative -mx-2 rounded-md px-2 py-0.5 transition-colors hover:bg-muted/50",
        message.id === highlightedId && "bg-vorn-100 dark:bg-vorn-900/40",
        pending && "opacity-70",
        keepBar && "bg-muted/50",
      )}
    >
      {!first && !Number.isNaN(time) && (
        <span className="absolute top-1 -left-11 hidden w-10 text-right text-[10px] text-muted-foreground group-hover/message:block">{shortTime(time)}</span>
      )}
      {body}
      {!deleted && !editing && !pending && (inUse || keepBar) && (
        <div data-slot="message-hover-bar" className="absolute -top-4 right-2 z-10 flex items-center gap-0.5 rounded-md border bg-background p-0.5 shadow-sm">
          <ReactionBar onSelect={(emoji) => handlers.react(message.id, emoji)} open={pickerOpen} onOpenChange={setPickerOpen} />
          <HoverButton icon={Reply} label={t("chat_page.messages.actions.reply", "Responder")} onClick={() => handlers.reply(message)} />
          <HoverButton icon={Forward} label={t("chat_page.messages.actions.forward", "Encaminhar")} onClick={() => handlers.forward?.(message)} disabled={!handlers.forward} />
          {medias.length > 1 && <HoverButton icon={Download} label={t("chat_page.messages.download_all", "Salvar todas as mídias")} onClick={() => handlers.downloadAll(medias)} />}
          <DropdownMenu open={menuOpen} onOpenChange={setMenuOpen}>
            <DropdownMenuTrigger asChild>
              <button type="button" aria-label={t("chat_page.messages.actions.more", "Mais ações")} className="flex size-7 items-center justify-center rounded-md text-muted-foreground hover:bg-accent">
                <MoreHorizontal className="size-4" aria-hidden="true" />
              </button>
            </DropdownMenuTrigger>
            <DropdownMenuContent align="end">
              <MenuItems entries={entries} kind="dropdown" />
            </DropdownMenuContent>
          </DropdownMenu>
        </div>
      )}
    </div>
  );
  if (deleted || pending) return row;
  return (
    <ContextMenu>
      <ContextMenuTrigger asChild>{row}</ContextMenuTrigger>
      <ContextMenuContent>
        <MenuItems entries={entries} kind="context" />
      </ContextMenuContent>
    </ContextMenu>
  );
}

function serviceAudio(url: string, ownPending: boolean) {
  return <MessageMedia medias={[{ id: `${url}-audio`, url, type: "audio/webm", name: "audio.webm" }]} ownPending={ownPending} />;
}

function HoverButton({ icon: Icon, label, onClick, disabled }: { icon: LucideIcon; label: string; onClick: () => void; disabled?: boolean }) {
  return (
    <button type="button" aria-label={label} title={label} onClick={onClick} disabled={disabled} className="flex size-7 items-center justify-center rounded-md text-muted-foreground hover:bg-accent disabled:opacity-40">
      <Icon className="size-4" aria-hidden="true" />
    </button>
  );
}

/** One author's run of messages, or a system line, as the timeline lays it out. */
export const MessageGroupView = memo(function MessageGroupView(props: MessageGroupViewProps) {
  const { group, compact, currentUserId, handlers } = props;
  const first = group.messages[0]!;
  if (group.messages.length === 1 && isSystemMessage(first)) return <SystemLine message={first} />;
  const author = group.author;
  const webhook = !!webhookCardOf(first);
  const ownGroup = author?.id !== undefined && Number(author.id) === currentUserId;
  return (
    <div data-slot="message-group" className={cn("flex gap-3", compact ? "px-2 py-1" : "px-4 py-1.5")}>
      <div className="w-8 shrink-0 pt-0.5">
        {author && !webhook ? (
          <button type="button" aria-label={author.name} onClick={() => handlers.openProfile(author)} className="rounded-full">
            <UserAvatar user={author} size="sm" disableTooltip skipIdentityLookup />
          </button>
        ) : (
          <UserAvatar user={{ name: author?.name || "Webhook" }} size="sm" disableTooltip skipIdentityLookup />
        )}
      </div>
      <div className="min-w-0 flex-1">
        <div className="flex items-baseline gap-2">
          <AuthorName author={webhook ? null : author} onOpen={handlers.openProfile} />
          <span className="text-xs text-muted-foreground">{formatMessageTime(group.timestamp)}</span>
        </div>
        {group.messages.map((message, index) => (
          <MessageRow key={message.id} {...props} message={message} first={index === 0} ownGroup={ownGroup} />
        ))}
      </div>
    </div>
  );
});

export function DateDivider({ date, label }: { date: string | null | undefined; label: string }) {
  return (
    <div data-slot="date-divider" data-date={date ?? ""} className="my-3 flex justify-center">
      <span className="rounded-full border bg-background px-3 py-0.5 text-xs text-muted-foreground">{label}</span>
    </div>
  );
}
