import { ArrowLeft, CalendarClock, ImageIcon, Mic, Paperclip, SendHorizontal, Smile, Trash2, Type } from "lucide-react";
import { useCallback, useContext, useEffect, useMemo, useRef, useState, type ClipboardEvent, type KeyboardEvent, type ReactNode } from "react";
import { useNativeFilePicker } from "../../desktop-bridge";
import { i18n } from "../../core/translations";
import { cn } from "../../core/ui/cn";
import { Popover, PopoverContent, PopoverTrigger } from "../../core/ui/popover";
import { toast } from "../../core/ui/toast";
import type { ChatDetail, ChatSummary } from "../api/chat-records";
import { ChatContext } from "../chat-context";
import { EmojiPicker } from "../emoji";
import { FormattingToolbar, useComposerFormatting } from "../formatting";
import { downloadGif, GifPicker, type GifResult } from "../gif";
import { MentionTextarea, useMentionCandidates, type MentionEntry, type MentionTextareaHandle } from "../mentions";
import { useMessageSending } from "../sending/useMessageSending";
import { textToEditorNodes } from "../text/editor-loader";
import { htmlToMarkdown } from "../text/html-to-markdown";
import { attachFiles } from "./attachment-rule";
import { useFileDrop } from "./file-drop";
import { AttachmentTiles } from "./AttachmentTiles";
import { cancelReply, editShortcuts, takeDroppedFiles, useComposerRequests } from "./composer-requests";
import { DraftWriter, readDraft } from "./draft";
import { LinkPreviewChips } from "./LinkPreviewChips";
import { extractLinkUrls } from "../message/link-previews";
import { outgoingContent } from "./outgoing-text";
import { insertAtCaret, lineBreak } from "./field-edits";
import { ReplyBanner } from "./ReplyBanner";
import { useScheduleDialog } from "./schedule-entry";
import { typesIntoComposer } from "./type-to-focus";
import { useTypingSignal } from "./use-typing-signal";
import { AudioPlayer } from "../../media";
import { AudioRecordingError, ERROR_TEXTS, RecordingStrip, useChatVoiceRecorder, withClips, type VoiceClip } from "../voice";

export interface ChatComposerProps {
  /** The open chat: its summary, or its detail once loaded (participants and settings drive the mention rules). */
  chat: ChatSummary | ChatDetail;
}

/** Addresses are looked up once typing pauses, not for every letter of one being typed. */
const LINK_SETTLE_MS = 600;

function useSettled(text: string, delay: number): string {
  const [settled, setSettled] = useState(text);
  useEffect(() => {
    const timer = setTimeout(() => setSettled(text), delay);
    return () => clearTimeout(timer);
  }, [text, delay]);
  return settled;
}


/** The message editor at the foot of a chat: text with mentions, files, previews, a reply, the draft and typing. */
export function ChatComposer({ chat }: ChatComposerProps) {
  const chatId = String(chat.id);
  return <Composer key={chatId} chat={chat} chatId={chatId} />;
}

function Composer({ chat, chatId }: ChatComposerProps & { chatId: string }) {
  const currentChat = useContext(ChatContext)?.currentChat;
  const detail = currentChat && String(currentChat.id) === chatId ? currentChat : chat;
  const candidates = useMentionCandidates(detail);
  const sending = useMessageSending(chatId);
  const typing = useTypingSignal(chatId);
  const requests = useComposerRequests(chatId);
  const fieldRef = useRef<MentionTextareaHandle>(null);
  const formatting = useComposerFormatting(fieldRef);
  const [toolbarOpen, setToolbarOpen] = useState(false);
  const [draft] = useState(() => new DraftWriter(chatId));
  const [text, setText] = useState(() => readDraft(chatId));
  const [files, setFiles] = useState<File[]>([]);
  const [entries, setEntries] = useState<MentionEntry[]>([]);
  const [dismissed, setDismissed] = useState<ReadonlySet<string>>(() => new Set());
  // The files as of the last change, for arrivals that come before the next render.
  const filesRef = useRef<File[]>([]);
  const putFiles = useCallback((next: File[]) => {
    filesRef.current = next;
    setFiles(next);
  }, []);

  // A switch of chats writes what is still waiting.
  useEffect(() => () => draft.flush(), [draft]);

  const focusAtEnd = useCallback(() => requestAnimationFrame(() => fieldRef.current?.focus(true)), []);
  useEffect(() => {
    focusAtEnd();
  }, [focusAtEnd, requests.focusCount]);

  const addFiles = useCallback(
    (incoming: readonly File[]) => {
      const outcome = attachFiles(filesRef.current, incoming);
      for (const name of outcome.tooLarge) toast.error(`${name}${i18n.t("chat_page.composer.file_too_large", " excede o limite de 50MB")}`);
      if (outcome.overLimit) toast.error(i18n.t("limit_file_message", "O limite máximo é de 10 arquivos por mensagem."));
      if (outcome.added.length === 0) return;
      putFiles(outcome.files);
      focusAtEnd();
    },
    [focusAtEnd, putFiles],
  );

  const drop = useFileDrop(addFiles);

  // Files dropped on the timeline arrive here and pass the same rule.
  useEffect(() => {
    if (requests.droppedFiles.length === 0) return;
    addFiles(requests.droppedFiles);
    takeDroppedFiles(chatId);
  }, [requests.droppedFiles, addFiles, chatId]);

  // Typing anywhere on the page writes here, unless something else takes the keys.
  useEffect(() => {
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (typesIntoComposer(event, document)) fieldRef.current?.focus(true);
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, []);

  const onChange = useCallback(
    (next: string) => {
      setText(next);
      draft.change(next);
      if (next.trim() === "") typing.stop();
      else typing.keystroke();
    },
    [draft, typing],
  );

  const { inputRef: mediaInput, trigger: pickMedia, onInputChange: onMediaPicked } = useNativeFilePicker("image/*,video/*", addFiles, { multiple: true });
  const { inputRef: fileInput, trigger: pickFiles, onInputChange: onFilesPicked } = useNativeFilePicker("", addFiles, { multiple: true });

  const recorder = useChatVoiceRecorder();
  const [clips, setClips] = useState<VoiceClip[]>([]);
  const content = useMemo(() => withClips(outgoingContent(text, files, entries, detail.kind), clips), [text, files, entries, detail.kind, clips]);
  const scheduling = useScheduleDialog();
  const [scheduleOpen, setScheduleOpen] = useState(false);
  const contentFor = useCallback((next: string) => withClips(outgoingContent(next, files, entries, detail.kind), clips), [files, entries, detail.kind, clips]);

  const clear = () => {
    setText("");
    putFiles([]);
    // The sent message keeps its own URL for the clip; the composer's previews go.
    for (const clip of clips) URL.revokeObjectURL(clip.url);
    setClips([]);
    setEntries([]);
    setDismissed(new Set());
    formatting.resetFormatting();
    setToolbarOpen(false);
    draft.clear();
    cancelReply(chatId);
  };

  const send = (next = content) => {
    if (!next) return;
    typing.stop();
    void sending.send({ content: next, replyTo: requests.replyTo });
    clear();
    focusAtEnd();
  };

  const recordingToast = (code: keyof typeof ERROR_TEXTS) => toast.error(i18n.t(`audio_error_${code}`, ERROR_TEXTS[code]));
  const startRecording = () =>
    recorder.startRecording().catch((failure: unknown) => recordingToast(failure instanceof AudioRecordingError ? failure.code : "generic"));
  /** Stops the recording and keeps its clip; nothing when no sound was recorded. */
  const finishRecording = async (): Promise<VoiceClip[] | null> => {
    try {
      const recording = await recorder.stopRecording();
      if (!recording || recording.blob.size === 0) {
        if (recording) URL.revokeObjectURL(recording.url);
        recordingToast("no_audio");
        return null;
      }
      const next = [...clips, recording];
      setClips(next);
      return next;
    } catch {
      recordingToast("stop_failed");
      return null;
    }
  };
  const sendRecording = async () => {
    const next = await finishRecording();
    if (next) send(withClips(outgoingContent(text, files, entries, detail.kind), next));
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.nativeEvent.isComposing) return;
    if (formatting.takePendingKey(event)) return;
    const shortcut = { b: "bold", i: "italic", u: "underline" } as const;
    const key = event.key.toLowerCase();
    if ((event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey && (key === "b" || key === "i" || key === "u")) {
      // The browser's own bold and italic stay off; in code they do nothing.
      event.preventDefault();
      const { code, codeblock } = formatting.activeFormats;
      if (!code && !codeblock) formatting.applyFormatting(shortcut[key]);
      return;
    }
    const plain = !event.shiftKey && !event.altKey && !event.ctrlKey && !event.metaKey;
    // Arrow Up in an empty field edits the last own message; Arrow Down closes that edit.
    if (plain && event.key === "ArrowUp" && text.trim() === "" && files.length === 0) {
      if (editShortcuts(chatId)?.editLast()) event.preventDefault();
      return;
    }
    if (plain && event.key === "ArrowDown") {
      if (editShortcuts(chatId)?.cancelEdit()) event.preventDefault();
      return;
    }
    if (event.key !== "Enter") return;
    if (!event.shiftKey) {
      event.preventDefault();
      send();
      return;
    }
    const field = fieldRef.current?.element;
    if (field) lineBreak(field, event);
  };

  const onPaste = (event: ClipboardEvent<HTMLDivElement>) => {
    const pasted = Array.from(event.clipboardData.files);
    event.preventDefault();
    if (pasted.length > 0) {
      addFiles(pasted);
      return;
    }
    const html = event.clipboardData.getData("text/html");
    const plain = html ? htmlToMarkdown(html) : event.clipboardData.getData("text/plain");
    const field = fieldRef.current?.element;
    if (!field || plain === "") return;
    insertAtCaret(field, textToEditorNodes(plain.replace(/\t/g, "    "), { rawHint: true }, field.ownerDocument));
  };

  const [emojiOpen, setEmojiOpen] = useState(false);
  const [gifOpen, setGifOpen] = useState(false);
  /** The chosen GIF is downloaded and attached as a file of its own; a failed download changes nothing. */
  const attachGif = async (gif: GifResult) => {
    setGifOpen(false);
    try {
      addFiles([await downloadGif(gif)]);
    } catch (failure) {
      console.error(failure);
    }
  };
  /** The emoji goes to the end of the text, as typed there; chips already in the field stay as they are. */
  const appendEmoji = (emoji: string) => {
    setEmojiOpen(false);
    const field = fieldRef.current?.element;
    if (!field) return;
    field.append(field.ownerDocument.createTextNode(emoji));
    field.dispatchEvent(new Event("input", { bubbles: true }));
    focusAtEnd();
  };

  const settled = useSettled(text, LINK_SETTLE_MS);
  const links = useMemo(() => extractLinkUrls(settled).filter((url) => !dismissed.has(url)), [settled, dismissed]);

  const name = detail.name ?? "";
  const sendLabel = i18n.t("chat_page.composer.send", "Enviar mensagem");
  const emojiLabel = i18n.t("chat_page.composer.emoji", "Emoji");
  const scheduleLabel = i18n.t("chat_page.composer.schedule", "Agendar mensagem");

  return (
    <div
      data-slot="chat-composer"
      data-drag-over={drop.dragOver || undefined}
      className={cn("bg-background relative mb-3 rounded-xl border shadow-sm", drop.dragOver && "ring-vorn ring-2")}
      {...drop.handlers}
    >
      {scheduling ? <scheduling.Notice chatId={chatId} /> : null}
      {requests.replyTo ? <ReplyBanner message={requests.replyTo} onCancel={() => cancelReply(chatId)} /> : null}
      <AttachmentTiles
        files={files}
        onRemove={(index) => {
          putFiles(files.filter((_, at) => at !== index));
        }}
      />
      <div className="max-h-60 overflow-y-auto px-3 pt-2">
        <MentionTextarea
          ref={fieldRef}
          id="message-input"
          value={text}
          onChange={onChange}
          onMentionsChange={setEntries}
          environmentId={candidates.environmentId}
          usersOverride={candidates.usersOverride}
          strictUsersList={candidates.strictUsersList}
          highlightRawMarkdown
          placeholder={files.length === 0 ? `${i18n.t("chat_page.composer.placeholder", "Enviar mensagem para ")}${name}` : ""}
          onKeyDown={onKeyDown}
          onPaste={onPaste}
          onBlur={() => formatting.setPendingCode(null)}
          className="py-1 text-sm"
        />
      </div>
      <LinkPreviewChips urls={links} onRemove={(url) => setDismissed((current) => new Set([...current, url]))} />
      {clips.length > 0 && (
        <ul data-slot="voice-clips" className="flex flex-col gap-1 px-3 pb-1">
          {clips.map((clip) => (
            <li key={clip.url} className="flex items-center gap-1">
              <AudioPlayer src={clip.url} bars={56} className="w-80" />
              <button
                type="button"
                aria-label={i18n.t("chat_page.voice.discard", "Descartar gravação")}
                onClick={() => {
                  URL.revokeObjectURL(clip.url);
                  setClips(clips.filter((other) => other !== clip));
                }}
                className="flex size-8 items-center justify-center rounded-md text-muted-foreground hover:bg-muted hover:text-destructive"
              >
                <Trash2 className="size-4" aria-hidden="true" />
              </button>
            </li>
          ))}
        </ul>
      )}
      <footer className="flex items-center gap-1 px-2 pb-2">
        {recorder.isRecording ? (
          <RecordingStrip seconds={recorder.recordingDuration} levels={recorder.audioLevels} onDiscard={recorder.discardRecording} onAttach={() => void finishRecording()} />
        ) : (
          <>
            <FooterButton
              label={toolbarOpen ? i18n.t("chat_page.composer.format_back", "Voltar") : i18n.t("chat_page.composer.format", "Formatar texto")}
              onClick={() => setToolbarOpen(!toolbarOpen)}
            >
              {toolbarOpen ? <ArrowLeft className="size-4" aria-hidden="true" /> : <Type className="size-4" aria-hidden="true" />}
            </FooterButton>
            {toolbarOpen ? (
              <FormattingToolbar field={fieldRef} activeFormats={formatting.activeFormats} pendingCode={formatting.pendingCode} onFormat={formatting.applyFormatting} />
            ) : (
              <>
                <FooterButton label={i18n.t("chat_page.composer.media", "Mídia (fotos & vídeos)")} onClick={pickMedia}>
                  <ImageIcon className="size-4" aria-hidden="true" />
                </FooterButton>
                <FooterButton label={i18n.t("chat_page.composer.files", "Arquivos")} onClick={pickFiles}>
                  <Paperclip className="size-4" aria-hidden="true" />
                </FooterButton>
                <Popover open={emojiOpen} onOpenChange={setEmojiOpen}>
                  <PopoverTrigger asChild>
                    <button
                      type="button"
                      aria-label={emojiLabel}
                      title={emojiLabel}
                      className="text-muted-foreground hover:bg-muted hover:text-foreground flex size-8 items-center justify-center rounded-md"
                    >
                      <Smile className="size-4" aria-hidden="true" />
                    </button>
                  </PopoverTrigger>
                  <PopoverContent side="top" align="start" className="w-auto p-0">
                    <EmojiPicker onPick={appendEmoji} />
                  </PopoverContent>
                </Popover>
                <FooterButton label={i18n.t("chat_page.composer.gif", "GIF")} onClick={() => setGifOpen(true)}>
                  <span className="text-[10px] font-bold">GIF</span>
                </FooterButton>
              </>
            )}
            <span className="flex-1" />
            {scheduling ? (
              <FooterButton label={scheduleLabel} disabled={!content} onClick={() => setScheduleOpen(true)}>
                <CalendarClock className="size-4" aria-hidden="true" />
              </FooterButton>
            ) : null}
            <FooterButton
              label={i18n.t("chat_page.voice.record", "Gravar Áudio")}
              onClick={() => {
                setToolbarOpen(false);
                void startRecording();
              }}
            >
              <Mic className="size-4" aria-hidden="true" />
            </FooterButton>
          </>
        )}
        <button
          type="button"
          aria-label={recorder.isRecording ? i18n.t("chat_page.voice.send", "Enviar áudio") : sendLabel}
          title={recorder.isRecording ? i18n.t("chat_page.voice.send", "Enviar áudio") : sendLabel}
          disabled={!content && !recorder.isRecording}
          onClick={() => (recorder.isRecording ? void sendRecording() : send())}
          className="bg-vorn flex size-8 items-center justify-center rounded-full text-white disabled:opacity-40"
        >
          <SendHorizontal className="size-4" aria-hidden="true" />
        </button>
      </footer>
      {gifOpen ? <GifPicker open onOpenChange={setGifOpen} onSelect={(gif) => void attachGif(gif)} /> : null}
      {scheduling && scheduleOpen ? (
        <scheduling.Dialog
          chatId={chatId}
          text={text}
          files={files}
          onAddFiles={addFiles}
          onRemoveFile={(index) => putFiles(filesRef.current.filter((_, at) => at !== index))}
          contentFor={contentFor}
          replyTo={requests.replyTo}
          onScheduled={clear}
          onClose={() => setScheduleOpen(false)}
        />
      ) : null}
      <input ref={mediaInput} type="file" accept="image/*,video/*" multiple hidden tabIndex={-1} onChange={onMediaPicked} data-slot="composer-media-input" />
      <input ref={fileInput} type="file" multiple hidden tabIndex={-1} onChange={onFilesPicked} data-slot="composer-file-input" />
    </div>
  );
}

function FooterButton({ label, onClick, disabled, children }: { label: string; onClick: () => void; disabled?: boolean; children: ReactNode }) {
  return (
    <button
      type="button"
      aria-label={label}
      title={label}
      disabled={disabled}
      onClick={onClick}
      className="text-muted-foreground hover:bg-muted hover:text-foreground flex size-8 items-center justify-center rounded-md disabled:opacity-40"
    >
      {children}
    </button>
  );
}
