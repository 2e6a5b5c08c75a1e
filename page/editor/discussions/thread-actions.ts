import { CommentPlugin } from "@platejs/comment/react";
import type { PlateEditor } from "platejs/react";
import { serializeRichText, type RichTextDocument } from "../rich-text";
import type { Thread, ThreadComment } from "./discussion-records";
import { newDiscussionId } from "./discussion-ids";
import { DiscussionPlugin, draftedText, dropDraft, markDraftAs } from "./discussion-plugin";
import { addThread, appendReply, awaitsServiceId, confirmFirstComment, editComment, removeComment, resolveThread } from "./thread-rules";

// What a popover does to the threads: the list changes at once, then the
// host's calls (present only where threads are saved) tell the service.

export const RATE_LIMIT_TEXT = "Você está operando rápido demais, tente novamente mais tarde.";

const threadsOf = (editor: PlateEditor) => editor.getOption(DiscussionPlugin, "discussions");
const setThreads = (editor: PlateEditor, threads: Thread[]) => editor.setOption(DiscussionPlugin, "discussions", threads);
const callsOf = (editor: PlateEditor) => editor.getOption(DiscussionPlugin, "calls");

function newComment(editor: PlateEditor, discussionId: string, contentRich: RichTextDocument, unconfirmed: boolean): ThreadComment {
  return { id: newDiscussionId(), discussionId, contentRich, createdAt: new Date(), isEdited: false, userId: editor.getOption(DiscussionPlugin, "currentUserId"), ...(unconfirmed ? { unconfirmed } : {}) };
}

function createOnService(editor: PlateEditor, thread: Thread, contentRich: RichTextDocument) {
  const calls = callsOf(editor);
  if (!calls) return;
  calls
    .createThread({ id: thread.id, contentRich: serializeRichText(contentRich), documentContent: thread.documentContent ?? null })
    .then((serviceId) => setThreads(editor, confirmFirstComment(threadsOf(editor), thread.id, serviceId)))
    .catch((error: unknown) => console.error("[discussions] falha ao criar a discussão:", error));
}

/** A comment on the drafted text opens a new thread; without drafted text nothing happens. */
export function commentOnDraft(editor: PlateEditor, contentRich: RichTextDocument): string | null {
  if (!editor.getApi(CommentPlugin).comment.node({ at: [], isDraft: true })) return null;
  const id = newDiscussionId();
  const saved = !!callsOf(editor);
  const thread: Thread = { id, createdAt: new Date(), isResolved: false, userId: editor.getOption(DiscussionPlugin, "currentUserId"), documentContent: draftedText(editor), comments: [] };
  thread.comments = [newComment(editor, id, contentRich, saved)];
  setThreads(editor, addThread(threadsOf(editor), thread));
  createOnService(editor, thread, contentRich);
  editor.setOption(DiscussionPlugin, "drafting", false);
  editor.setOption(DiscussionPlugin, "activeId", id);
  markDraftAs(editor, id);
  return id;
}

/** A reply to a thread; a thread id not known yet (a suggestion's first comment) opens that thread. */
export function replyTo(editor: PlateEditor, discussionId: string, contentRich: RichTextDocument) {
  const threads = threadsOf(editor);
  const calls = callsOf(editor);
  if (!threads.some((t) => t.id === discussionId)) {
    const thread: Thread = { id: discussionId, createdAt: new Date(), isResolved: false, userId: editor.getOption(DiscussionPlugin, "currentUserId"), comments: [] };
    thread.comments = [newComment(editor, discussionId, contentRich, !!calls)];
    setThreads(editor, addThread(threads, thread));
    createOnService(editor, thread, contentRich);
    return;
  }
  const comment = newComment(editor, discussionId, contentRich, false);
  setThreads(editor, appendReply(threads, discussionId, comment));
  calls?.addComment(discussionId, { id: comment.id, contentRich: serializeRichText(contentRich) }).catch((error: unknown) => console.error("[discussions] falha ao enviar a resposta:", error));
}

// options change before the document does, so whatever they re-render sees the document as it is
function unmark(editor: PlateEditor, discussionId: string) {
  if (editor.getOption(DiscussionPlugin, "activeId") === discussionId) editor.setOption(DiscussionPlugin, "activeId", null);
  editor.getOption(DiscussionPlugin, "blockOf").delete(discussionId);
  editor.getTransforms(CommentPlugin).comment.unsetMark({ id: discussionId });
}

/** Resolving hides the thread and removes its mark before the service answers. */
export function resolve(editor: PlateEditor, discussionId: string) {
  setThreads(editor, resolveThread(threadsOf(editor), discussionId));
  unmark(editor, discussionId);
  callsOf(editor)?.resolveThread(discussionId);
}

/** False when the comment cannot be changed yet (it still waits for the service's id). */
export function mayChange(comment: ThreadComment): boolean {
  if (!awaitsServiceId(comment)) return true;
  window.alert(RATE_LIMIT_TEXT);
  return false;
}

export function saveEdit(editor: PlateEditor, commentId: string, contentRich: RichTextDocument) {
  setThreads(editor, editComment(threadsOf(editor), commentId, contentRich, new Date()));
  callsOf(editor)?.editComment(commentId, serializeRichText(contentRich));
}

/** Deleting a thread's only comment deletes the thread and its mark. */
export function deleteComment(editor: PlateEditor, comment: ThreadComment) {
  const removal = removeComment(threadsOf(editor), comment.id);
  setThreads(editor, removal.threads);
  if (removal.kind === "comment") callsOf(editor)?.deleteComment(comment.id);
  else if (removal.kind === "thread") {
    unmark(editor, removal.discussionId);
    callsOf(editor)?.deleteThread(removal.discussionId);
  }
}

/** Closing the popover: no draft, no open thread. */
export function closeThreads(editor: PlateEditor) {
  editor.setOption(DiscussionPlugin, "activeId", null);
  editor.setOption(DiscussionPlugin, "activeSuggestionId", null);
  dropDraft(editor);
}
