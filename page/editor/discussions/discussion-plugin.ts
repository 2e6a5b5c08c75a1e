import { CommentPlugin } from "@platejs/comment/react";
import { getCommentKey, getDraftCommentKey, isCommentKey } from "@platejs/comment";
import { BlockSelectionPlugin } from "@platejs/selection/react";
import { KEYS, TextApi, type TElement, type TText } from "platejs";
import { createPlatePlugin, type PlateEditor } from "platejs/react";
import type { DiscussionCalls, DiscussionUser, Thread } from "./discussion-records";

export interface DiscussionOptions {
  currentUserId: string;
  users: Record<string, DiscussionUser>;
  discussions: Thread[];
  /** Present only where threads are saved (a note). */
  calls: DiscussionCalls | null;
  /** The thread whose marked text was clicked. */
  activeId: string | null;
  /** The suggestion whose text was clicked. */
  activeSuggestionId: string | null;
  /** The thread whose marked text is under the pointer. */
  hoverId: string | null;
  /** A new comment is being written on the drafted text. */
  drafting: boolean;
  /** Thread or suggestion id → the block it was first seen in, so one spanning blocks shows once. */
  blockOf: Map<string, string>;
}

/** Thread ids marked in a node's text, and whether it holds drafted text. */
export function commentMarksIn(node: TElement): { ids: string[]; draft: boolean } {
  const ids = new Set<string>();
  let draft = false;
  const walk = (n: TElement | TText) => {
    if (TextApi.isText(n)) {
      for (const key of Object.keys(n)) {
        if (key === getDraftCommentKey()) draft = true;
        else if (isCommentKey(key)) ids.add(key.slice(KEYS.comment.length + 1));
      }
      return;
    }
    for (const child of n.children as Array<TElement | TText>) walk(child);
  };
  walk(node);
  return { ids: [...ids], draft };
}

export const DiscussionPlugin = createPlatePlugin({
  key: "discussion",
  options: {
    currentUserId: "",
    users: {},
    discussions: [],
    calls: null,
    activeId: null,
    activeSuggestionId: null,
    hoverId: null,
    drafting: false,
    blockOf: new Map(),
  } as DiscussionOptions,
});

/** Marks the selected text (or the selected blocks' text) as drafted and opens the comment form beside it. */
export function startDiscussion(editor: PlateEditor): boolean {
  const blocks = editor.getApi(BlockSelectionPlugin).blockSelection.getNodes({ sort: true });
  if (blocks.length > 0) {
    const first = blocks[0]![1];
    const last = blocks.at(-1)![1];
    editor.tf.select({ anchor: editor.api.start(first)!, focus: editor.api.end(last)! });
    editor.getApi(BlockSelectionPlugin).blockSelection.clear();
  }
  if (!editor.selection || editor.api.isCollapsed()) return false;
  // options before the document: what they re-render at once sees the document as it is
  editor.setOption(DiscussionPlugin, "activeId", null);
  editor.setOption(DiscussionPlugin, "activeSuggestionId", null);
  editor.setOption(DiscussionPlugin, "drafting", true);
  editor.getTransforms(CommentPlugin).comment.setDraft();
  return true;
}

/** A clicked mark: the popover beside its block narrows to that thread or suggestion. */
export function showOnly(editor: PlateEditor, entry: { thread: string } | { suggestion: string }) {
  editor.setOption(DiscussionPlugin, "drafting", false);
  editor.setOption(DiscussionPlugin, "activeId", "thread" in entry ? entry.thread : null);
  editor.setOption(DiscussionPlugin, "activeSuggestionId", "suggestion" in entry ? entry.suggestion : null);
}

/** Drops the draft marks (a closed form): the text is as before. */
export function dropDraft(editor: PlateEditor) {
  editor.setOption(DiscussionPlugin, "drafting", false);
  const key = getDraftCommentKey();
  if (!editor.getApi(CommentPlugin).comment.node({ at: [], isDraft: true })) return;
  editor.tf.unsetNodes([key], { at: [], match: (n) => TextApi.isText(n) && !!(n as Record<string, unknown>)[key] });
}

/** The drafted text becomes the thread's marked text. */
export function markDraftAs(editor: PlateEditor, discussionId: string) {
  const entries = editor.getApi(CommentPlugin).comment.nodes({ at: [], isDraft: true });
  editor.tf.withoutNormalizing(() => {
    for (const [, path] of [...entries].reverse()) {
      editor.tf.setNodes({ [getCommentKey(discussionId)]: true, [KEYS.comment]: true }, { at: path });
      editor.tf.unsetNodes([getDraftCommentKey()], { at: path });
    }
  });
}

/** The drafted text, as the thread will remember it. */
export function draftedText(editor: PlateEditor): string {
  return editor
    .getApi(CommentPlugin)
    .comment.nodes({ at: [], isDraft: true })
    .map(([node]) => (node as TText).text)
    .join("");
}
