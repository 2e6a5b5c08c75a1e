import type { PlateEditor } from "platejs/react";
import type { Thread } from "./discussion-records";
import { CommentEntry } from "./CommentEntry";
import { CommentForm } from "./CommentForm";

/** A thread: its comments in order, then a reply box. */
export function DiscussionEntry({ host, thread }: { host: PlateEditor; thread: Thread }) {
  return (
    <div data-slot="discussion-entry" data-discussion-id={thread.id} className="flex flex-col gap-3 p-3">
      {thread.comments.map((comment, index) => (
        <CommentEntry key={comment.id} host={host} thread={thread} comment={comment} first={index === 0} />
      ))}
      <CommentForm host={host} discussionId={thread.id} />
    </div>
  );
}
