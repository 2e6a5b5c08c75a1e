import { useQueryClient } from "@tanstack/react-query";
import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import { useEnterpriseMembers } from "../../companies";
import { apiErrorStatus } from "../../core/api";
import { toast } from "../../core/ui/toast";
import type { DiscussionCalls, DiscussionHostValue, DiscussionUser } from "../../editor";
import { notesApi } from "../api/notes-api";
import { noteKeys } from "../data/note-keys";
import { useNoteDiscussions } from "../data/note-queries";
import { notePresenceChannel, useNotePresence } from "../lock/note-presence";
import { toThreads } from "./note-threads";

const RATE_LIMIT = "Você está operando rápido demais, tente novamente mais tarde.";

/**
 * The discussions of a saved note as its editor takes them: the company's
 * people, the threads from the service, the calls that save changes, and a
 * reload whenever someone else changes a thread of this note.
 */
export function useNoteDiscussionsHost(noteId: number, userId: number | undefined, companyId: number | string | undefined, logPrefix: "[notes]" | "[card-note]" = "[notes]"): DiscussionHostValue | undefined {
  const { t } = useTranslation();
  const queryClient = useQueryClient();
  const saved = noteId > 0;
  const query = useNoteDiscussions(noteId);
  const members = useEnterpriseMembers(companyId === undefined || companyId === "" ? undefined : Number(companyId));
  const reload = useMemo(() => () => void queryClient.invalidateQueries({ queryKey: noteKeys.discussions(noteId) }), [queryClient, noteId]);

  useNotePresence(saved ? notePresenceChannel(companyId, noteId) : null, { "note.discussions.changed": reload });

  const users = useMemo(() => {
    const map: Record<string, DiscussionUser> = {};
    for (const member of members.data ?? []) map[String(member.user.id)] = { id: String(member.user.id), name: member.user.name ?? "", avatarUrl: member.user.profile_photo_path ?? "" };
    return map;
  }, [members.data]);

  const calls = useMemo((): DiscussionCalls | undefined => {
    if (!saved) return undefined;
    // creation and replies: a refusal for speed is told, other failures only logged
    const quiet = async <T>(call: () => Promise<T>): Promise<T> => {
      try {
        return await call();
      } catch (error) {
        if (apiErrorStatus(error) === 429) {
          toast.error(t("editor_comment_rate_limit", RATE_LIMIT));
          reload();
        }
        throw error;
      }
    };
    // edits, deletions and resolutions: the failure is told, and the threads reload either way
    const runDiscussionCall = (call: () => Promise<unknown>, failureKey: string, failureText: string) => {
      call()
        .catch((error: unknown) => {
          console.error("[notes] falha na discussão:", error);
          toast.error(apiErrorStatus(error) === 429 ? t("editor_comment_rate_limit", RATE_LIMIT) : t(failureKey, failureText));
        })
        .finally(reload);
    };
    return {
      createThread: (thread) => quiet(async () => (await notesApi.createNoteDiscussion(noteId, { id: thread.id, content_rich: thread.contentRich, document_content: thread.documentContent }))?.comments[0]?.id),
      addComment: (discussionId, comment) => quiet(async () => void (await notesApi.addDiscussionComment(discussionId, { id: comment.id, content_rich: comment.contentRich }))),
      editComment: (commentId, contentRich) => runDiscussionCall(() => notesApi.editDiscussionComment(commentId, contentRich), "editor_comment_edit_error", "Não foi possível salvar a edição do comentário."),
      deleteComment: (commentId) => runDiscussionCall(() => notesApi.deleteDiscussionComment(commentId), "editor_comment_delete_error", "Não foi possível excluir o comentário."),
      resolveThread: (discussionId) => runDiscussionCall(() => notesApi.resolveDiscussion(discussionId), "editor_comment_resolve_error", "Não foi possível resolver a discussão."),
      deleteThread: (discussionId) => runDiscussionCall(() => notesApi.deleteDiscussion(discussionId), "editor_comment_delete_error", "Não foi possível excluir o comentário."),
    };
  }, [saved, noteId, reload, t]);

  const discussions = useMemo(() => toThreads(query.data ?? [], logPrefix), [query.data, logPrefix]);
  // one record while nothing in it changes: the editor draws again when its host's record is another
  return useMemo(() => (userId === undefined ? undefined : { currentUserId: String(userId), users, discussions, calls }), [userId, users, discussions, calls]);
}
