import { Mic, Paperclip } from "lucide-react";
import { useLayoutEffect, useRef, useState } from "react";
import { i18n } from "../../core/translations";
import { Button } from "../../core/ui/button";
import type { ChatSummary, ScheduledMessage } from "../api/chat-records";
import { ChatIcon } from "../common/ChatIcon";
import { isVoiceOnly, rowPreview, rowTime } from "./scheduled-list";
import { distanceFromNow, readInstant } from "./scheduled-time";

export const st = (key: string, fallback: string, options?: Record<string, unknown>) => i18n.t(`chat_page.scheduled.${key}`, { defaultValue: fallback, ...options });

export interface ScheduledRowProps {
  message: ScheduledMessage;
  chat: ChatSummary | undefined;
  now: Date;
  onSendNow?: () => void;
  onEdit?: () => void;
  onCancel?: () => void;
  /** A sent row opens the message in its chat. */
  onOpen?: () => void;
}

/** The preview cut to two lines, opened and closed with "Ler mais" / "Ler menos". */
function Preview({ text, audio }: { text: string; audio: boolean }) {
  const ref = useRef<HTMLParagraphElement>(null);
  const [long, setLong] = useState(false);
  const [open, setOpen] = useState(false);
  useLayoutEffect(() => {
    const element = ref.current;
    if (element && !open) setLong(element.scrollHeight > element.clientHeight + 1);
  }, [text, open]);
  return (
    <div className="min-w-0">
      <p ref={ref} data-slot="scheduled-preview" className={open ? "whitespace-pre-wrap text-sm" : "line-clamp-2 whitespace-pre-wrap text-sm"}>
        {audio ? <Mic className="mr-1 inline size-3.5" aria-hidden="true" /> : null}
        {text}
      </p>
      {long || open ? (
        <button
          type="button"
          onClick={(event) => {
            event.stopPropagation();
            setOpen(!open);
          }}
          className="text-xs font-medium text-vorn hover:underline"
        >
          {open ? st("read_less", "Ler menos") : st("read_more", "Ler mais")}
        </button>
      ) : null}
    </div>
  );
}

export function ScheduledRow({ message, chat, now, onSendNow, onEdit, onCancel, onOpen }: ScheduledRowProps) {
  const language = i18n.language || "pt-BR";
  const name = chat?.name || message.author?.name || st("you", "Você");
  const preview = rowPreview(message, st);
  const files = message.content.medias.length;
  const failed = message.schedule_status === "failed";
  const sent = message.schedule_status === "sent";
  const moment = readInstant(message.scheduled_at);
  const body = (
    <>
      {chat ? <ChatIcon chat={chat} className="size-8" /> : <span className="flex size-8 items-center justify-center rounded-full bg-muted text-sm">?</span>}
      <div className="grid min-w-0 flex-1 gap-0.5">
        <div className="flex items-baseline justify-between gap-3">
          <span className="truncate text-sm font-semibold">{name}</span>
          <span data-slot="scheduled-time" className="shrink-0 text-xs text-muted-foreground">
            {rowTime(message, now, language, st)}
          </span>
        </div>
        <Preview text={preview.text} audio={preview.audio} />
        {files > 0 ? (
          <span className="flex items-center gap-1 text-xs text-muted-foreground">
            <Paperclip className="size-3" aria-hidden="true" />
            {files}
          </span>
        ) : null}
        {!sent ? (
          failed ? (
            <span className="text-xs font-medium text-destructive">{st("row.failed", "Falha no envio")}</span>
          ) : moment ? (
            <span data-slot="scheduled-sends" className="text-xs text-muted-foreground">
              {st("date.sends", "envia {{when}}", { when: distanceFromNow(moment, language) })}
            </span>
          ) : null
        ) : null}
      </div>
    </>
  );
  if (sent) {
    return (
      <li data-slot="scheduled-row" data-status="sent">
        <button type="button" onClick={onOpen} className="flex w-full items-start gap-3 rounded-lg px-3 py-2 text-left hover:bg-muted">
          {body}
        </button>
      </li>
    );
  }
  return (
    <li data-slot="scheduled-row" data-status={message.schedule_status ?? "pending"} className="grid gap-2 rounded-lg border bg-background px-3 py-2">
      <div className="flex items-start gap-3">{body}</div>
      <div className="flex flex-wrap justify-end gap-2">
        <Button size="sm" variant="outline" onClick={onSendNow}>
          {st("row.send_now", "Enviar agora")}
        </Button>
        {failed ? (
          <Button size="sm" variant="outline" onClick={onEdit}>
            {st("row.resend", "Reagendar")}
          </Button>
        ) : !isVoiceOnly(message) ? (
          <Button size="sm" variant="outline" onClick={onEdit}>
            {st("row.edit", "Editar mensagem")}
          </Button>
        ) : null}
        <Button size="sm" variant="ghost" className="text-destructive" onClick={onCancel}>
          {st("row.cancel_schedule", "Cancelar agendamento")}
        </Button>
      </div>
    </li>
  );
}
