import type { Thread, ThreadComment } from "../../editor";
import type { RichTextDocument } from "../../editor";
import type { Discussion } from "../api/note-records";

/** The service's stamp "yyyy-MM-dd HH:mm:ss" is local time; ISO stamps read as they are. */
export function stampDate(stamp: string): Date {
  const iso = /^\d{4}-\d{2}-\d{2} \d/.test(stamp) ? stamp.replace(" ", "T") : stamp;
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? new Date(0) : date;
}

/** The note's discussions in the editor's form; a comment whose text is not a document is left out and logged. */
export function toThreads(discussions: Discussion[], logPrefix: "[notes]" | "[card-note]"): Thread[] {
  return discussions.map((d) => ({
    id: d.id,
    createdAt: stampDate(d.created_at),
    isResolved: d.is_resolved,
    userId: String(d.user_id),
    ...(d.document_content ? { documentContent: d.document_content } : {}),
    comments: d.comments.flatMap((c): ThreadComment[] => {
      let content: unknown;
      try {
        content = JSON.parse(c.content_rich);
      } catch {
        content = undefined;
      }
      if (!Array.isArray(content)) {
        console.warn(`${logPrefix} comentário com content_rich inválido:`, c.id);
        return [];
      }
      return [{ id: c.id, discussionId: c.discussion_id, createdAt: stampDate(c.created_at), isEdited: c.is_edited, userId: String(c.user_id), contentRich: content as RichTextDocument }];
    }),
  }));
}
