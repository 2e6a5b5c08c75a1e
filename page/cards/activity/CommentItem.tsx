// One comment of the thread: author, time, its menu for the author, the text
// or the edit form, and its files.
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { MoreHorizontal, Paperclip, RotateCcw, X } from "lucide-react";
import { Corfirm, UserAvatar } from "../../core/components";
import {
  Button,
  cn,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
  toast,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
} from "../../core/ui";
import type { MentionableUser } from "../../editor";
import { commentErrorText, useDeleteComment, useEditComment, type CardComment, type CommentMention } from "../comments";
import { CommentFiles, FileCard } from "./CommentFiles";
import { CommentText } from "./CommentText";
import { MentionField, liveMentions } from "./MentionField";
import { NewFiles } from "./NewFiles";
import { relativeTime, stampTooltip } from "./relative-time";
import { useFileAdding } from "./use-file-adding";

const capitalised = (name: string) => name.replace(/(^|\s)(\p{L})/gu, (_m, space: string, letter: string) => space + letter.toUpperCase());

/** The comment as the delete question names it. */
export const commentQuote = (text: string) => (text.length > 80 ? `${text.slice(0, 50)}…` : text);

function EditForm({ comment, cardId, people, onDone }: { comment: CardComment; cardId: number; people: readonly MentionableUser[]; onDone: () => void }) {
  const { t } = useTranslation();
  const [text, setText] = useState(comment.comment);
  const [files, setFiles] = useState<File[]>([]);
  const [dropped, setDropped] = useState<number[]>([]);
  const [mentions, setMentions] = useState<CommentMention[]>([]);
  const edit = useEditComment(cardId);
  const kept = comment.attachments.length - dropped.length;
  const addFiles = useFileAdding(files, setFiles, kept);
  const [picker, setPicker] = useState<HTMLInputElement | null>(null);

  const save = () =>
    edit.mutate(
      { commentId: comment.id, message: text, files, deleteIds: dropped, mentionIds: liveMentions(text, mentions).flatMap((m) => (typeof m.user_id === "number" ? [m.user_id] : [])) },
      {
        onSuccess: () => {
          toast.success(t("comment_updated_successfully"));
          onDone();
        },
        onError: (error) => toast.error(commentErrorText(error, t("error_updating_comment"), { attachment: t("attachment") })),
      },
    );

  return (
    <div data-slot="comment-edit" className="mt-1 rounded-lg border px-3 py-2">
      <MentionField
        id={`update-comment-${comment.id}`}
        value={text}
        onChange={setText}
        mentions={mentions}
        onMentionsChange={setMentions}
        people={people}
        onSubmit={save}
        onPasteFiles={addFiles}
        className="min-h-12"
      />
      {comment.attachments.length > 0 && (
        <div className="flex flex-wrap gap-2 pt-2">
          {comment.attachments.map((f) => {
            const marked = dropped.includes(f.id);
            return (
              <div key={f.id} className={cn(marked && "opacity-40")}>
                <FileCard
                  name={f.original_name}
                  size={f.size_bytes}
                  extra={
                    marked ? (
                      <button type="button" title={t("restore")} aria-label={t("restore")} onClick={() => setDropped(dropped.filter((id) => id !== f.id))}>
                        <RotateCcw className="size-3.5" />
                      </button>
                    ) : (
                      <button type="button" aria-label="Remover" onClick={() => setDropped([...dropped, f.id])}>
                        <X className="size-3.5" />
                      </button>
                    )
                  }
                />
              </div>
            );
          })}
        </div>
      )}
      <NewFiles files={files} onRemove={(i) => setFiles(files.filter((_, j) => j !== i))} />
      <div className="flex items-center justify-between pt-2">
        <input ref={setPicker} type="file" multiple hidden onChange={(e) => (addFiles([...(e.target.files ?? [])]), (e.target.value = ""))} />
        <Button type="button" variant="ghost" size="icon" className="size-7" aria-label="Anexar arquivos" onClick={() => picker?.click()}>
          <Paperclip className="size-4" />
        </Button>
        <div className="flex gap-2">
          <Button type="button" variant="ghost" size="sm" onClick={onDone}>
            {t("cancel_text")}
          </Button>
          <Button type="button" size="sm" disabled={edit.isPending} onClick={save}>
            {t("save_changes")}
          </Button>
        </div>
      </div>
    </div>
  );
}

export function CommentItem({ comment, cardId, cardUuid, isAuthor, people }: { comment: CardComment; cardId: number; cardUuid: string; isAuthor: boolean; people: readonly MentionableUser[] }) {
  const { t, i18n } = useTranslation();
  const [editing, setEditing] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const remove = useDeleteComment(cardId, cardUuid);
  const name = capitalised(comment.user?.name ?? comment.name_user ?? "");

  const confirmDelete = () =>
    remove.mutateAsync(comment).then(
      () => {
        toast.success(t("comment_deleted_successfully"));
        setConfirming(false);
      },
      () => toast.error(t("error_deleting_comment", "Erro ao deletar comentário")),
    );

  return (
    <li data-slot="card-comment" data-comment-uuid={comment.uuid ?? ""} className="group flex gap-2">
      <UserAvatar size="md" user={comment.user ?? { name: comment.name_user }} />
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-1 text-xs text-muted-foreground">
          <span className="font-medium text-foreground">{name}</span>
          <span>·</span>
          <Tooltip>
            <TooltipTrigger asChild>
              <span>{relativeTime(comment.created_at, i18n.language)}.</span>
            </TooltipTrigger>
            <TooltipContent>{stampTooltip(comment.created_at, i18n.language)}</TooltipContent>
          </Tooltip>
          {isAuthor && !editing && (
            <DropdownMenu>
              <DropdownMenuTrigger asChild>
                <Button variant="ghost" size="icon" className="ml-auto size-6 opacity-0 group-hover:opacity-100 focus-visible:opacity-100" aria-label="Opções do comentário">
                  <MoreHorizontal className="size-4" />
                </Button>
              </DropdownMenuTrigger>
              <DropdownMenuContent align="end">
                <DropdownMenuItem onSelect={() => setEditing(true)}>{t("edit_item")}</DropdownMenuItem>
                <DropdownMenuItem variant="destructive" onSelect={() => setConfirming(true)}>
                  {t("delete_item")}
                </DropdownMenuItem>
              </DropdownMenuContent>
            </DropdownMenu>
          )}
        </div>
        {editing ? <EditForm comment={comment} cardId={cardId} people={people} onDone={() => setEditing(false)} /> : <CommentText comment={comment} people={people} />}
        {!editing && <CommentFiles files={comment.attachments} />}
      </div>
      <Corfirm
        isOpen={confirming}
        setIsOpen={setConfirming}
        onCancel={() => setConfirming(false)}
        onConfirm={confirmDelete}
        title={t("do_you_really_want_to_delete_the_comment")}
        itemName={commentQuote(comment.comment)}
        loadingButton={remove.isPending}
      />
    </li>
  );
}
