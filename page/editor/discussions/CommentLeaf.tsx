import { getCommentCount, getCommentKeyId, getCommentKeys, getDraftCommentKey } from "@platejs/comment";
import type { TCommentText } from "platejs";
import { PlateLeaf, usePluginOption, type PlateLeafProps } from "platejs/react";
import { cn } from "../../core/ui";
import { DiscussionPlugin } from "./discussion-plugin";

/** Commented text: underlined, stronger while its thread is open or hovered or where threads overlap; a click opens its thread. */
export function CommentLeaf(props: PlateLeafProps<TCommentText>) {
  const { leaf, editor } = props;
  const activeId = usePluginOption(DiscussionPlugin, "activeId");
  const hoverId = usePluginOption(DiscussionPlugin, "hoverId");
  const draft = !!(leaf as Record<string, unknown>)[getDraftCommentKey()];
  const ids = getCommentKeys(leaf)
    .filter((key) => key !== getDraftCommentKey())
    .map(getCommentKeyId);
  const lastId = ids.at(-1) ?? null;
  const strong = draft || getCommentCount(leaf) > 1 || ids.some((id) => id === activeId || id === hoverId);
  return (
    <PlateLeaf
      {...props}
      attributes={{
        ...props.attributes,
        "data-slot": "comment-mark",
        onClick: () => {
          if (!lastId) return;
          editor.setOption(DiscussionPlugin, "drafting", false);
          editor.setOption(DiscussionPlugin, "activeId", lastId);
        },
        onMouseEnter: () => lastId && editor.setOption(DiscussionPlugin, "hoverId", lastId),
        onMouseLeave: () => editor.setOption(DiscussionPlugin, "hoverId", null),
      }}
      className={cn("border-b-2 border-amber-400 bg-amber-200/25 transition-colors", strong && "bg-amber-300/50")}
    >
      {props.children}
    </PlateLeaf>
  );
}
