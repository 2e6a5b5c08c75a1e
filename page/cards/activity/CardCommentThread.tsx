// The comments tab: the list (its newest few, or all), the sends still under
// way, and the composer for people who may comment.
import { generateUuid } from "../../core/db";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { Paperclip, X } from "lucide-react";
import { useAuth } from "../../auth";
import { showForbiddenToast, useOptionalEnterpriseContext } from "../../companies";
import { UserAvatar } from "../../core/components";
import { Button, toast } from "../../core/ui";
import { useMentionableUsers } from "../../editor";
import { commentErrorText, commentWarning, isForbidden, useCreateComment, type CardComment } from "../comments";
import { CommentComposer, type ComposerSend } from "./CommentComposer";
import { CommentItem } from "./CommentItem";
import { useKeepAnchor } from "./keep-anchor";
import { sortByCreation } from "./relative-time";

interface PendingSend {
  localId: string;
  text: string;
  fileNames: string[];
  progress?: number;
  error?: string;
  /** Direct sends (with files) can be stopped; outbox sends always reach the service. */
  abort?: AbortController;
}

export interface CardCommentThreadProps {
  card_id: number;
  card_uuid: string;
  environmentId: number | null;
  isLoading: boolean;
  comments: readonly CardComment[];
  maxComments?: number;
  sortOrder?: "asc" | "desc";
  canComment?: boolean;
}

/** Which comments show and how many are hidden. */
export function commentWindow(comments: readonly CardComment[], order: "asc" | "desc", max: number | undefined, expanded: boolean) {
  if (expanded || max === undefined || comments.length <= max) return { visible: [...comments], hidden: 0 };
  return { visible: order === "asc" ? comments.slice(comments.length - max) : comments.slice(0, max), hidden: comments.length - max };
}

function PendingEntry({ pending, user, onRemove }: { pending: PendingSend; user: { name?: string } | null; onRemove: () => void }) {
  const { t } = useTranslation();
  return (
    <li data-slot="pending-comment" className="group flex gap-2 opacity-80">
      <UserAvatar size="md" user={user} />
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-1 text-xs text-muted-foreground">
          <span className="font-medium text-foreground">{user?.name}</span>
          <span>·</span>
          <span className={pending.error ? "text-destructive" : ""}>{pending.error ? t("failed_text") : t("sending_text")}</span>
          {!pending.error && pending.abort && (
            <button type="button" title={t("cancel_text")} aria-label={t("cancel_text")} onClick={() => (pending.abort?.abort(), onRemove())} className="ml-auto opacity-0 group-hover:opacity-100">
              <X className="size-3.5" />
            </button>
          )}
        </div>
        <p className="text-sm whitespace-pre-wrap">{pending.text}</p>
        {pending.fileNames.length > 0 && (
          <p className="flex items-center gap-1 text-xs text-muted-foreground">
            <Paperclip className="size-3" />
            {pending.fileNames.join(", ")}
          </p>
        )}
        {pending.progress !== undefined && !pending.error && (
          <div className="mt-1 flex items-center gap-2">
            <div className="h-1 flex-1 overflow-hidden rounded bg-muted">
              <div className="h-full animate-pulse bg-green-500" style={{ width: `${Math.max(2, pending.progress)}%` }} />
            </div>
            <span className="text-[11px] text-muted-foreground">{pending.progress}%</span>
          </div>
        )}
        {pending.error && (
          <div className="mt-1 flex items-center gap-2 text-xs">
            <span className="truncate text-destructive" title={pending.error}>
              {pending.error}
            </span>
            <Button variant="link" size="sm" className="h-auto px-0 text-xs" onClick={onRemove}>
              {t("dismiss_text")}
            </Button>
          </div>
        )}
      </div>
    </li>
  );
}

export function CardCommentThread({ card_id, card_uuid, environmentId, isLoading, comments, maxComments, sortOrder = "desc", canComment = true }: CardCommentThreadProps) {
  const { t } = useTranslation();
  const { user } = useAuth();
  const enterprise = useOptionalEnterpriseContext()?.enterprise ?? null;
  const people = useMentionableUsers(environmentId);
  const create = useCreateComment(card_id, card_uuid);
  const [pending, setPending] = useState<PendingSend[]>([]);
  const [expanded, setExpanded] = useState(false);
  const { scrollerRef, mark } = useKeepAnchor();
  const sorted = sortByCreation(comments, sortOrder);
  const { visible, hidden } = commentWindow(sorted, sortOrder, maxComments, expanded);
  const userId = typeof user?.id === "number" ? user.id : Number(user?.id);

  // a changed list scrolls to its end
  const signature = `${comments.length}:${comments.at(-1)?.id ?? ""}:${pending.length}`;
  useEffect(() => {
    const el = scrollerRef.current;
    if (el && (comments.length > 0 || pending.length > 0)) el.scrollTo?.({ top: el.scrollHeight, behavior: "smooth" });
  }, [signature, comments.length, pending.length, scrollerRef]);

  const patch = (localId: string, change: Partial<PendingSend>) => setPending((list) => list.map((p) => (p.localId === localId ? { ...p, ...change } : p)));
  const drop = (localId: string) => setPending((list) => list.filter((p) => p.localId !== localId));

  const send = ({ text, files, mentions }: ComposerSend): boolean => {
    if (!user || !enterprise) return false;
    if (text.trim() === "" && files.length === 0) {
      toast.error(t("write_a_comment"));
      return false;
    }
    const localId = generateUuid();
    const abort = files.length > 0 ? new AbortController() : undefined;
    const large = files.some((f) => f.size > 50 * 1_048_576);
    setPending((list) => [...list, { localId, text, fileNames: files.map((f) => f.name), ...(large ? { progress: 0 } : {}), ...(abort ? { abort } : {}) }]);
    create
      .mutateAsync({
        message: text,
        user_name: user.name ?? "",
        user_id: userId,
        card_id,
        enterprise_id: enterprise.id,
        files,
        mentions,
        ...(abort ? { signal: abort.signal } : {}),
        ...(large ? { onUploadProgress: (progress: number) => patch(localId, { progress }) } : {}),
      })
      .then(
        (answer) => {
          drop(localId);
          const warning = commentWarning(answer);
          if (warning) toast.success(t("comment_made_successfully"), { description: warning });
        },
        (error: unknown) => {
          if (abort?.signal.aborted) return drop(localId);
          if (isForbidden(error)) {
            showForbiddenToast(error, t("no_permission"));
            return drop(localId);
          }
          const message = commentErrorText(error, t("error_making_comment"), { attachment: t("attachment") });
          patch(localId, { error: message });
          toast.error(message);
        },
      );
    return true;
  };

  const toggle = hidden > 0 || expanded ? (
    <Button
      variant="link"
      size="sm"
      className="h-auto self-start px-0 text-xs"
      onClick={() => {
        if (!expanded && sortOrder === "asc") mark();
        setExpanded(!expanded);
      }}
    >
      {expanded
        ? t("notifications.see_less")
        : sortOrder === "asc"
          ? `${t("all_comments")} (+ ${hidden} ${t("trash_previous_page")})`
          : `Ver todos os comentários (+ ${hidden} anteriores)`}
    </Button>
  ) : null;

  return (
    <div data-slot="comment-thread" className="flex flex-col gap-2">
      <div ref={scrollerRef} className="flex max-h-[300px] flex-col gap-2 overflow-y-auto pr-1">
      {sortOrder === "asc" && toggle}
      {isLoading && comments.length === 0 ? (
        <div className="flex flex-col gap-3">
          {[0, 1, 2].map((i) => (
            <div key={i} className="flex gap-2">
              <div className="size-8 animate-pulse rounded-full bg-muted" />
              <div className="h-10 flex-1 animate-pulse rounded bg-muted" />
            </div>
          ))}
        </div>
      ) : comments.length === 0 && pending.length === 0 ? (
        <p className="py-6 text-center text-sm text-muted-foreground">{t("no_comments")}</p>
      ) : (
        <ul className="flex flex-col gap-4">
          {visible.map((c) => (
            <CommentItem key={c.id} comment={c} cardId={card_id} cardUuid={card_uuid} isAuthor={(c.user_id ?? c.user?.id) === userId} people={people} />
          ))}
          {pending.map((p) => (
            <PendingEntry key={p.localId} pending={p} user={user} onRemove={() => drop(p.localId)} />
          ))}
        </ul>
      )}
      {sortOrder === "desc" && toggle}
      </div>
      {canComment && <CommentComposer user={user} people={people} onSend={send} />}
    </div>
  );
}
