import { Plate, PlateContent, useEditorPluginOption, usePlateEditor, type PlateEditor } from "platejs/react";
import { ArrowUp } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import type { RichTextDocument } from "../rich-text";
import { commentKit, emptyComment } from "./comment-kit";
import { DiscussionPlugin } from "./discussion-plugin";
import { hasText } from "./thread-rules";
import { commentOnDraft, replyTo } from "./thread-actions";
import { UserAvatar } from "./UserAvatar";

/** A one-paragraph box: a reply to a thread, or (without a thread) the first comment on the drafted text. */
export function CommentForm({ host, discussionId, autoFocus = false }: { host: PlateEditor; discussionId?: string; autoFocus?: boolean }) {
  const { t } = useTranslation();
  const editor = usePlateEditor({ id: "comment", plugins: commentKit, value: emptyComment() });
  const [blank, setBlank] = useState(true);
  const currentUserId = useEditorPluginOption(host, DiscussionPlugin, "currentUserId");
  const user = useEditorPluginOption(host, DiscussionPlugin, "users")[currentUserId];

  useEffect(() => {
    if (autoFocus) requestAnimationFrame(() => editor.tf.focus({ edge: "end" }));
  }, [autoFocus, editor]);

  const submit = () => {
    const content = structuredClone(editor.children) as RichTextDocument;
    if (!hasText(content)) return;
    editor.tf.setValue(emptyComment());
    setBlank(true);
    if (discussionId) replyTo(host, discussionId, content);
    else commentOnDraft(host, content);
  };

  return (
    <div data-slot="comment-form" className="flex items-start gap-2">
      <UserAvatar user={user} />
      <Plate editor={editor} onValueChange={({ value }) => setBlank(!hasText(value as RichTextDocument))}>
        <PlateContent
          aria-label={t("editor_comment_reply_placeholder", "Responder...")}
          placeholder={t("editor_comment_reply_placeholder", "Responder...")}
          className="min-h-7 flex-1 rounded-md border px-2 py-1 text-sm outline-none focus:border-primary [&_[data-slate-placeholder]]:!opacity-100 [&_[data-slate-placeholder]]:text-muted-foreground"
          onKeyDown={(event) => {
            if (event.key === "Enter" && !event.shiftKey) {
              event.preventDefault();
              submit();
            }
          }}
        />
      </Plate>
      <button
        type="button"
        data-slot="comment-send"
        aria-label={t("editor_comment_send", "Enviar comentário")}
        disabled={blank}
        onMouseDown={(event) => event.preventDefault()}
        onClick={submit}
        className="grid size-7 shrink-0 place-items-center rounded-full bg-primary text-primary-foreground disabled:opacity-40"
      >
        <ArrowUp className="size-4" />
      </button>
    </div>
  );
}
