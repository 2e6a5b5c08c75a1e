import { Plate, PlateContent, useEditorPluginOption, usePlateEditor, type PlateEditor } from "platejs/react";
import { Check, MoreHorizontal, X } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../../core/ui";
import type { RichTextDocument } from "../rich-text";
import { commentAgeText } from "./comment-age";
import { commentKit } from "./comment-kit";
import type { Thread, ThreadComment } from "./discussion-records";
import { DiscussionPlugin } from "./discussion-plugin";
import { hasText } from "./thread-rules";
import { deleteComment, mayChange, resolve, saveEdit } from "./thread-actions";
import { UserAvatar } from "./UserAvatar";

/** One comment: author, age, the commented text on the first one, the text, and the author's own actions. */
export function CommentEntry({ host, thread, comment, first }: { host: PlateEditor; thread: Thread; comment: ThreadComment; first: boolean }) {
  const { t } = useTranslation();
  const users = useEditorPluginOption(host, DiscussionPlugin, "users");
  const currentUserId = useEditorPluginOption(host, DiscussionPlugin, "currentUserId");
  const editor = usePlateEditor({ id: comment.id, plugins: commentKit, value: structuredClone(comment.contentRich) as never }, [comment.id]);
  const [editing, setEditing] = useState(false);
  const [menuOpen, setMenuOpen] = useState(false);
  const mine = comment.userId === currentUserId;
  const author = users[comment.userId];

  const cancel = () => {
    editor.tf.setValue(structuredClone(comment.contentRich) as never);
    setEditing(false);
  };
  const save = () => {
    const content = structuredClone(editor.children) as RichTextDocument;
    if (!hasText(content)) return;
    setEditing(false);
    saveEdit(host, comment.id, content);
  };

  return (
    <div data-slot="comment-entry" className="group relative flex flex-col gap-1">
      <div className="flex items-center gap-2 text-sm">
        <UserAvatar user={author} />
        <span className="font-semibold">{author?.name ?? ""}</span>
        <span className="text-xs text-muted-foreground">
          {commentAgeText(comment.createdAt, new Date(), (key, fallback, options) => t(key, fallback, options))}
          {comment.isEdited && <> {t("editor_comment_edited", "(editado)")}</>}
        </span>
        {/* shown by hover in the style sheet: the entry may be drawn again under the pointer when the service names the comment */}
        {mine && !editing && (
          <span className={cn("ml-auto items-center gap-0.5", menuOpen ? "flex" : "hidden group-hover:flex")}>
            {first && (
              <button type="button" data-slot="resolve-thread" aria-label={t("editor_comment_resolve", "Resolver")} title={t("editor_comment_resolve", "Resolver")} onClick={() => resolve(host, thread.id)} className="grid size-6 place-items-center rounded hover:bg-muted">
                <Check className="size-4" />
              </button>
            )}
            <DropdownMenu modal={false} open={menuOpen} onOpenChange={setMenuOpen}>
              <DropdownMenuTrigger asChild>
                <button type="button" data-slot="comment-menu" aria-label={t("editor_comment_actions", "Ações do comentário")} className="grid size-6 place-items-center rounded hover:bg-muted">
                  <MoreHorizontal className="size-4" />
                </button>
              </DropdownMenuTrigger>
              <DropdownMenuContent align="end">
                <DropdownMenuItem
                  onSelect={() => {
                    if (!mayChange(comment)) return;
                    setEditing(true);
                    requestAnimationFrame(() => editor.tf.focus({ edge: "end" }));
                  }}
                >
                  {t("editor_comment_edit", "Editar comentário")}
                </DropdownMenuItem>
                <DropdownMenuItem onSelect={() => mayChange(comment) && deleteComment(host, comment)}>{t("editor_comment_delete", "Excluir comentário")}</DropdownMenuItem>
              </DropdownMenuContent>
            </DropdownMenu>
          </span>
        )}
      </div>
      {first && thread.documentContent && (
        <div data-slot="commented-text" className="ml-8 border-l-2 border-amber-400 pl-2 text-xs text-muted-foreground">
          {thread.documentContent}
        </div>
      )}
      <div className="ml-8">
        <Plate editor={editor} readOnly={!editing}>
          <PlateContent data-slot="comment-text" className={cn("text-sm outline-none", editing && "rounded-md border px-2 py-1")} />
        </Plate>
        {editing && (
          <div className="mt-1 flex justify-end gap-1">
            <button type="button" aria-label={t("cancel", "Cancelar")} onClick={cancel} className="grid size-6 place-items-center rounded hover:bg-muted">
              <X className="size-4" />
            </button>
            <button type="button" data-slot="comment-save" aria-label={t("save", "Salvar")} onClick={save} className="grid size-6 place-items-center rounded bg-primary text-primary-foreground">
              <Check className="size-4" />
            </button>
          </div>
        )}
      </div>
    </div>
  );
}
