import { AlertTriangle, ChevronDown, Reply } from "lucide-react";
import { memo, useState, type ReactNode } from "react";
import { LinkPreviewList, ReactionBar, serviceFileSrc } from "../../chat";
import { cleanFileName, downloadUrlWithToast } from "../../desktop-bridge";
import { AudioPlayer, ChatVideoPlayer, FileAttachmentCard } from "../../media";
import {
  cn,
  ContextMenu,
  ContextMenuContent,
  ContextMenuItem,
  ContextMenuTrigger,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
  toast,
} from "../../core/ui";
import { wpFileNameFromUrl, type WpMessage } from "../api/wp-records";
import { WP_COLLAPSE_LENGTH } from "../composer/wp-limits";
import { collapsedBody } from "./bold-runs";
import { DeliveryMark } from "./DeliveryMark";
import { downloadAddress, imageSources, isSettled, mayEdit, quoteAuthor } from "./message-actions";
import { parseLegacyQuote } from "./legacy-quote";
import { MessageText } from "./MessageText";

export interface WpBubbleActions {
  onReply: (message: WpMessage) => void;
  onEdit: (message: WpMessage) => void;
  /** Sends the emoji as my reaction; "" removes it. */
  onReact: (message: WpMessage, emoji: string) => void;
  onJumpToQuote: (message: WpMessage) => void;
  /** Opens the thread's media viewer at this address. */
  onOpenMedia: (url: string) => void;
  onToggleExpanded: (id: string) => void;
}

interface BubbleProps {
  message: WpMessage;
  contactName: string;
  highlighted: boolean;
  expanded: boolean;
  /** The agent may answer here (comment role, a card that is not read-only). */
  canAct: boolean;
  /** The thread's number accepts reactions. */
  canReact: boolean;
  actions: WpBubbleActions;
}

/** A picture that falls back through its sizes when one fails to load. */
function FallbackImage({ message, onOpen }: { message: WpMessage; onOpen: (url: string) => void }) {
  const sources = imageSources(message)
    .map((url) => serviceFileSrc(url, Boolean(message.objectUrl)))
    .filter((url): url is string => url !== null);
  const [index, setIndex] = useState(0);
  const source = sources[index];
  const target = serviceFileSrc(message.mediaUrls?.original ?? message.mediaUrl, Boolean(message.objectUrl));
  if (!source) return <p className="text-xs italic text-muted-foreground">{message.type === "sticker" ? "Figurinha" : "📷 Imagem"}</p>;
  return (
    <button type="button" onClick={() => target && onOpen(target)} aria-label={message.type === "sticker" ? "Abrir figurinha" : "Abrir imagem"} className="block">
      <img
        src={source}
        alt={message.text || (message.type === "sticker" ? "Figurinha" : "Imagem")}
        loading="lazy"
        onError={() => setIndex((now) => now + 1)}
        className={cn("rounded-md object-cover", message.type === "sticker" ? "size-32" : "max-h-72 max-w-full")}
      />
    </button>
  );
}

function Media({ message, onOpen }: { message: WpMessage; onOpen: (url: string) => void }) {
  const own = Boolean(message.objectUrl);
  switch (message.type) {
    case "image":
    case "sticker":
      return <FallbackImage message={message} onOpen={onOpen} />;
    case "video": {
      const src = serviceFileSrc(message.mediaUrl, own);
      return src ? (
        <div className="aspect-video w-72 overflow-hidden rounded-md bg-black">
          <ChatVideoPlayer src={src} name={message.text || "Vídeo"} />
        </div>
      ) : null;
    }
    case "audio": {
      const src = serviceFileSrc(message.mediaUrl, own);
      return src ? <AudioPlayer src={src} bars={56} /> : null;
    }
    case "document": {
      const src = serviceFileSrc(message.mediaUrl, own);
      const name = message.fileName || message.text || (message.mediaUrl ? wpFileNameFromUrl(message.mediaUrl) : "Arquivo");
      return <FileAttachmentCard name={name} url={src ?? undefined} onDownload={src ? () => void download(message) : undefined} />;
    }
    default:
      return null;
  }
}

/** Saves a message's file under a cleaned name, only from the service's own addresses. */
function download(message: WpMessage): Promise<unknown> {
  const src = serviceFileSrc(downloadAddress(message));
  if (!src) return Promise.resolve();
  const name = message.fileName || (message.type === "document" ? message.text : "") || wpFileNameFromUrl(src) || "arquivo";
  return downloadUrlWithToast(src, cleanFileName(name === "Arquivo" ? "arquivo" : name)).catch(() => undefined);
}

function copy(text: string) {
  void navigator.clipboard.writeText(text).then(
    () => toast.success("Texto copiado"),
    () => toast.error("Não foi possível copiar"),
  );
}

interface MenuEntry {
  label: string;
  run: () => void;
  disabled?: boolean;
}

function menuEntries(message: WpMessage, props: BubbleProps): MenuEntry[] {
  const entries: MenuEntry[] = [{ label: "Responder", run: () => props.actions.onReply(message), disabled: !isSettled(message) || !props.canAct }];
  if (props.canAct && mayEdit(message, Date.now())) entries.push({ label: "Editar", run: () => props.actions.onEdit(message) });
  if (message.text !== "") entries.push({ label: "Copiar", run: () => copy(message.text) });
  if (downloadAddress(message)) entries.push({ label: "Baixar", run: () => void download(message) });
  return entries;
}

/** The bubble's menu: on a right click and from its "Mais opções" corner button. */
function WithMenu({ message, props, children }: { message: WpMessage; props: BubbleProps; children: ReactNode }) {
  const [entries, setEntries] = useState<MenuEntry[]>([]);
  // The entries are read when the menu opens, so "Editar" follows the clock.
  const refresh = (open: boolean) => open && setEntries(menuEntries(message, props));
  return (
    <ContextMenu onOpenChange={refresh}>
      <ContextMenuTrigger asChild>
        <div className="group/bubble relative">
          {children}
          <DropdownMenu onOpenChange={refresh}>
            <DropdownMenuTrigger aria-label="Mais opções" className="absolute top-1 right-1 rounded bg-background/70 p-0.5 opacity-0 group-hover/bubble:opacity-100 focus-visible:opacity-100">
              <ChevronDown className="size-3.5" />
            </DropdownMenuTrigger>
            <DropdownMenuContent align="end">
              {entries.map((entry) => (
                <DropdownMenuItem key={entry.label} disabled={entry.disabled} onSelect={entry.run}>
                  {entry.label}
                </DropdownMenuItem>
              ))}
            </DropdownMenuContent>
          </DropdownMenu>
        </div>
      </ContextMenuTrigger>
      <ContextMenuContent>
        {entries.map((entry) => (
          <ContextMenuItem key={entry.label} disabled={entry.disabled} onSelect={entry.run}>
            {entry.label}
          </ContextMenuItem>
        ))}
      </ContextMenuContent>
    </ContextMenu>
  );
}

/** One message of the thread: quote, media, text, footer, reactions and its actions. */
export const WpMessageBubble = memo(function WpMessageBubble(props: BubbleProps) {
  const { message, contactName, highlighted, expanded, actions } = props;
  if (message.isSystem) {
    return (
      <li data-message-id={message.id} className="self-center rounded-full bg-background px-3 py-1 text-xs text-muted-foreground shadow-sm">
        {message.text}
      </li>
    );
  }
  const mine = message.side === "me";
  // A text quoting in the old written form shows its author and excerpt as a quote, and only its body as text.
  const legacy = !message.quotedMessage && message.type === "text" ? parseLegacyQuote(message.text) : null;
  const quote = message.quotedMessage;
  const text = legacy ? legacy.body : message.text;
  const body = collapsedBody(text, WP_COLLAPSE_LENGTH, expanded);
  const showsText = text !== "" && !(message.type === "document" && (message.text === message.fileName || !message.fileName));
  const settled = isSettled(message);
  const reactions = message.reactions;
  return (
    <li data-message-id={message.id} data-side={message.side} className={cn("group/row flex max-w-[75%] items-center gap-1", mine ? "flex-row-reverse self-end" : "self-start")}>
      <div className="flex flex-col">
        <WithMenu message={message} props={props}>
          <div
            onDoubleClick={() => settled && props.canAct && actions.onReply(message)}
            className={cn(
              "rounded-lg px-3 py-2 text-sm shadow-sm transition-colors duration-500",
              mine ? "bg-emerald-100 dark:bg-emerald-900" : "bg-background",
              highlighted && "bg-green-200 dark:bg-green-800",
            )}
          >
            {quote && (
              <button
                type="button"
                onClick={() => actions.onJumpToQuote(message)}
                className="mb-1 block w-full rounded border-l-4 border-emerald-600 bg-black/5 px-2 py-1 text-left text-xs"
                aria-label="Ir para a mensagem citada"
              >
                <span className="block font-medium">{quoteAuthor(quote.isMine, contactName)}</span>
                <span className="line-clamp-2">{quote.text}</span>
              </button>
            )}
            {legacy && (
              <div className="mb-1 block w-full rounded border-l-4 border-emerald-600 bg-black/5 px-2 py-1 text-left text-xs" data-testid="wp-legacy-quote">
                <span className="block font-medium">{legacy.author}</span>
                <span className="line-clamp-2">{legacy.excerpt}</span>
              </div>
            )}
            <Media message={message} onOpen={actions.onOpenMedia} />
            {showsText && (
              <p className="flex gap-1">
                {message.type === "not_supported" && <AlertTriangle className="mt-0.5 size-4 shrink-0 text-amber-500" aria-hidden />}
                <MessageText text={body.text} />
              </p>
            )}
            {body.collapsible && (
              <button type="button" className="text-xs font-medium text-emerald-700 underline" onClick={() => actions.onToggleExpanded(message.id)}>
                {expanded ? "Ler menos" : "Ler mais"}
              </button>
            )}
            {showsText && message.type !== "not_supported" && <LinkPreviewList text={text} />}
            <div className="mt-1 flex items-center justify-end gap-1 text-[11px] text-muted-foreground">
              {message.editedAt && <span>editado</span>}
              <span>{message.time}</span>
              {mine && <DeliveryMark message={message} />}
            </div>
          </div>
        </WithMenu>
        {(reactions?.contact || reactions?.me) && (
          <div className={cn("-mt-1 flex gap-1 px-2", mine ? "justify-end" : "justify-start")}>
            {reactions.contact && (
              <span title="Reação do contato" className="rounded-full bg-background px-1.5 text-sm shadow-sm">
                {reactions.contact.emoji}
              </span>
            )}
            {reactions.me && (
              <button type="button" title="Remover reação" className="rounded-full bg-emerald-50 px-1.5 text-sm shadow-sm" onClick={() => actions.onReact(message, "")}>
                {reactions.me.emoji}
              </button>
            )}
          </div>
        )}
      </div>
      {settled && props.canAct && (
        <div className="flex gap-0.5 opacity-0 group-hover/row:opacity-100 focus-within:opacity-100">
          <button type="button" aria-label="Responder" className="rounded p-1 hover:bg-muted" onClick={() => actions.onReply(message)}>
            <Reply className="size-4" />
          </button>
          {props.canReact && <ReactionBar triggerOnly onSelect={(emoji) => actions.onReact(message, emoji === reactions?.me?.emoji ? "" : emoji)} />}
        </div>
      )}
    </li>
  );
});
