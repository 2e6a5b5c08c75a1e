import { memo } from "react";
import { ChatMessageText } from "../../chat";
import { safeLinkHref, safeMediaSrc } from "../../core/links";
import { cn } from "../../core/ui";
import { wpMediaLabel, type WpMessage } from "../api/wp-records";
import { DeliveryMark } from "./DeliveryMark";

interface BubbleProps {
  message: WpMessage;
  contactName: string;
  highlighted: boolean;
  onJumpToQuote: (id: string) => void;
}

/** The media of a message, from addresses that are safe to load; a label where there is none. */
function Media({ message }: { message: WpMessage }) {
  const source = safeMediaSrc(message.mediaUrls?.original ?? message.mediaUrl);
  if (!source) return message.type === "text" ? null : <p className="italic text-muted-foreground">{wpMediaLabel(message.type)}</p>;
  switch (message.type) {
    case "image":
    case "sticker":
      return <img src={source} alt={message.text || "Imagem"} className="max-h-64 rounded-md" loading="lazy" />;
    case "video":
      return <video src={source} controls className="max-h-64 rounded-md" />;
    case "audio":
      return <audio src={source} controls className="w-60" aria-label="Áudio" />;
    case "document": {
      const href = safeLinkHref(source);
      const name = message.fileName ?? "Arquivo";
      return href ? (
        <a href={href} download={name} target="_blank" rel="noreferrer" className="flex items-center gap-2 underline">
          📄 {name}
        </a>
      ) : (
        <p>📄 {name}</p>
      );
    }
    default:
      return null;
  }
}

/** One message of the thread: its quote, media, text, time and delivery state. */
export const WpMessageBubble = memo(function WpMessageBubble({ message, contactName, highlighted, onJumpToQuote }: BubbleProps) {
  const quote = message.quotedMessage;
  const showsText = message.text !== "" && !(message.type === "document" && message.text === message.fileName);
  return (
    <li
      data-message-id={message.id}
      data-side={message.side}
      className={cn(
        "max-w-[70%] rounded-lg px-3 py-2 text-sm shadow-sm transition-colors",
        message.isSystem
          ? "self-center bg-background text-xs text-muted-foreground"
          : message.side === "me"
            ? "self-end bg-emerald-100 dark:bg-emerald-900"
            : "self-start bg-background",
        highlighted && "ring-2 ring-amber-400",
      )}
    >
      {quote && (
        <button
          type="button"
          onClick={() => onJumpToQuote(quote.id)}
          className="mb-1 block w-full rounded border-l-4 border-emerald-600 bg-black/5 px-2 py-1 text-left text-xs"
          aria-label="Ir para a mensagem citada"
        >
          <span className="block font-medium">{quote.isMine ? "Você" : contactName || "Cliente"}</span>
          <span className="line-clamp-2">{quote.text}</span>
        </button>
      )}
      {!message.isSystem && <Media message={message} />}
      {showsText && <ChatMessageText text={message.text} />}
      <div className="mt-1 flex items-center justify-end gap-1 text-[11px] text-muted-foreground">
        {message.editedAt && <span>editada</span>}
        <span>{message.time}</span>
        {message.side === "me" && !message.isSystem && <DeliveryMark message={message} />}
      </div>
    </li>
  );
});
