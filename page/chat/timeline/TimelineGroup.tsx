import { memo } from "react";
import { i18n } from "../../core/translations";
import { cn } from "../../core/ui/cn";
import type { ChatMessage } from "../api/chat-records";
import { ChatMessageText } from "../text/ChatMessageText";
import { messageTime, type MessageGroup } from "./grouping";
import type { OutgoingMessage } from "./outgoing";

export interface PendingActions {
  retry: (id: string) => void;
  discard: (id: string) => void;
}

// One formatter for every group: building one per call (what toLocaleTimeString does) is far dearer than the formatting.
const CLOCK = new Intl.DateTimeFormat(undefined, { hour: "2-digit", minute: "2-digit" });

const clock = (text: string | null | undefined) => {
  const time = messageTime(text);
  return Number.isNaN(time) ? "" : CLOCK.format(time);
};

function ProgressRing({ value }: { value: number }) {
  const circumference = 2 * Math.PI * 9;
  return (
    <svg data-slot="upload-progress" aria-label={`${value}%`} viewBox="0 0 24 24" className="size-6 -rotate-90">
      <circle cx="12" cy="12" r="9" fill="none" strokeWidth="3" className="stroke-muted" />
      <circle cx="12" cy="12" r="9" fill="none" strokeWidth="3" className="stroke-vorn-500" strokeDasharray={circumference} strokeDashoffset={circumference * (1 - value / 100)} />
    </svg>
  );
}

function MessageBody({ message, pending }: { message: ChatMessage; pending?: PendingActions }) {
  const outgoing = message as Partial<OutgoingMessage>;
  if (message.deleted_at) {
    return <p className="text-muted-foreground italic">{i18n.t("chat_page.messages.deleted", "Mensagem apagada")}</p>;
  }
  return (
    <>
      {message.content.text ? <ChatMessageText text={message.content.text} /> : null}
      {(outgoing._medias ?? []).map((media) => (
        <div key={media.url} data-slot="outgoing-media" className="flex items-center gap-2 text-sm">
          {media._done ? null : <ProgressRing value={media._progress} />}
          <span>{media.name}</span>
        </div>
      ))}
      {!outgoing._medias
        ? message.content.medias.map((media) => (
            <a key={media.id} href={media.url} className="block text-sm underline" target="_blank" rel="noreferrer">
              {media.name || media.url}
            </a>
          ))
        : null}
      {outgoing._failed && pending ? (
        <div data-slot="send-failed" className="text-destructive flex items-center gap-2 text-xs">
          <span>{i18n.t("error_sending_message", "Erro ao enviar mensagem")}</span>
          <button type="button" className="underline" onClick={() => pending.retry(message.id)}>
            {i18n.t("chat_page.messages.retry", "Tentar novamente")}
          </button>
          <button type="button" className="underline" onClick={() => pending.discard(message.id)}>
            {i18n.t("chat_page.messages.discard", "Descartar")}
          </button>
        </div>
      ) : null}
    </>
  );
}

export interface TimelineGroupProps {
  group: MessageGroup;
  highlightedId: string | null;
  compact: boolean;
  pending: PendingActions;
}

/** The same run of the same message objects: a regrouped but unchanged group is not redrawn. */
const sameGroup = (a: MessageGroup, b: MessageGroup) =>
  a === b ||
  (a.id === b.id && a.author === b.author && a.timestamp === b.timestamp && a.messages.length === b.messages.length && a.messages.every((message, index) => message === b.messages[index]));

/** One author's run of messages; redrawn only when its messages or the highlight change. */
export const TimelineGroup = memo(function TimelineGroup({ group, highlightedId, compact, pending }: TimelineGroupProps) {
  return (
    <div data-slot="message-group" className={cn("flex flex-col", compact ? "px-2 py-1" : "px-4 py-1.5")}>
      <div className="flex items-baseline gap-2">
        <span className="font-semibold">{group.author?.name ?? ""}</span>
        <span className="text-muted-foreground text-xs">{clock(group.timestamp)}</span>
      </div>
      {group.messages.map((message) => (
        <div
          key={message.id}
          data-message-id={message.id}
          data-pending={(message as Partial<OutgoingMessage>)._pending ? "" : undefined}
          data-highlighted={message.id === highlightedId ? "" : undefined}
          className={cn("rounded-md transition-colors", message.id === highlightedId && "bg-vorn-100 dark:bg-vorn-900/40", (message as Partial<OutgoingMessage>)._pending && "opacity-70")}
        >
          <MessageBody message={message} pending={pending} />
        </div>
      ))}
    </div>
  );
},
(before, after) =>
  sameGroup(before.group, after.group) && before.highlightedId === after.highlightedId && before.compact === after.compact && before.pending === after.pending);
