import { getCommentCount, getCommentKeyId, getCommentKeys, getDraftCommentKey } from "@platejs/comment";
import type { TCommentText } from "platejs";
import { PlateLeaf, usePluginOption, type PlateLeafProps } from "platejs/react";
import { cn } from "../../core/ui";
import { DiscussionPlugin, showOnly } from "./discussion-plugin";

const idsOf = (leaf: TCommentText) =>
  getCommentKeys(leaf)
    .filter((key) => key !== getDraftCommentKey())
    .map(getCommentKeyId);

/**
 * Commented text: underlined, stronger where threads overlap or a comment is
 * being drafted; a click opens its thread. The open and hovered threads are
 * made stronger by one style rule (below), so no leaf re-renders for them.
 */
export function CommentLeaf(props: PlateLeafProps<TCommentText>) {
  const { leaf, editor } = props;
  const ids = idsOf(leaf);
  const lastId = ids.at(-1) ?? null;
  const strong = !!(leaf as Record<string, unknown>)[getDraftCommentKey()] || getCommentCount(leaf) > 1;
  return (
    <PlateLeaf
      {...props}
      attributes={{
        ...props.attributes,
        "data-slot": "comment-mark",
        "data-comment-ids": ids.join(" "),
        onClick: () => lastId && showOnly(editor, { thread: lastId }),
        onMouseEnter: () => lastId && editor.setOption(DiscussionPlugin, "hoverId", lastId),
        onMouseLeave: () => editor.setOption(DiscussionPlugin, "hoverId", null),
      }}
      className={cn("border-b-2 border-amber-400 bg-amber-200/25 transition-colors", strong && "bg-amber-300/50")}
    >
      {props.children}
    </PlateLeaf>
  );
}

/** The style rule that makes the open and the hovered thread's text stronger. */
export function ActiveCommentStyle() {
  const activeId = usePluginOption(DiscussionPlugin, "activeId");
  const hoverId = usePluginOption(DiscussionPlugin, "hoverId");
  const ids = [activeId, hoverId].filter((id): id is string => !!id);
  if (ids.length === 0) return null;
  const selector = ids.map((id) => `[data-comment-ids~="${CSS.escape(id)}"]`).join(",");
  return <style>{`${selector}{background-color:rgb(252 211 77 / 0.5)}`}</style>;
}
