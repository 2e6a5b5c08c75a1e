import { useEditorPluginOption, type PlateEditor } from "platejs/react";
import { Check, X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { describeSuggestion, settleSuggestion, type BlockSuggestion } from "./block-suggestions";
import { commentAgeText } from "./comment-age";
import type { Thread } from "./discussion-records";
import { DiscussionPlugin } from "./discussion-plugin";
import { CommentEntry } from "./CommentEntry";
import { CommentForm } from "./CommentForm";
import { UserAvatar } from "./UserAvatar";

/** A pending suggestion: who, when, what changes, accept and reject, and the thread kept under its id. */
export function SuggestionEntry({ host, suggestion, thread }: { host: PlateEditor; suggestion: BlockSuggestion; thread: Thread | undefined }) {
  const { t } = useTranslation();
  const users = useEditorPluginOption(host, DiscussionPlugin, "users");
  const author = users[suggestion.userId];
  return (
    <div data-slot="suggestion-entry" className="group flex flex-col gap-2 p-3">
      <div className="flex items-center gap-2 text-sm">
        <UserAvatar user={author} />
        <span className="font-semibold">{author?.name ?? ""}</span>
        <span className="text-xs text-muted-foreground">{commentAgeText(suggestion.createdAt, new Date(), (key, fallback, options) => t(key, fallback, options))}</span>
        <span className="ml-auto hidden items-center gap-0.5 group-hover:flex">
          <button type="button" data-slot="accept-suggestion" aria-label={t("editor_suggestion_accept", "Aceitar")} title={t("editor_suggestion_accept", "Aceitar")} onClick={() => settleSuggestion(host, suggestion, "accept")} className="grid size-6 place-items-center rounded hover:bg-muted">
            <Check className="size-4" />
          </button>
          <button type="button" data-slot="reject-suggestion" aria-label={t("editor_suggestion_reject", "Rejeitar")} title={t("editor_suggestion_reject", "Rejeitar")} onClick={() => settleSuggestion(host, suggestion, "reject")} className="grid size-6 place-items-center rounded hover:bg-muted">
            <X className="size-4" />
          </button>
        </span>
      </div>
      <div className="ml-8 flex flex-col gap-0.5 text-sm">
        {describeSuggestion(suggestion).map((line, index) => (
          <div key={index}>
            <span className="font-medium text-muted-foreground">{line.label}</span> <span>{line.text}</span>
          </div>
        ))}
      </div>
      {thread?.comments.map((comment) => <CommentEntry key={comment.id} host={host} thread={thread} comment={comment} first={false} />)}
      <CommentForm host={host} discussionId={suggestion.id} />
    </div>
  );
}
