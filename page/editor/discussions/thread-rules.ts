import type { RichTextDocument } from "../rich-text";
import type { Thread, ThreadComment } from "./discussion-records";

// The thread list changes a popover makes at once, before (or without) the service.

/** A reply goes to the end of its thread, and the thread to the end of the list. */
export function appendReply(threads: Thread[], discussionId: string, comment: ThreadComment): Thread[] {
  const thread = threads.find((t) => t.id === discussionId);
  if (!thread) return threads;
  return [...threads.filter((t) => t !== thread), { ...thread, comments: [...thread.comments, comment] }];
}

export function addThread(threads: Thread[], thread: Thread): Thread[] {
  return [...threads.filter((t) => t.id !== thread.id), thread];
}

/** The service named the first comment of a new thread: its local id gives way. */
export function confirmFirstComment(threads: Thread[], discussionId: string, serviceId: string | undefined): Thread[] {
  return threads.map((t) =>
    t.id !== discussionId ? t : { ...t, comments: t.comments.map((c, i) => (i === 0 && c.unconfirmed ? { ...c, id: serviceId ?? c.id, unconfirmed: serviceId === undefined } : c)) },
  );
}

export function resolveThread(threads: Thread[], discussionId: string): Thread[] {
  return threads.map((t) => (t.id === discussionId ? { ...t, isResolved: true } : t));
}

export function editComment(threads: Thread[], commentId: string, contentRich: RichTextDocument, now: Date): Thread[] {
  return threads.map((t) => ({ ...t, comments: t.comments.map((c) => (c.id === commentId ? { ...c, contentRich, isEdited: true, updatedAt: now } : c)) }));
}

/** What deleting a comment comes to: the thread goes with its only comment. */
export type CommentRemoval = { kind: "comment"; threads: Thread[] } | { kind: "thread"; threads: Thread[]; discussionId: string } | { kind: "none"; threads: Thread[] };

export function removeComment(threads: Thread[], commentId: string): CommentRemoval {
  const thread = threads.find((t) => t.comments.some((c) => c.id === commentId));
  if (!thread) return { kind: "none", threads };
  if (thread.comments.length === 1) return { kind: "thread", threads: threads.filter((t) => t !== thread), discussionId: thread.id };
  return { kind: "comment", threads: threads.map((t) => (t === thread ? { ...t, comments: t.comments.filter((c) => c.id !== commentId) } : t)) };
}

/** A comment the service cannot be asked about yet: made here and still waiting for its id. */
export const awaitsServiceId = (comment: ThreadComment): boolean => !comment.id || comment.unconfirmed === true;

/** The threads a block shows: open ones whose mark is still in the document, oldest first. */
export function threadsToShow(threads: Thread[], idsInBlock: readonly string[]): Thread[] {
  const ids = new Set(idsInBlock);
  return threads.filter((t) => ids.has(t.id) && !t.isResolved).sort((a, b) => a.createdAt.getTime() - b.createdAt.getTime());
}

/** Whether a comment's text holds anything but blanks. */
export function hasText(document: RichTextDocument): boolean {
  const walk = (nodes: readonly unknown[]): boolean =>
    nodes.some((node) => {
      const n = node as { text?: unknown; children?: unknown[] };
      return (typeof n.text === "string" && n.text.trim() !== "") || (Array.isArray(n.children) && walk(n.children));
    });
  return walk(document);
}
