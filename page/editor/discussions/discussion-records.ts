import type { RichTextDocument } from "../rich-text";

/** One comment of a thread, in the editor's form. */
export interface ThreadComment {
  id: string;
  discussionId: string;
  createdAt: Date;
  isEdited: boolean;
  userId: string;
  contentRich: RichTextDocument;
  updatedAt?: Date;
  /** Made here and not yet confirmed: the service knows it under another id until its answer arrives. */
  unconfirmed?: boolean;
}

/** A comment thread on a piece of the document's text. */
export interface Thread {
  id: string;
  createdAt: Date;
  isResolved: boolean;
  userId: string;
  /** The commented text, as it read when the thread was opened. */
  documentContent?: string;
  comments: ThreadComment[];
}

export interface DiscussionUser {
  id: string;
  name: string;
  avatarUrl: string;
}

/**
 * The service side of a host whose threads are saved (a note). Creation and
 * replies only log their failures; edits, deletions and resolutions are run
 * by the host, which reloads the threads afterwards either way.
 */
export interface DiscussionCalls {
  /** Answers the service's id of the first comment. */
  createThread(thread: { id: string; contentRich: string; documentContent: string | null }): Promise<string | undefined>;
  addComment(discussionId: string, comment: { id: string; contentRich: string }): Promise<void>;
  editComment(commentId: string, contentRich: string): void;
  deleteComment(commentId: string): void;
  resolveThread(discussionId: string): void;
  deleteThread(discussionId: string): void;
}

/** What a host hands to the editor: who is writing, who may appear, the threads and, when saved, the calls. */
export interface DiscussionHostValue {
  currentUserId: string;
  users: Record<string, DiscussionUser>;
  discussions: Thread[];
  calls?: DiscussionCalls;
}
