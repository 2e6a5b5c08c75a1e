import { CalendarClock, FileText, Mic, Paperclip, Send, Smile, Square, X } from "lucide-react";
import { useRef, useState, type KeyboardEvent, type RefObject } from "react";
import { EmojiPicker, ScheduleMessageDialog } from "../../chat";
import { Button, cn, Popover, PopoverContent, PopoverTrigger } from "../../core/ui";
import { wpPreviewText } from "../api/wp-records";
import type { ThreadHints } from "../api/wp-keys";
import { useScheduledWpMessages, useStandardMessages } from "../api/wp-queries";
import { quoteAuthor } from "../message/message-actions";
import type { useWpSenders } from "../thread/useWpSenders";
import { ComposerTiles } from "./ComposerTiles";
import { enterAction, roundButtonLabel } from "./enter-key";
import { ScheduledWpMessagesDialog, scheduledCountText } from "./ScheduledWpMessagesDialog";
import { useVoiceRecorder } from "./useVoiceRecorder";
import type { useWpAttachmentIntake, WpComposerState } from "./useWpComposerState";
import { useWpScheduling } from "./useWpScheduling";
import { WP_MAX_TEXT_LENGTH } from "./wp-limits";

type Id = string | number | null | undefined;

export interface WpComposerProps {
  state: WpComposerState;
  /** The message field, which a reply focuses. */
  fieldRef: RefObject<HTMLTextAreaElement | null>;
  intake: ReturnType<typeof useWpAttachmentIntake>;
  selectionKey: string;
  numberId: Id;
  conversationId: Id;
  /** The comment role in the environment, on a card that may be changed. */
  canComment: boolean;
  contactName: string;
  attendantName: string | null;
  senders: ReturnType<typeof useWpSenders>;
  presence: { handleComposerTyping: (text: string) => void; setRecordingPresence: (recording: boolean) => void };
  invalidation: ThreadHints;
  /** The card tab puts an emoji at the caret; the inbox appends it. */
  emojiAtCaret?: boolean;
  /** After a send: the thread follows its end. */
  onSent?: () => void;
}

const clock = (seconds: number) => `${String(Math.floor(seconds / 60)).padStart(2, "0")}:${String(seconds % 60).padStart(2, "0")}`;

/** The message field and its tools: files, templates, emoji, voice notes, scheduling and the send button. */
export function WpComposer(props: WpComposerProps) {
  const { state, fieldRef, intake, selectionKey, numberId, conversationId, canComment, senders, presence } = props;
  const ready = Boolean(selectionKey && numberId && conversationId);
  const canSend = ready && state.hasContent && !senders.isSending;
  const fileInput = useRef<HTMLInputElement>(null);
  const [templatesOpen, setTemplatesOpen] = useState(false);
  const [emojiOpen, setEmojiOpen] = useState(false);
  const [scheduling, setScheduling] = useState<{ text: string } | null>(null);
  const [listOpen, setListOpen] = useState(false);
  const templates = useStandardMessages(numberId, templatesOpen);
  const scheduled = useScheduledWpMessages(numberId, conversationId);
  const schedule = useWpScheduling({ numberId, conversationId, invalidation: props.invalidation });
  const recorder = useVoiceRecorder({
    enabled: ready && canComment,
    onComplete: (file) => {
      presence.setRecordingPresence(false);
      props.onSent?.();
      void senders.sendAudioDirectly(selectionKey, file);
    },
  });

  const send = () => {
    if (!canSend) return;
    const taken = state.takeAll();
    presence.handleComposerTyping("");
    props.onSent?.();
    void senders.sendAll(selectionKey, { ...taken, refetchStandardMessages: async () => (await templates.refetch()).data ?? [] });
  };
  const startRecording = () => {
    void recorder.startRecording().then(() => presence.setRecordingPresence(true));
  };
  const press = () => {
    switch (enterAction({ recording: recorder.isRecording, hasContent: state.hasContent, canSend, canRecord: ready && canComment })) {
      case "stop-and-send":
        return recorder.stopRecording();
      case "send":
        return send();
      case "record":
        return startRecording();
    }
  };
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== "Enter" || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    press();
  };
  const addEmoji = (emoji: string) => {
    const field = fieldRef.current;
    if (props.emojiAtCaret && field) {
      const start = field.selectionStart ?? state.text.length;
      const end = field.selectionEnd ?? start;
      state.applyText(state.text.slice(0, start) + emoji + state.text.slice(end));
      requestAnimationFrame(() => field.setSelectionRange(start + emoji.length, start + emoji.length));
    } else state.applyText(state.text + emoji);
    setEmojiOpen(false);
  };
  const waiting = scheduled.data ?? [];
  const disabled = !canComment;

  return (
    <div className={cn("flex flex-col gap-2 border-t bg-background p-3", disabled && "opacity-60")} data-testid="wp-composer">
      {waiting.length > 0 && (
        <p className="text-xs text-muted-foreground">
          {scheduledCountText(waiting.length)}.{" "}
          <button type="button" className="font-medium text-emerald-700 underline" onClick={() => setListOpen(true)}>
            Ver agendadas
          </button>
        </p>
      )}
      {state.replyTo && (
        <div className="flex items-center gap-2 rounded-md border-l-4 border-emerald-600 bg-muted px-2 py-1 text-xs" data-testid="wp-reply-bar">
          <div className="min-w-0 flex-1">
            <span className="block font-medium">{quoteAuthor(state.replyTo.side === "me", props.contactName)}</span>
            <span className="line-clamp-1">{wpPreviewText(state.replyTo)}</span>
          </div>
          <button type="button" aria-label="Cancelar resposta" onClick={() => state.setReplyTo(null)}>
            <X className="size-4" />
          </button>
        </div>
      )}
      <ComposerTiles files={state.files} onRemoveFile={(index) => state.setFiles(state.files.filter((_, i) => i !== index))} attachments={state.pendingUrlAttachments} onRemoveAttachment={state.removePendingUrlAttachment} />
      <div className="flex items-center gap-1">
        <div className="min-w-0 flex-1">
          {recorder.isRecording ? (
            <div className="flex items-center gap-3 rounded-md bg-muted px-3 py-2 text-sm" data-testid="wp-recording">
              <span className="size-2 animate-pulse rounded-full bg-red-500" aria-hidden />
              <span className="tabular-nums">{clock(recorder.seconds)}</span>
              <span className="flex-1 text-muted-foreground">Gravando...</span>
              <Button
                type="button"
                variant="ghost"
                size="sm"
                onClick={() => {
                  recorder.cancelRecording();
                  presence.setRecordingPresence(false);
                }}
              >
                Cancelar gravação
              </Button>
            </div>
          ) : (
            <div className="flex items-center gap-1">
              <input ref={fileInput} type="file" multiple hidden aria-label="Anexar arquivos" onChange={intake.handleFileChange} />
              <Button type="button" variant="ghost" size="icon" aria-label="Anexar" disabled={disabled || !ready} onClick={() => fileInput.current?.click()}>
                <Paperclip className="size-4" />
              </Button>
              <Popover open={templatesOpen} onOpenChange={setTemplatesOpen}>
                <PopoverTrigger asChild>
                  <Button type="button" variant="ghost" size="icon" aria-label="Mensagens padrões" disabled={disabled || !numberId}>
                    <FileText className="size-4" />
                  </Button>
                </PopoverTrigger>
                <PopoverContent align="start" className="w-80 p-1">
                  {templates.isLoading ? (
                    <p className="p-2 text-sm text-muted-foreground">Carregando...</p>
                  ) : (templates.data ?? []).length === 0 ? (
                    <p className="p-2 text-sm text-muted-foreground">Nenhuma mensagem padrão cadastrada.</p>
                  ) : (
                    <ul aria-label="Mensagens padrões">
                      {(templates.data ?? []).map((template) => (
                        <li key={template.id}>
                          <button
                            type="button"
                            className="w-full rounded px-2 py-1.5 text-left hover:bg-muted"
                            onClick={() => {
                              state.applyTemplate(template);
                              setTemplatesOpen(false);
                              fieldRef.current?.focus();
                            }}
                          >
                            <span className="block text-sm font-medium">{template.title}</span>
                            <span className="line-clamp-2 text-xs text-muted-foreground">{template.content}</span>
                            {template.attachments.length > 0 && (
                              <span className="text-xs text-muted-foreground">{template.attachments.length === 1 ? "1 arquivo" : `${template.attachments.length} arquivos`}</span>
                            )}
                          </button>
                        </li>
                      ))}
                    </ul>
                  )}
                </PopoverContent>
              </Popover>
              <Popover open={emojiOpen} onOpenChange={setEmojiOpen}>
                <PopoverTrigger asChild>
                  <Button type="button" variant="ghost" size="icon" aria-label="Emoji" disabled={disabled}>
                    <Smile className="size-4" />
                  </Button>
                </PopoverTrigger>
                <PopoverContent align="start" className="w-auto p-0">
                  <EmojiPicker onPick={addEmoji} />
                </PopoverContent>
              </Popover>
              <textarea
                ref={fieldRef}
                rows={1}
                className="field-sizing-content max-h-40 min-h-9 flex-1 resize-none rounded-md border bg-background px-3 py-2 text-sm disabled:cursor-not-allowed"
                placeholder="Digite uma mensagem"
                aria-label="Mensagem"
                maxLength={WP_MAX_TEXT_LENGTH}
                value={state.text}
                disabled={disabled}
                onPaste={intake.handlePaste}
                onKeyDown={onKeyDown}
                onChange={(event) => {
                  state.applyText(event.target.value);
                  presence.handleComposerTyping(event.target.value);
                }}
              />
              <Button type="button" variant="ghost" size="icon" aria-label="Agendar mensagem" disabled={disabled || !ready || !state.hasContent} onClick={() => setScheduling({ text: state.text })}>
                <CalendarClock className="size-4" />
              </Button>
            </div>
          )}
        </div>
        <Button
          type="button"
          size="icon"
          className="rounded-full"
          aria-label={roundButtonLabel(recorder.isRecording, state.hasContent)}
          disabled={disabled || !ready || (senders.isSending && !recorder.isRecording)}
          onClick={press}
        >
          {recorder.isRecording ? <Square className="size-4" /> : state.hasContent ? <Send className="size-4" /> : <Mic className="size-4" />}
        </Button>
      </div>
      {scheduling && (
        <ScheduleMessageDialog
          open
          onOpenChange={(open) => !open && setScheduling(null)}
          title="Agendar mensagem"
          description="A mensagem será enviada automaticamente no horário escolhido."
          text={scheduling.text}
          onTextChange={(text) => setScheduling({ text })}
          textPlaceholder="Digite a mensagem..."
          date={state.scheduleDate}
          onDateChange={state.setScheduleDate}
          time={state.scheduleTime}
          onTimeChange={state.setScheduleTime}
          isSaving={schedule.isSaving}
          saveLabel="Agendar"
          cancelLabel="Cancelar"
          onCancel={() => setScheduling(null)}
          onSave={() =>
            void schedule
              .scheduleMessage({ text: scheduling.text, files: state.files, date: state.scheduleDate, time: state.scheduleTime, attendantName: props.attendantName })
              .then((done) => {
                if (!done) return;
                state.applyText("");
                state.setFiles([]);
                setScheduling(null);
              })
          }
        >
          {state.files.length > 0 && (
            <div className="text-sm">
              <p className="font-medium">Anexos ({state.files.length})</p>
              <ul className="text-xs text-muted-foreground">
                {state.files.map((file, index) => (
                  <li key={`${index}-${file.name}`}>{file.name}</li>
                ))}
              </ul>
            </div>
          )}
        </ScheduleMessageDialog>
      )}
      {listOpen && (
        <ScheduledWpMessagesDialog
          messages={waiting}
          busy={schedule.isSendingNow || schedule.isCancelling}
          onSendNow={(id) => void schedule.sendScheduledNow(id)}
          onCancel={(id) => void schedule.cancelScheduled(id)}
          onClose={() => setListOpen(false)}
        />
      )}
    </div>
  );
}
