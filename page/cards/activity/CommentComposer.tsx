// The composer under the comments: the person's avatar beside a form that
// grows when engaged, the mention field, files by picker, drop or paste, and
// the send button.
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { Paperclip, Send, Smile } from "lucide-react";
import { EmojiPicker } from "../../chat";
import { UserAvatar } from "../../core/components";
import { Button, Popover, PopoverContent, PopoverTrigger, cn } from "../../core/ui";
import type { MentionableUser } from "../../editor";
import type { CommentMention } from "../comments";
import { MentionField, insertAtSelection, liveMentions } from "./MentionField";
import { NewFiles } from "./NewFiles";
import { useFileAdding } from "./use-file-adding";

export interface ComposerSend {
  text: string;
  files: File[];
  mentions: CommentMention[];
}

/** Sends start at once as pending entries of the thread, so the form is free for the next comment. */
export function CommentComposer({ user, people, onSend }: { user: unknown; people: readonly MentionableUser[]; onSend: (send: ComposerSend) => boolean }) {
  const { t } = useTranslation();
  const [text, setText] = useState("");
  const [files, setFiles] = useState<File[]>([]);
  const [mentions, setMentions] = useState<CommentMention[]>([]);
  const [engaged, setEngaged] = useState(false);
  const [dragging, setDragging] = useState(false);
  const [emojiOpen, setEmojiOpen] = useState(false);
  const form = useRef<HTMLFormElement>(null);
  const field = useRef<HTMLTextAreaElement>(null);
  const picker = useRef<HTMLInputElement>(null);
  const addFiles = useFileAdding(files, setFiles);

  // a press outside (not in a floating menu) collapses an empty form
  useEffect(() => {
    const onDown = (event: PointerEvent) => {
      const target = event.target as Element | null;
      if (!target || form.current?.contains(target) || target.closest("[data-floating-menu],[data-radix-popper-content-wrapper]")) return;
      if (text === "" && files.length === 0) setEngaged(false);
    };
    document.addEventListener("pointerdown", onDown);
    return () => document.removeEventListener("pointerdown", onDown);
  }, [text, files.length]);

  const submit = () => {
    const sent = onSend({ text, files, mentions: liveMentions(text, mentions) });
    if (!sent) return;
    setText("");
    setFiles([]);
    setMentions([]);
    setEngaged(false);
  };

  // The field keeps its selection while the picker has the focus, so the emoji lands where the caret was.
  const putEmoji = (emoji: string) => {
    setEmojiOpen(false);
    const area = field.current;
    const next = insertAtSelection(text, area?.selectionStart ?? text.length, area?.selectionEnd ?? text.length, emoji);
    setText(next.text);
    requestAnimationFrame(() => {
      area?.focus();
      area?.setSelectionRange(next.caret, next.caret);
    });
  };

  const tall = files.length > 0 || dragging;
  return (
    <div data-slot="comment-composer" className="flex gap-2 pt-2">
      <UserAvatar size="md" user={user} />
      <form
        ref={form}
        onSubmit={(e) => {
          e.preventDefault();
          submit();
        }}
        onPointerDown={() => setEngaged(true)}
        onDragOver={(e) => {
          if (![...e.dataTransfer.types].includes("Files")) return;
          e.preventDefault();
          setDragging(true);
        }}
        onDragLeave={(e) => {
          if (!e.currentTarget.contains(e.relatedTarget as Node | null)) setDragging(false);
        }}
        onDrop={(e) => {
          e.preventDefault();
          setDragging(false);
          setEngaged(true);
          addFiles([...e.dataTransfer.files]);
        }}
        className={cn(
          "relative flex min-w-0 flex-1 flex-col rounded-lg border bg-background px-3 py-2 transition-[min-height]",
          tall ? "min-h-[200px]" : engaged || text !== "" ? "min-h-[80px]" : "min-h-0",
        )}
      >
        <MentionField
          id="comment"
          fieldRef={field}
          value={text}
          onChange={setText}
          mentions={mentions}
          onMentionsChange={setMentions}
          people={people}
          placeholder={t("write_a_comment")}
          onSubmit={submit}
          onFocus={() => setEngaged(true)}
          onPasteFiles={(pasted) => {
            setEngaged(true);
            addFiles(pasted);
          }}
          className={engaged || text !== "" ? "min-h-12" : ""}
        />
        <NewFiles files={files} onRemove={(i) => setFiles(files.filter((_, j) => j !== i))} />
        {dragging && (
          <div className="pointer-events-none absolute inset-0 flex items-center justify-center rounded-lg border-2 border-dashed border-primary bg-background/90 text-sm font-medium">
            {t("release_to_attach")}
          </div>
        )}
        {(engaged || text !== "" || files.length > 0) && (
          <div className="mt-auto flex items-center justify-between pt-2">
            <div className="flex items-center gap-1">
              <input
                ref={picker}
                type="file"
                multiple
                hidden
                data-slot="comment-file-input"
                onChange={(e) => {
                  addFiles([...(e.target.files ?? [])]);
                  e.target.value = "";
                }}
              />
              <Button type="button" variant="ghost" size="icon" className="size-7" aria-label="Anexar arquivos" onClick={() => picker.current?.click()}>
                <Paperclip className="size-4" />
              </Button>
              <Popover open={emojiOpen} onOpenChange={setEmojiOpen}>
                <PopoverTrigger asChild>
                  <Button type="button" variant="ghost" size="icon" className="size-7" aria-label={t("comment_emoji", "Emoji")} title={t("comment_emoji", "Emoji")}>
                    <Smile className="size-4" />
                  </Button>
                </PopoverTrigger>
                <PopoverContent side="top" align="start" className="w-auto p-0" onCloseAutoFocus={(event) => event.preventDefault()}>
                  <EmojiPicker onPick={putEmoji} />
                </PopoverContent>
              </Popover>
            </div>
            <Button type="submit" size="sm" disabled={text.trim() === "" && files.length === 0}>
              <Send className="size-3.5" />
              {t("send_text")}
            </Button>
          </div>
        )}
      </form>
    </div>
  );
}
