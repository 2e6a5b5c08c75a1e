// The comments tab: the list (its newest few, or all loaded, with older pages
// on request or on scrolling to them), the sends still under way, and the
// composer for people who may comment.
import { generateUuid } from "../../core/db";
import { useEffect, useRef, useState, type RefObject } from "react";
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
import { useKeepAnchor, useKeepPlaceAbove } from "./keep-anchor";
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
  /** How many comments the card has, as the service counts them (the loaded ones may be fewer). */
  total?: number;
  /** Older comments wait on the service. */
  hasMore?: boolean;
  loadingMore?: boolean;
  onLoadMore?: () => void;
}

/** Which comments show and how many are hidden, counting those not loaded yet. */
export function commentWindow(comments: readonly CardComment[], order: "asc" | "desc", max: number | undefined, expanded: boolean, total = comments.length) {
  const known = Math.max(total, comments.length);
  if (expanded || max === undefined || comments.length <= max) return { visible: [...comments], hidden: expanded ? 0 : known - comments.length };
  return { visible: order === "asc" ? comments.slice(comments.length - max) : comments.slice(0, max), hidden: known - max };
}

/** The sends still to show: one whose comment the list holds already (pushed, read again) shows once, as the comment. */
export function sendsNotListed<T extends { localId: string }>(pending: readonly T[], comments: readonly CardComment[]): T[] {
  const listed = new Set(comments.map((c) => c.uuid).filter(Boolean));
  return pending.filter((p) => !listed.has(p.localId));
}

/** Asks for the next older page whenever the marker scrolls into the list's view. */
function useLoadOnSight(scroller: RefObject<HTMLDivElement | null>, active: boolean, load: (() => void) | undefined) {
  const marker = useRef<HTMLDivElement>(null);
  const latest = useRef(load);
  useEffect(() => {
    latest.current = load;
  });
  useEffect(() => {
    const el = marker.current;
    if (!active || !el || typeof IntersectionObserver === "undefined") return;
    const seen = new IntersectionObserver((entries) => entries.some((e) => e.isIntersecting) && latest.current?.(), { root: scroller.current });
    seen.observe(el);
    return () => seen.disconnect();
  }, [active, scroller]);
  return marker;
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

export function CardCommentThread({
  card_id,
  card_uuid,
  environmentId,
  isLoading,
  comments,
  maxComments,
  sortOrder = "desc",
  canComment = true,
  total,
  hasMore = false,
  loadingMore = false,
  onLoadMore,
}: CardCommentThreadProps) {
  const { t } = useTranslation();
  const { user } = useAuth();
  const enterprise = useOptionalEnterpriseContext()?.enterprise ?? null;
  const people = useMentionableUsers(environmentId);
  const create = useCreateComment(card_id, card_uuid);
  const [pending, setPending] = useState<PendingSend[]>([]);
  const [expanded, setExpanded] = useState(false);
  const { scrollerRef, mark } = useKeepAnchor();
  const sorted = sortByCreation(comments, sortOrder);
  const { visible, hidden } = commentWindow(sorted, sortOrder, maxComments, expanded, total);
  const userId = typeof user?.id === "number" ? user.id : Number(user?.id);
  const byAge = sortOrder === "asc" ? sorted : [...sorted].reverse();
  const sending = sendsNotListed(pending, comments);
  const moreOnSight = expanded && hasMore && !loadingMore;
  const marker = useLoadOnSight(scrollerRef, moreOnSight, onLoadMore);
  useKeepPlaceAbove(scrollerRef, byAge[0]?.id, expanded && sortOrder === "asc");

  // a new comment or send scrolls to the end; older pages arriving keep the place
  const signature = `${byAge.at(-1)?.id ?? ""}:${sending.length}`;
  const hasContent = comments.length > 0 || sending.length > 0;
  useEffect(() => {
    const el = scrollerRef.current;
    if (el && hasContent) el.scrollTo?.({ top: el.scrollHeight, behavior: "smooth" });
  }, [signature, hasContent, scrollerRef]);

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
        uuid: localId,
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
        // all loaded ones show at once; the next older page is asked for when nothing more is loaded
        if (!expanded && hasMore && comments.length <= (maxComments ?? 0)) onLoadMore?.();
      }}
    >
      {expanded
        ? t("notifications.see_less")
        : sortOrder === "asc"
          ? `${t("all_comments")} (+ ${hidden} ${t("trash_previous_page")})`
          : `Ver todos os comentários (+ ${hidden} anteriores)`}
    </Button>
  ) : null;

  const more =
    expanded && hasMore ? (
      <div ref={marker} className="flex justify-center">
        <Button variant="link" size="sm" className="h-auto px-0 text-xs" disabled={loadingMore} onClick={() => onLoadMore?.()}>
          {loadingMore ? t("loading_text") : t("load_more")}
        </Button>
      </div>
    ) : null;

  return (
    <div data-slot="comment-thread" className="flex flex-col gap-2">
      <div ref={scrollerRef} className="flex max-h-[300px] flex-col gap-2 overflow-y-auto pr-1">
      {sortOrder === "asc" && toggle}
      {sortOrder === "asc" && more}
      {isLoading && comments.length === 0 ? (
        <div className="flex flex-col gap-3">
          {[0, 1, 2].map((i) => (
            <div key={i} className="flex gap-2">
              <div className="size-8 animate-pulse rounded-full bg-muted" />
              <div className="h-10 flex-1 animate-pulse rounded bg-muted" />
            </div>
          ))}
        </div>
      ) : comments.length === 0 && sending.length === 0 ? (
        <p className="py-6 text-center text-sm text-muted-foreground">{t("no_comments")}</p>
      ) : (
        <ul className="flex flex-col gap-4">
          {visible.map((c) => (
            <CommentItem key={c.id} comment={c} cardId={card_id} cardUuid={card_uuid} isAuthor={(c.user_id ?? c.user?.id) === userId} people={people} />
          ))}
          {sending.map((p) => (
            <PendingEntry key={p.localId} pending={p} user={user} onRemove={() => drop(p.localId)} />
          ))}
        </ul>
      )}
      {sortOrder === "desc" && more}
      {sortOrder === "desc" && toggle}
      </div>
      {canComment && <CommentComposer user={user} people={people} onSend={send} />}
    </div>
  );
}
